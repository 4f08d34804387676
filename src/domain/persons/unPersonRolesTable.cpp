/*
 * Base of role tables. Each record references an employee, a client or a partner. A read-only,
 * unstored Name holds the name of the person of the first reference that is set; it serves as the
 * display name and the default sort. The same person is handed to trigger parameters. Each lookup
 * goes through the current table variables, not the tables given to the fields at construction.
 */
#include "unPersonRolesTable.h"

#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unModuleList.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"

namespace nuvra {

namespace {
// The name field of the record AID of ATable; empty without the table, the record or a name field.
std::string PersonNameOf(TNuvraTable* ATable, const TID& AID) {
  if (ATable == nullptr || AID.empty() || ATable->DisplayNameField() == nullptr) return {};
  // Reads the person's display name through the other table's own display-name field.
  const TVariant name = ATable->Lookup(AID, ATable->DisplayNameField());
  return name.IsNull() ? std::string() : name.AsString();
}
}  // namespace

TCustomPersonRolesTable::TCustomPersonRolesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                                 std::string_view ATableName, TNuvraTableOptions AOptions,
                                                 std::string_view AEmployeeFieldName)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  using enum TNuvraFieldOption;
  // The stored name of the employee field comes from the subclass; the client and partner names
  // are fixed.
  FEmployeeID = AddRefField(this, AEmployeeFieldName, "Сотрудник", PersonsTable);
  FEmployeeID->SetMacro("EMPLOYEE");
  FClientID = AddRefField(this, "ClientID", "Клиент", ClientsTable);
  FClientID->SetMacro("CLIENT");
  FClientID->NeedModule(cClientsModule);
  FPartnerID = AddRefField(this, "PartnerID", "Партнер", PartnersTable);
  FPartnerID->SetMacro("PARTNER");
  FPartnerID->NeedModule(cPartnersModule);
  FName = AddStringField(this, "Name", "Наименование", {foNoStore, foReadOnly});
  FName->SetMacro("NAME");
  // The lambda fills the name from the current record's person through CurrentPersonName.
  FName->InitCalcByEvent({FEmployeeID, FClientID, FPartnerID}, [this](TNuvraField& AField) {
    static_cast<TNuvraStringField&>(AField).SetValue(CurrentPersonName());
  });
  SetDisplayNameField(FName);
  SetSortFieldsByDefault({FName});
}

TNuvraRefField* TCustomPersonRolesTable::CurrentPersonReference() const {
  // Only the first set reference counts, so a record with both an employee and a client is named
  // after the employee.
  for (TNuvraRefField* reference : {FEmployeeID, FClientID, FPartnerID})
    if (!reference->Value().empty()) return reference;
  return nullptr;
}

TNuvraTable* TCustomPersonRolesTable::PersonsTableOf(const TNuvraRefField* AReference) const {
  if (AReference == FEmployeeID) return PersonsTable;
  // Any reference other than the employee and client fields maps to partners.
  return AReference == FClientID ? ClientsTable : PartnersTable;
}

std::string TCustomPersonRolesTable::CurrentPersonName() {
  TNuvraRefField* reference = CurrentPersonReference();
  return reference != nullptr ? PersonNameOf(PersonsTableOf(reference), reference->Value()) : std::string();
}

void TCustomPersonRolesTable::FillTriggerParams(TTriggerEventParams& AParams) {
  TNuvraTable::FillTriggerParams(AParams);
  // Nothing is added when no reference is set.
  if (TNuvraRefField* reference = CurrentPersonReference())
    AParams.SetPersons(PersonsTableOf(reference), {reference->Value()});
}

}  // namespace nuvra
