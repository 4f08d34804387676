/*
 * Stores generated confirmation codes per e-mail or phone and checks a typed code. GenerateCode
 * refuses a new code while a recent one exists for the contact, prunes old records and appends a
 * random code. CheckCode accepts a master code outright. Otherwise it compares the typed code with
 * the contact's valid codes, and wrong guesses are counted against the contact's newest code in
 * TConfirmCheckCounts. Scans move the current record, leaving it at the last one visited.
 */
#include "unConfirmCodesTable.h"

#include <cmath>

#include "cuException.h"
#include "cuRandom.h"
#include "cuScopeGuard.h"
#include "unCompoundFieldFactories.h"
#include "unDateTimeGroup.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unTableRegistry.h"

namespace nuvra {

namespace {
constexpr const char* cNoContact = "Не указан контакт для проверки кода подтверждения";
constexpr const char* cNoCode = "Не указан код подтверждения";
constexpr const char* cWrongCode = "Неправильный код подтверждения либо его срок действия истек";
constexpr const char* cTooSoon =
    "Код подтверждения был отправлен совсем недавно. Пожалуйста, подождите некоторое время, возможно, код "
    "придет, либо запросите его снова";

// Whole milliseconds from AThen to ANow (negative when AThen is later).
std::int64_t MillisecondsSince(TDateTime ANow, TDateTime AThen) {
  // A TDateTime difference is in days: half a day, 0.5, gives 43,200,000 ms.
  return std::llround((ANow - AThen) * static_cast<double>(MSecsPerDay));
}

constexpr std::int64_t Milliseconds(double ASeconds) { return static_cast<std::int64_t>(ASeconds * 1000); }

}  // namespace

TConfirmCodesTable::TConfirmCodesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                       std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  using enum TNuvraFieldOption;
  SetTableCaption("Коды подтверждения");
  SetTableDescription(
      "Таблица содержит сгенерированные коды для подтверждения номеров телефонов или адресов e-mail. Устаревшие "
      "записи удаляются автоматически.");
  NeedModule(cWebBookingModule);
  FDateTime = AddDateTimeFields(this, "", "Дата", "Время", {}, {foFillNewByNow},
                                {foFillNewByNow, foTimeFieldUseSeconds, foTimeSeconds});
  FDateTime->Date()->SetMacro("DATE");
  FDateTime->Time()->SetMacro("TIME");
  FCode = AddStringField(this, "Code", "Код подтверждения", {foRequired});
  FCode->SetMacro("CODE");
  FEmail = AddStringField(this, "Email", "E-mail", {foIsEmail});
  FEmail->SetDescription("Адрес электронной почты.");
  FEmail->SetMacro("EMAIL");
  FPhone = AddPhoneField(this, "Phone", "Телефон");
  FPhone->SetDescription("Номер телефона.");
  FPhone->SetMacro("PHONE");
  SetDisplayNameField(FCode);
  SetSortFieldsByDefault({FDateTime->Date(), FDateTime->Time()});
}

bool TConfirmCodesTable::CurrentIsOf(const TConfirmContact& AContact) {
  // An empty e-mail or phone matches any value, so a contact with only a phone matches codes with
  // any e-mail.
  return (AContact.Email.empty() || FEmail->Value() == AContact.Email) &&
         (AContact.Phone.empty() || FPhone->Value() == AContact.Phone);
}

TDateTime TConfirmCodesTable::CurrentCreated() { return FDateTime->Value(); }

TID TConfirmCodesTable::NewestCodeOf(const TConfirmContact& AContact) {
  TID newest;
  TDateTime newestCreated = 0;
  for (int index = 0; index < RecordCount(); ++index) {
    SetCurrentRecordIndex(index);
    // A tie in creation time goes to the later record, since only a strictly older one is skipped.
    if (!CurrentIsOf(AContact) || (!newest.empty() && CurrentCreated() < newestCreated)) continue;
    newest = Cur();
    newestCreated = CurrentCreated();
  }
  return newest;
}

