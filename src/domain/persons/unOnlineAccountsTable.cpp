/*
 * Builds the online-accounts role table, adding a required login and a password field to the
 * base's employee, client and partner references. It raises client-account events around posting
 * and deleting. Nothing is raised while loading, duplicating or importing. Deletion needs two
 * steps. BeforeDelete saves the account and its client while the record is still current, and
 * AfterDelete raises the event from those saved values.
 */
#include "unOnlineAccountsTable.h"

#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableClass.h"
#include "unPassword.h"
#include "unTableRegistry.h"
#include "unTableTriggers.h"
#include "unTriggerEvents.h"

namespace nuvra {

// The employee reference is stored under "EmployeeID". The table is tied to the web-booking
// module.
TOnlineAccountsTable::TOnlineAccountsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                           std::string_view ATableName, TNuvraTableOptions AOptions)
    : TCustomPersonRolesTable(ADataBase, ACharName, ATableName, AOptions, "EmployeeID") {
  using enum TNuvraFieldOption;
  SetTableCaption("Личные кабинеты");
  SetTableDescription(
      "Таблица содержит учетные записи клиентов для их доступа к своим данным в программе через интернет.");
  NeedModule(cWebBookingModule);
  FLogin = AddStringField(this, "Login", "Логин", {foRequired});
  FLogin->SetMacro("LOGIN");
  FPassword = AddStringField(this, "Password", "Пароль", {foRequired, foPassword, foNoColumnHeaderFilter});
  FPassword->SetMacro("PASSWORD");
}

bool TOnlineAccountsTable::IsRoleAccessibleForTable(const TNuvraTable& APersons) const {
  // Compares addresses against the table variables as they are now, so only those three exact
  // table objects qualify.
  return &APersons == PersonsTable || &APersons == PartnersTable || &APersons == ClientsTable;
}

bool TOnlineAccountsTable::CurrentPasswordIs(std::string_view APassword) {
  return SamePassword(FPassword->Value(), APassword);
}

void TOnlineAccountsTable::AfterPost(int AInsertingIndex, int AEditingIndex) {
  TCustomPersonRolesTable::AfterPost(AInsertingIndex, AEditingIndex);
  // A non-negative inserting index is the only case treated as a new account. Accounts of
  // employees or partners have an empty client reference and raise nothing.
  if (AInsertingIndex >= 0 && RaisesEvents() && !ClientID()->Value().empty())
    CallTriggerForCurrent(cClientAccountCreatedEvent, tepkAutomatic);
}

void TOnlineAccountsTable::BeforeDelete() {
  TCustomPersonRolesTable::BeforeDelete();
  // Saved here because after the delete the current record no longer shows the removed account.
  FDeletingAccount = Cur();
  FDeletingClient = ClientID()->Value();
}

void TOnlineAccountsTable::AfterDelete() {
  TCustomPersonRolesTable::AfterDelete();
  // An empty saved client means the deleted account belonged to an employee or a partner, so no
  // event is raised.
  if (!RaisesEvents() || FDeletingClient.empty()) return;
  TTriggerEventParams params;
  params.SetSource(this, FDeletingAccount);
  // The client is passed as the event's person explicitly, since the account record cannot supply
  // it any more.
  params.SetPersons(ClientsTable, {FDeletingClient});
  CallTableTrigger(cClientAccountDeletedEvent, tepkAutomatic, params);
}

void InstallOnlineAccountsTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TOnlineAccountsTable>(ARegistry, "TOnlineAccountsTable");
}

}  // namespace nuvra
