#pragma once
// Confirming a contact: a code sent to an e-mail or a phone (the event that sends it raised), and the check
// of a code typed back.

#include <string>

#include "unConfirmCodesTable.h"

namespace nuvra {

// The contact a request names: the e-mail in lower case, the phone reduced by NormalizePhone.
TConfirmContact EmailContact(const std::string& AEmail);
TConfirmContact PhoneContact(const std::string& APhone);

// Makes a new code for the e-mail AEmail and raises event 451, whose processor sends it ("EMAIL" its value).
void GenerateEmailConfirmCode(const std::string& AEmail);
// Makes a new code for the phone APhone and raises event 450, whose processor sends it ("PHONE" its value).
void GeneratePhoneConfirmCode(const std::string& APhone);

// Raises the reason unless ACode is a valid code of AContact now; AMasterCode, when not empty, is accepted for
// every contact.
void CheckConfirmCode(const TConfirmContact& AContact, const std::string& ACode, const std::string& AMasterCode);

}  // namespace nuvra
