/*
 * Entry points for confirming a contact. They build a normalised contact, reach the open
 * database's confirmation-codes table, and then do one of two things: make a code and raise a
 * trigger event carrying the contact's values, or check a typed code. Each call reads the local
 * clock itself, so the table's timing rules apply to that moment.
 */
#include "unContactConfirmation.h"

#include "cuException.h"
#include "cuLog.h"
#include "cuText.h"
#include "unContactTexts.h"
#include "unDateTime.h"
#include "unDomainTableVars.h"
#include "unNuvraTableGuards.h"
#include "unTableTriggers.h"
#include "unTriggerEvents.h"

namespace nuvra {

namespace {

TConfirmCodesTable& ConfirmCodes() {
  // With no open database the global table is null, so this throws instead of dereferencing it. A
  // table of another class makes the reference dynamic_cast throw std::bad_cast.
  if (ConfirmCodesTable == nullptr) throw Exception("No database is open");
  return dynamic_cast<TConfirmCodesTable&>(*ConfirmCodesTable);
}

// Makes a new code for AContact and raises ATriggerEventID for it with the contact's values.
void GenerateConfirmCode(int ATriggerEventID, const TConfirmContact& AContact) {
  TConfirmCodesTable& codes = ConfirmCodes();
  const TID code = codes.GenerateCode(AContact, ClockLocalDateTime());
  // The new record is read under the guard while the trigger runs. Only the non-empty parts of the
  // contact become "EMAIL" or "PHONE" values, so an e-mail code carries no "PHONE" value.
  const TNuvraTableReadGuard read(codes);
  codes.CallTriggerFor(code, ATriggerEventID, tepkAutomatic, [&AContact](TTriggerEventParams& AParams) {
    if (!AContact.Email.empty()) AParams.Values()["EMAIL"] = TVariant(AContact.Email);
    if (!AContact.Phone.empty()) AParams.Values()["PHONE"] = TVariant(AContact.Phone);
  });
}

}  // namespace

TConfirmContact EmailContact(const std::string& AEmail) { return {LowerCase(Trim(AEmail)), {}}; }
TConfirmContact PhoneContact(const std::string& APhone) { return {{}, NormalizePhone(APhone)}; }

void GenerateEmailConfirmCode(const std::string& AEmail) {
  GenerateConfirmCode(cEmailCodeGeneratedEvent, EmailContact(AEmail));
}

void GeneratePhoneConfirmCode(const std::string& APhone) {
  GenerateConfirmCode(cPhoneCodeGeneratedEvent, PhoneContact(APhone));
}

void CheckConfirmCode(const TConfirmContact& AContact, const std::string& ACode, const std::string& AMasterCode) {
  WriteLog("CheckConfirmCodeEx \"" + AContact.Email + "\" \"" + AContact.Phone + "\" \"" + ACode + "\"");
  ConfirmCodes().CheckCode(AContact, ACode, AMasterCode, ClockLocalDateTime());
}

}  // namespace nuvra
