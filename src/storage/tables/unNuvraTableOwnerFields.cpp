// TNuvraTable: the standard create and owner fields (made by ntoRecordsOwning, or declared by a table itself)
// and what a new record gets in them.

#include <algorithm>

#include "cuLocalization.h"
#include "unCompoundFieldFactories.h"
#include "unDateTime.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"
#include "unTableVarLookupField.h"
#include "unUserSession.h"

namespace nuvra {

namespace {
constexpr TLocalizedText cCreateDateCaption = {"Create date", "Дата создания"};
constexpr TLocalizedText cCreateTimeCaption = {"Create time", "Время создания"};
constexpr TLocalizedText cOwnerEmployeeCaption = {"Owner", "Владелец"};
constexpr TLocalizedText cOwnerPartnerCaption = {"Owner partner", "Владелец-партнер"};
constexpr TLocalizedText cOwnerNameCaption = {"Owner name", "Имя владельца"};
}  // namespace

// Uses the GMT time of the table's clock object when there is one, otherwise NowUTC.
TDateTime TNuvraTable::CreationMoment() {
  const TDateTimeObject* clock = DateTimeObject();
  return clock != nullptr ? clock->GMTDateTime() : NowUTC();
}

// Fields are added in this order: create date and time, owner employee and partner, owner name.
// FFirstOwnerField is set to the create date so that PlaceBeforeOwnerFields can insert ahead of
// the whole group.
void TNuvraTable::CreateOwnerFields() {
  if (!HasOption(TNuvraTableOption::ntoRecordsOwning)) return;
  AddCreateDateTimeFields();
  AddOwnerPersonFields();
  FOwnerName = AddStringField(this, "OwnerName", GetLocalizedText(cOwnerNameCaption));
  FOwnerName->SetMacro("OWNER");
  FFirstOwnerField = FCreateDateTime->Date();
}

void TNuvraTable::AddCreateDateTimeFields(TNuvraFieldOptions ATimeIncludeOptions) {
  using enum TNuvraFieldOption;
  // Both create fields are read-only and hold GMT values; ATimeIncludeOptions applies to the time
  // part only.
  FCreateDateTime =
      AddDateTimeFields(this, "CR", GetLocalizedText(cCreateDateCaption), GetLocalizedText(cCreateTimeCaption),
                        {foReadOnly, foDateTimeIsGMT}, {}, ATimeIncludeOptions);
  FCreateDateTime->Date()->SetMacro("CREATEDATE");
  FCreateDateTime->Time()->SetMacro("CREATETIME");
}

void TNuvraTable::AddOwnerPersonFields() {
  FOwnerEmployee = new TNuvraTableVarLookupField(this, &PersonsTable, "OW", GetLocalizedText(cOwnerEmployeeCaption));
  FOwnerEmployee->ID()->SetMacro("OWNEREMPLOYEE");
  FOwnerPartner = new TNuvraTableVarLookupField(this, &PartnersTable, "OWP", GetLocalizedText(cOwnerPartnerCaption));
  FOwnerPartner->ID()->SetMacro("OWNERPARTNER");
  FOwnerPartner->NeedModule(cPartnersModule);
}

std::vector<TNuvraField*>::iterator TNuvraTable::PlaceBeforeOwnerFields(std::vector<TNuvraField*>& AList) {
  // Returns end() when the table has no owner fields, so a caller appends; otherwise it returns
  // the create date's position in AList, which is also end() if that field is not in the list.
  return FFirstOwnerField == nullptr ? AList.end() : std::find(AList.begin(), AList.end(), FFirstOwnerField);
}

void TNuvraTable::FillNewOwnerFields() {
  // Date and time come from one reading of the clock, so they never straddle midnight.
  if (FCreateDateTime != nullptr) FCreateDateTime->SetValue(CreationMoment());
  // The session's employee owns the record, else its partner; a web user owns nothing.
  const TUserSession* session = UserSession();
  const TID employee = CurrentUserEmployee();
  // With an employee, the owner is FOwnerEmployee with that employee. Without one, it is
  // FOwnerPartner with the session's partner. With no session, the ID is an empty TID and nothing
  // is set.
  TNuvraTableVarLookupField* owner = !employee.empty() ? FOwnerEmployee : FOwnerPartner;
  const TID ownerID = !employee.empty() ? employee : session != nullptr ? session->UserPartner() : TID();
  // The chosen lookup field is nullptr when the table declares no owner fields of its own.
  if (owner == nullptr || ownerID.empty()) return;
  owner->ID()->SetValue(ownerID);
  // The name comes from whichever table the chosen lookup refers to, so for a partner owner it is
  // not the persons table.
  TNuvraTable* persons = owner->RefTable();
  if (FOwnerName != nullptr && persons != nullptr) FOwnerName->SetValue(persons->DisplayNameByID(ownerID));
}

}  // namespace nuvra
