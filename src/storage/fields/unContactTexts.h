#pragma once
// The texts of contacts: a phone number reduced to what a comparison needs, and the form of an e-mail
// address the system accepts.

#include <string>
#include <string_view>

namespace nuvra {

// The decimal digits and "+" of APhone in order; an 11-character result beginning with "8" begins with "+7"
// instead ("8 (912) 345-67-89" gives "+79123456789").
std::string NormalizePhone(std::string_view APhone);

// At least 6 characters; a non-empty local part before the first "@"; the last "." at least two characters
// after that "@" and followed by at least two letters and nothing else; the local part and the domain before
// the last "." of letters, digits, "-", "." and "_", neither beginning with "-" or ".".
bool IsValidEmail(std::string_view AEmail);

}  // namespace nuvra
