#pragma once
// TOnlineAccountsTable ("OnlineClients"): the personal accounts of clients and partners on the business's
// site, each a login and a password tied to one client or one partner.

#include <string>
#include <string_view>

#include "unPersonRolesTable.h"

namespace nuvra {

class TNuvraStringField;
class TNuvraTableDescriptors;

// The online accounts; module 1. Posting a new account of a client raises event 710, deleting one 711 (not
// while loading, duplicating or importing).
class TOnlineAccountsTable : public TCustomPersonRolesTable {
 public:
  TOnlineAccountsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                       TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TOnlineAccountsTable"; }
  std::string RoleCaption() const override { return "Личный кабинет на сайте"; }
  // Accounts are offered for employees, partners and clients.
  bool IsRoleAccessibleForTable(const TNuvraTable& APersons) const override;

  TNuvraStringField* Login() const { return FLogin; }
  // Kept in the stored password form.
  TNuvraStringField* Password() const { return FPassword; }
  // Whether APassword equals the current account's password (their stored forms are equal).
  bool CurrentPasswordIs(std::string_view APassword);

 protected:
  void AfterPost(int AInsertingIndex, int AEditingIndex) override;
  void BeforeDelete() override;
  void AfterDelete() override;

 private:
  bool RaisesEvents() const { return !IsLoading() && !IsDuplicating() && !IsImporting(); }

  TNuvraStringField* FLogin;
  TNuvraStringField* FPassword;
  // The client account being deleted, for the event raised once it is gone.
  TID FDeletingAccount;
  TID FDeletingClient;
};

// Installs the creation of TOnlineAccountsTable into its class of ARegistry.
void InstallOnlineAccountsTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
