/*
 * Writes the values of one person request into the current record of a person table and checks
 * that request beforehand. Each value is written only when its flag is set. Check refuses an
 * e-mail of the wrong form and passes each given confirmation code to the check installed for its
 * kind; a request with a code and no check installed is refused. ApplyForCurrent writes the fields
 * in a fixed order and casts the table to learn which extra fields it has: the clients table takes
 * the agreement and the guardian, and the extended persons table takes the company codes. The two
 * code checks are function-local statics shared by the setters and Check.
 */
#include "unPersonValues.h"

#include <utility>

#include "cuException.h"
#include "cuLocalization.h"
#include "cuText.h"
#include "unContactTexts.h"
#include "unCustomExtPersonsTable.h"
#include "unDocumentNumbers.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraIDField.h"
#include "unPersonNameDicts.h"
#include "unPersonTables.h"

namespace nuvra {

namespace {

using enum TPersonValuesFlag;

constexpr TLocalizedText cInvalidEmail = {"The e-mail address has an invalid format.",
                                          "Адрес e-mail имеет неправильный формат."};
constexpr TLocalizedText cClientNotFound = {"Client %1 was not found in the database",
                                            "Клиент %1 не найден в базе данных"};
constexpr TLocalizedText cNoConfirmCodeCheck = {"Confirmation codes cannot be checked in this version",
                                                "Проверка кодов подтверждения недоступна в этой версии программы"};

// The check lives in a function-local static, so it is built on first use and the setter and Check
// share the one instance; it stays empty until a setter installs a function.
TConfirmCodeCheck& PhoneConfirmCodeCheck() {
  static TConfirmCodeCheck check;
  return check;
}

TConfirmCodeCheck& EmailConfirmCodeCheck() {
  static TConfirmCodeCheck check;
  return check;
}

// The text typed into AField, as the field's typed-input rules make it.
std::string TypedText(const TNuvraTable& ATable, std::string_view AFieldName, const std::string& AText) {
  // A table without the field keeps the text as given; otherwise the field's editing options
  // transform it before it is stored.
  TNuvraField* field = ATable.FindField(AFieldName);
  return field != nullptr ? TransformEditingString(AText, field->Options()) : AText;
}

// An empty text is stored as Null, so clearing a value leaves the field Null rather than an empty
// string; a table without the field is skipped.
void SetText(TNuvraTable& ATable, std::string_view AFieldName, const std::string& AValue) {
  if (TNuvraField* field = ATable.FindField(AFieldName))
    field->SetAsVariant(AValue.empty() ? TVariant::Null() : TVariant(AValue));
}

// A zero date is stored as Null, matching the default 0 of the date members of TPersonValues.
void SetDate(TNuvraTable& ATable, std::string_view AFieldName, TDateTime AValue) {
  if (TNuvraField* field = ATable.FindField(AFieldName))
    field->SetAsVariant(AValue == 0 ? TVariant::Null() : TVariant::FromDateTime(AValue));
}

// Field names are the kind letter followed by the part name, so kind "Y" and part "City" give
// "YCity". The five part flags must follow AFirstFlag in the enumeration in the order PostIndex,
// Country, Region, City, Address: for pvLPostIndex, i = 3 gives pvLCity.
void ApplyAddress(const TPersonValues& AValues, TNuvraTable& ATable, std::string_view AKind,
                  TPersonValuesFlag AFirstFlag, const TPersonAddressValues& AAddr) {
  const std::string kind(AKind);
  const std::pair<const char*, const std::string*> parts[] = {{"PostIndex", &AAddr.PostIndex},
                                                              {"Country", &AAddr.Country},
                                                              {"Region", &AAddr.Region},
                                                              {"City", &AAddr.City},
                                                              {"Address", &AAddr.Address}};
  for (int i = 0; i < 5; ++i)
    if (AValues.Has(static_cast<TPersonValuesFlag>(static_cast<int>(AFirstFlag) + i)))
      SetText(ATable, kind + parts[i].first, *parts[i].second);
}

// The gender is filled from the name only when it is Null or 0, so a gender already chosen is
// never overwritten; a 0 from GenderByName leaves the field as it is.
void ApplyName(const TPersonValues& AValues, TCustomPersonsTable& APersons) {
  APersons.Name()->SetValue(TypedText(APersons, "Name", AValues.Name));
  if (APersons.Gender()->IsNull() || APersons.Gender()->Value() == 0) {
    const int gender = GenderByName(AValues.Name);
    if (gender != 0) APersons.Gender()->SetValue(gender);
  }
}

// The kind is set only when DocumentKindOfNumber recognizes the normalized number; otherwise the
// record keeps its old kind.
void ApplyPassport(const TPersonValues& AValues, TCustomPersonsTable& APersons) {
  const std::string number = NormalizeDocumentNumber(TypedText(APersons, "PassportNumber", AValues.PassportNumber));
  APersons.PassportNumber()->SetValue(number);
  if (const std::optional<std::string> kind = DocumentKindOfNumber(number)) APersons.PassportKind()->SetValue(*kind);
}

// IsCompany is set directly, while the codes go through SetText, so an empty code is stored as
// Null.
void ApplyCompanyValues(const TPersonValues& AValues, TCustomExtPersonsTable& ACompanies) {
  if (AValues.Has(pvIsCompany)) ACompanies.IsCompany()->SetValue(AValues.IsCompany);
  if (AValues.Has(pvINN)) SetText(ACompanies, "INN", AValues.INN);
  if (AValues.Has(pvOGRN)) SetText(ACompanies, "OGRN", AValues.OGRN);
  if (AValues.Has(pvKPP)) SetText(ACompanies, "KPP", AValues.KPP);
  if (AValues.Has(pvOKPO)) SetText(ACompanies, "OKPO", AValues.OKPO);
}

// Info fields are numbered from 1: Infos[0] goes to "Info1" and Infos[23] to "Info24". Only the
// entries marked in SetInfos are written.
void ApplyInfos(const TPersonValues& AValues, TNuvraTable& ATable) {
  for (int i = 0; i < cPersonInfoCount; ++i)
    if (AValues.SetInfos[i]) SetText(ATable, "Info" + std::to_string(i + 1), AValues.Infos[i]);
}

// A table without marks is left alone. The base list is the request's Marks when pvMarks is given,
// else the record's current marks. IncludeMarks are added before ExcludeMarks are removed.
void ApplyMarks(const TPersonValues& AValues, TNuvraTable& ATable) {
  if (ATable.Marks() == nullptr) return;
  TIDs marks = AValues.Has(pvMarks) ? AValues.Marks : ATable.Marks()->Values();
  AddIDsUnique(marks, AValues.IncludeMarks);
  RemoveIDs(marks, AValues.ExcludeMarks);
  ATable.Marks()->SetValues(marks);
}

}  // namespace

void RaiseClientNotFound(const TID& AClient) { throw Exception(FormatLocalizedText(cClientNotFound, {AClient})); }

void SetPhoneConfirmCodeCheck(TConfirmCodeCheck ACheck) { PhoneConfirmCodeCheck() = std::move(ACheck); }
void SetEmailConfirmCodeCheck(TConfirmCodeCheck ACheck) { EmailConfirmCodeCheck() = std::move(ACheck); }

// An empty e-mail passes the form test. Each code is checked against the phone or e-mail of the
// same request, even when that contact's own flag is not set.
void TPersonValues::Check() const {
  if (Has(pvEmail) && !Email.empty() && !IsValidEmail(Email)) RaiseLocalizedText(cInvalidEmail);
  const auto checkCode = [](const TConfirmCodeCheck& ACheck, const std::string& ACode, const std::string& AContact) {
    if (!ACheck) RaiseLocalizedText(cNoConfirmCodeCheck);
    ACheck(ACode, AContact);
  };
  if (Has(pvPhoneConfirmCode)) checkCode(PhoneConfirmCodeCheck(), PhoneConfirmCode, Phone);
  if (Has(pvEmailConfirmCode)) checkCode(EmailConfirmCodeCheck(), EmailConfirmCode, Email);
}

// The reference cast throws std::bad_cast when ATable is not a person table. The pointer casts to
// the clients and extended persons tables give null instead, and their fields are then skipped.
void TPersonValues::ApplyForCurrent(TNuvraTable& ATable) const {
  auto& persons = dynamic_cast<TCustomPersonsTable&>(ATable);
  auto* clients = dynamic_cast<TClientsTable*>(&ATable);
  if (Has(pvName)) ApplyName(*this, persons);
  if (Has(pvPhone)) {
    persons.Phone()->SetValue(Phone);
    // FindField's result is used without a null test, so the table must have FullPhoneSpecified;
    // it records whether a non-empty phone was given.
    persons.FindField("FullPhoneSpecified")->SetAsVariant(TVariant(!Phone.empty()));
  }
  // The e-mail goes through the field's typed-input rules and is then stored in lower case.
  if (Has(pvEmail)) persons.Email()->SetValue(LowerCase(TypedText(persons, "Email", Email)));
  if (Has(pvBirthday)) SetDate(persons, "Birthday", Birthday);
  ApplyAddress(*this, persons, "Y", pvYPostIndex, YAddr);
  ApplyAddress(*this, persons, "L", pvLPostIndex, LAddr);
  if (Has(pvPersonalDataAgreement) && clients != nullptr)
    clients->FindField("PersonalDataAgreement")->SetAsVariant(TVariant(PersonalDataAgreement));
  if (Has(pvPassport)) ApplyPassport(*this, persons);
  if (Has(pvPassportGiven)) {
    SetText(persons, "PassportGivenBy", PassportGivenBy);
    SetText(persons, "PassportGivenByCode", PassportGivenByCode);
    SetDate(persons, "PassportFrom", PassportFrom);
  }
  if (Has(pvNationality)) SetText(persons, "Nationality", Nationality);
  if (Has(pvSNILS)) SetText(persons, "SNILS", SNILS);
  if (Has(pvGuardian) && clients != nullptr) {
    // A non-empty guardian that Lookup does not find among the client IDs raises before the field
    // is written. An empty guardian is written as given.
    if (!Guardian.empty() && clients->Lookup(Guardian, clients->ID()).IsNull()) RaiseClientNotFound(Guardian);
    clients->Guardian()->SetValue(Guardian);
  }
  if (auto* companies = dynamic_cast<TCustomExtPersonsTable*>(&ATable)) ApplyCompanyValues(*this, *companies);
  ApplyInfos(*this, ATable);
  ApplyMarks(*this, ATable);
}

}  // namespace nuvra
