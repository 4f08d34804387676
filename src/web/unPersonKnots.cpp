/*
 * Writes the current record of a person table into a TKnot tree. FillCurrentPerson is the entry
 * point. It requires a TCustomPersonsTable, and when the table is also a TClientsTable it adds the
 * client-only flags, the guardian and the wards. The helpers write a value only when its field
 * exists and holds something, so an absent, null or empty field leaves no key. The guardian and
 * each ward are written by nested calls of FillCurrentPerson under a read of the clients table.
 */
#include "unPersonKnots.h"

#include "cuDateTime.h"
#include "cuKnot.h"
#include "unCustomExtPersonsTable.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unPersonTables.h"

namespace nuvra {

namespace {

// The user data fields are numbered from 1 to this count, giving the names "Info1" to "Info24".
constexpr int cInfoCount = 24;

// Writes the text of AFieldName under the same name when it has one.
void WriteText(TNuvraTable& ATable, std::string_view AFieldName, TKnot& AKnot) {
  // Fields are looked up by name, so a table without the field is skipped instead of failing.
  TNuvraField* field = ATable.FindField(AFieldName);
  if (field == nullptr || field->IsNull()) return;
  const std::string text = field->AsVariant().AsString();
  // A non-null field holding an empty text still writes nothing.
  if (!text.empty()) AKnot.WriteStr(AFieldName, text);
}

void WriteDate(TNuvraTable& ATable, std::string_view AFieldName, TKnot& AKnot) {
  TNuvraField* field = ATable.FindField(AFieldName);
  if (field != nullptr && !field->IsNull()) AKnot.WriteDate(AFieldName, field->AsVariant().AsDateTime());
}

// Writes "AFieldName" = true when the Boolean field is set.
void WriteTrue(TNuvraTable& ATable, std::string_view AFieldName, TKnot& AKnot) {
  TNuvraField* field = ATable.FindField(AFieldName);
  // A false value writes nothing, so the key only ever appears as true.
  if (field != nullptr && !field->IsNull() && field->AsVariant().AsBoolean()) AKnot.WriteBool(AFieldName, true);
}

void WriteTexts(TNuvraTable& ATable, std::initializer_list<std::string_view> AFieldNames, TKnot& AKnot) {
  for (std::string_view name : AFieldNames) WriteText(ATable, name, AKnot);
}

void WriteContacts(TCustomPersonsTable& APersons, TKnot& AKnot) {
  // The phone comes from the field's display text rather than its raw value; an empty display text
  // leaves no key.
  const std::string phone = APersons.Phone()->AsDisplayText();
  if (!phone.empty()) AKnot.WriteStr("Phone", phone);
  WriteText(APersons, "Email", AKnot);
  // Age is written only beside a birthday, and only when it is not null.
  if (APersons.Birthday()->HasValue()) {
    AKnot.WriteDate("Birthday", APersons.Birthday()->Value());
    if (!APersons.Age()->IsNull()) AKnot.WriteInt("Age", APersons.Age()->Value());
  }
  WriteTexts(APersons, {"YPostIndex", "YCountry", "YRegion", "YCity", "YAddress"}, AKnot);
  WriteTexts(APersons, {"LPostIndex", "LCountry", "LRegion", "LCity", "LAddress"}, AKnot);
}

void WriteGuardian(TClientsTable& AClients, TKnot& AKnot) {
  // The guardian's ID is read from the current record before Locate moves the table to the
  // guardian's record.
  const TID guardian = AClients.Guardian()->Value();
  if (guardian.empty()) return;
  const TNuvraTableReadGuard read(AClients);
  // The nested call passes AWithGuardian false, so a guardian's own guardian is not followed. This
  // also ends the recursion when two clients name each other as guardian.
  if (AClients.Locate(guardian))
    FillCurrentPerson(AClients, TNeedValues::CreateNeedValues({}, ""), false, *AKnot.AddKnot("Guardian"));
}

void WriteCompany(TNuvraTable& ATable, TKnot& AKnot) {
  // The pointer cast gives null for a table that is not a TCustomExtPersonsTable, and such a table
  // never gets company values.
  auto* companies = dynamic_cast<TCustomExtPersonsTable*>(&ATable);
  if (companies == nullptr || !companies->CurrentIsCompany()) return;
  AKnot.WriteBool("IsCompany", true);
  WriteTexts(ATable, {"INN", "OGRN", "KPP", "OKPO", "RS", "Bank", "BIK", "KS"}, AKnot);
}

void WriteMarksAndInfos(TNuvraTable& ATable, TKnot& AKnot) {
  if (ATable.Marks() != nullptr && !ATable.Marks()->Values().empty())
    AKnot.WriteStr("Marks", IDsToCommaText(ATable.Marks()->Values()));
  // For example, i = 3 reads and writes "Info3".
  for (int i = 1; i <= cInfoCount; ++i) WriteText(ATable, "Info" + std::to_string(i), AKnot);
}

// Every other client actual today whose guardian is the current one, as "Item"s under "Children".
void WriteChildren(TClientsTable& AClients, TKnot& AKnot) {
  // The parent ID is captured before the iteration because ForEachRead moves the current record.
  const TID parent = AClients.Cur();
  TKnot* children = nullptr;
  AClients.ForEachRead(
      [&](bool&) {
        // Skipping the parent keeps a client whose guardian is itself out of its own list.
        if (AClients.Cur() == parent || AClients.Guardian()->Value() != parent) return;
        // "Children" is created on the first ward found, so a client without wards gets no empty
        // knot.
        if (children == nullptr) {
          children = AKnot.AddKnot("Children");
          children->SetDynamicChildren();
        }
        // Each ward gets need values built by CreateSkipValues over {"Children"}. The
        // Has("Children") check at the end of FillCurrentPerson consults these for the ward.
        FillCurrentPerson(AClients, TNeedValues::CreateSkipValues({"Children"}, ""), true, *children->AddKnot("Item"));
      },
      Date());
}

}  // namespace

void FillCurrentPerson(TNuvraTable& ATable, const TNeedValues& ANeedValues, bool AWithGuardian, TKnot& AKnot) {
  // The reference cast throws std::bad_cast when ATable is not a persons table. The pointer cast
  // to TClientsTable gives null for other person tables, which turns off every client-only step
  // below.
  auto& persons = dynamic_cast<TCustomPersonsTable&>(ATable);
  auto* clients = dynamic_cast<TClientsTable*>(&ATable);
  AKnot.WriteStr("ID", persons.Cur());
  AKnot.WriteStr("Name", persons.Name()->Value());
  WriteDate(persons, "ActualFrom", AKnot);
  if (clients != nullptr) WriteTrue(persons, "BlackList", AKnot);
  WriteContacts(persons, AKnot);
  if (clients != nullptr) WriteTrue(persons, "PersonalDataAgreement", AKnot);
  WriteTexts(persons, {"PassportNumber", "PassportGivenBy", "PassportGivenByCode"}, AKnot);
  WriteDate(persons, "PassportFrom", AKnot);
  WriteTexts(persons, {"Nationality", "SNILS"}, AKnot);
  // Both conditions are needed, because only the clients table has a Guardian field.
  if (AWithGuardian && clients != nullptr) WriteGuardian(*clients, AKnot);
  WriteCompany(persons, AKnot);
  WriteMarksAndInfos(persons, AKnot);
  if (clients != nullptr && ANeedValues.Has("Children", false)) WriteChildren(*clients, AKnot);
}

}  // namespace nuvra
