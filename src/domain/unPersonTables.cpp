/*
 * Defines the clients, partners and own-companies tables on top of the extended persons table,
 * each with its own caption, access item and module. It also installs all four person tables,
 * employees included, under their class names. Clients add agreement, discount and black-list
 * fields with macros, a guardian reference and a trigger call when their marks change.
 */
#include "unPersonTables.h"

#include "unModuleList.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableClass.h"
#include "unTableRegistry.h"

namespace nuvra {

TClientsTable::TClientsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                             TNuvraTableOptions AOptions)
    : TCustomExtPersonsTable(ADataBase, ACharName, ATableName, AOptions, false) {
  SetTableCaption("Клиенты");
  SetTableUserAccessItemName("Clients");
  NeedModule(cClientsModule);
  AddBooleanField(this, "PersonalDataAgreement", "Согласие на обработку персональных данных")->SetMacro("PDAGREEMENT");
  AddPercentField(this, "Discount", "Скидка на заказы")->SetMacro("DISCOUNT");
  AddBooleanField(this, "BlackList", "В черном списке")->SetMacro("BLACKLIST");
  // The guardian refers to this same table, so it points at another client record.
  FGuardian = AddRefField(this, "Guardian", "Законный представитель", this);
  FGuardian->SetMacro("GUARDIAN");
}

// Runs the marks-changed trigger for the current record only, as an automatic trigger.
void TClientsTable::MarksChanged() { CallTriggerForCurrent(cMarksChangedEvent, tepkAutomatic); }

TPartnersTable::TPartnersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                               TNuvraTableOptions AOptions)
    : TCustomExtPersonsTable(ADataBase, ACharName, ATableName, AOptions, false) {
  SetTableCaption("Партнеры");
  SetTableUserAccessItemName("Partners");
  NeedModule(cPartnersModule);
}

// The own-companies table passes true to the base where clients and partners pass false. It sets
// no caption, access item or module of its own.
TOwnCompaniesTable::TOwnCompaniesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                       std::string_view ATableName, TNuvraTableOptions AOptions)
    : TCustomExtPersonsTable(ADataBase, ACharName, ATableName, AOptions, true) {}

void InstallPersonTableClasses(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TClientsTable>(ARegistry, "TClientsTable");
  DefineTableClass<TPartnersTable>(ARegistry, "TPartnersTable");
  DefineTableClass<TOwnCompaniesTable>(ARegistry, "TOwnCompaniesTable");
  // Employees are created through the inherited TCustomPersonsTable constructor, so they add no
  // fields here.
  DefineTableClass<TEmployeesTable>(ARegistry, "TEmployeesTable");
}

}  // namespace nuvra
