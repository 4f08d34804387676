#pragma once
// The URL encoding of query values, for every unit that writes a web address.

#include <string>
#include <string_view>

namespace nuvra {

// Letters, digits and ! $ ' ( ) * - . @ _ stay; the blank becomes "+"; every other byte of the UTF-8 text is
// written as "%" and two upper-case hexadecimal digits.
std::string URLEncode(std::string_view AText);

}  // namespace nuvra
