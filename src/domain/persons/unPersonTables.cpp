/*
 * Defines the client, partner, own-company and employee tables on the shared person bases, each
 * with its caption and module. Clients add agreement, discount, black-list, guardian and money
 * fields. Own companies switch off the private-person fields and attach user data fields.
 * InstallPersonTableClasses registers all four classes by name.
 */
#include "unPersonTables.h"

#include "unModuleCodes.h"
#include "unModuleList.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableClass.h"
#include "unTableRegistry.h"
#include "unTriggerEvents.h"
#include "unUserDefinedFields.h"

namespace nuvra {

namespace {
// The identifier under which the own companies' user data fields are attached.
constexpr std::string_view cUserDataMeta = "95";
}  // namespace

TClientsTable::TClientsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                             TNuvraTableOptions AOptions)
    : TCustomExtPersonsTable(ADataBase, ACharName, ATableName, AOptions, false) {
  SetTableCaption("Клиенты");
  SetTableUserAccessItemName("Clients");
  NeedModule(cClientsModule);
  AddBooleanField(this, "PersonalDataAgreement", "Согласие на обработку персональных данных")->SetMacro("PDAGREEMENT");
  AddPercentField(this, "Discount", "Скидка на заказы")->SetMacro("DISCOUNT");
  AddBooleanField(this, "BlackList", "В черном списке")->SetMacro("BLACKLIST");
  // The guardian is a reference into the clients table itself.
  FGuardian = AddRefField(this, "Guardian", "Законный представитель", this);
  FGuardian->SetMacro("GUARDIAN");
  // The money fields are added last, after the stored client fields.
  AddMoneyFields();
}

void TClientsTable::MarksChanged() { CallTriggerForCurrent(cClientMarksChangedEvent, tepkAutomatic); }

TPartnersTable::TPartnersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                               TNuvraTableOptions AOptions)
    : TCustomExtPersonsTable(ADataBase, ACharName, ATableName, AOptions, false) {
  SetTableCaption("Партнеры");
  SetTableUserAccessItemName("Partners");
  NeedModule(cPartnersModule);
}

TOwnCompaniesTable::TOwnCompaniesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                       std::string_view ATableName, TNuvraTableOptions AOptions)
    : TCustomExtPersonsTable(ADataBase, ACharName, ATableName, AOptions, true) {
  SetTableCaption("Собственные организации");
  NeedModule(cOwnCompaniesModule);
  // An organisation has no private-person data: name parts, transliterations, identity document, foreigner.
  for (const char* name :
       {"Name1", "Name2", "Name3", "NameF", "NameLatin", "Name1Translit", "Name2Translit", "Name3Translit",
        "PassportKind", "PassportKindShort", "PassportNumber", "PassportNumberSer", "PassportNumberNum",
        "PassportGivenBy", "PassportGivenByCode", "PassportFrom", "PassportTo", "IsForeign"})
    FindField(name)->SetCustomActive(false);
  // The created object is not kept in a member of this table.
  new TNuvraUserDataFields(this, "", {}, TID(cUserDataMeta));
}

// Employees use the inherited constructor, yet they are registered the same way as the other
// three.
void InstallPersonTableClasses(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TClientsTable>(ARegistry, "TClientsTable");
  DefineTableClass<TPartnersTable>(ARegistry, "TPartnersTable");
  DefineTableClass<TOwnCompaniesTable>(ARegistry, "TOwnCompaniesTable");
  DefineTableClass<TEmployeesTable>(ARegistry, "TEmployeesTable");
}

}  // namespace nuvra