void TConfirmCodesTable::DeleteCodesCreatedBefore(TDateTime AMoment) {
  TIDs old;
  for (int index = 0; index < RecordCount(); ++index) {
    SetCurrentRecordIndex(index);
    if (CurrentCreated() < AMoment) old.push_back(Cur());
  }
  // Ids are collected during the scan and deleted together afterwards.
  if (!old.empty()) DeleteRecords(old);
}

TConfirmCheckCounts& TConfirmCodesTable::CheckCounts() {
  // The counts object is created on first use. With no database the folder is empty, so the counts
  // stay in memory.
  if (!FCheckCounts) FCheckCounts = std::make_unique<TConfirmCheckCounts>(DataBase() ? DataBase()->DataFolder() : "");
  return *FCheckCounts;
}

TIDs TConfirmCodesTable::AllCodes() {
  TIDs codes;
  for (int index = 0; index < RecordCount(); ++index) {
    SetCurrentRecordIndex(index);
    codes.push_back(Cur());
  }
  return codes;
}

TID TConfirmCodesTable::GenerateCode(const TConfirmContact& AContact, TDateTime ANow) {
  if (AContact.Empty()) throw Exception(cNoContact);
  {
    const TNuvraTableReadGuard read(*this);
    for (int index = 0; index < RecordCount(); ++index) {
      SetCurrentRecordIndex(index);
      // A code strictly younger than the repeat interval blocks a new one; a code exactly that old
      // allows it.
      if (CurrentIsOf(AContact) && MillisecondsSince(ANow, CurrentCreated()) < Milliseconds(cRepeatSeconds))
        throw Exception(cTooSoon);
    }
  }
  // The read guard has ended before the update guard starts.
  const TNuvraTableUpdateGuard update(*this, false);
  DeleteCodesCreatedBefore(ANow - cKeepSeconds * OneSecond);
  Append();
  const TScopeFailure cancel([this] { Cancel(); });
  FDateTime->SetValue(ANow);
  // Gives a four-digit code when RandomBelow(9000) yields 0 to 8999.
  FCode->SetValue(std::to_string(1000 + RandomBelow(9000)));
  FEmail->SetValue(AContact.Email);
  FPhone->SetValue(AContact.Phone);
  Post();
  return Cur();
}

bool TConfirmCodesTable::HasValidCode(const TConfirmContact& AContact, std::string_view ACode, TDateTime ANow) {
  for (int index = 0; index < RecordCount(); ++index) {
    SetCurrentRecordIndex(index);
    if (FCode->Value() == ACode && CurrentIsOf(AContact) &&
        MillisecondsSince(ANow, CurrentCreated()) <= Milliseconds(cValiditySeconds))
      return true;
  }
  return false;
}

void TConfirmCodesTable::CheckCode(const TConfirmContact& AContact, std::string_view ACode,
                                   std::string_view AMasterCode, TDateTime ANow) {
  if (ACode.empty()) throw Exception(cNoCode);
  if (AContact.Empty()) throw Exception(cNoContact);
  // The master code is accepted for any contact without touching the counts.
  if (!AMasterCode.empty() && ACode == AMasterCode) return;
  const TNuvraTableReadGuard read(*this);
  const TID newest = NewestCodeOf(AContact);
  if (newest.empty()) throw Exception(cWrongCode);
  TConfirmCheckCounts& guesses = CheckCounts();
  // The guess count is tested first, so once it reaches cMaxFailedChecks even the right code fails
  // and adds another guess.
  if (guesses.Count(newest) < cMaxFailedChecks && HasValidCode(AContact, ACode, ANow)) {
    guesses.Forget(newest);
    return;
  }
  // Passing every record's id lets the counts drop codes that have been deleted in the meantime.
  guesses.AddWrongGuess(newest, AllCodes());
  throw Exception(cWrongCode);
}

void InstallConfirmCodesTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TConfirmCodesTable>(ARegistry, "TConfirmCodesTable");
}

}  // namespace nuvra
