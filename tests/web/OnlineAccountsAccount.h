#pragma once
// An account with online accounts of two clients and a partner, an employee user and the user of a second
// employee that was deleted, written into a folder through the database like any program of the product.

#include <string>

#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraField.h"
#include "unNuvraTableGuards.h"
#include "unOnlineAccountsTable.h"
#include "unUsersTable.h"

namespace nuvra::test {

// Clients C1 (anna@mail.ru, +7 912 345-67-89, an agent) and C2 (a company, INN 7700000000), partner P1;
// accounts A1 of C1 ("anna" / "secret"), A2 of P1 ("petr" / "pw"), A3 of C2 ("romashka" / "r1"); employee E1
// logs in as "oleg" / "x" with every right; the user of employee E2 was deleted.
inline void WriteOnlineAccountsAccount(const std::string& AFolder) {
  TNuvraDataBase dataBase(AFolder);
  const auto add = [](TNuvraTable* ATable, const TID& AID,
                      std::initializer_list<std::pair<const char*, TVariant>> AValues) {
    const TNuvraTableUpdateGuard update(*ATable, false);
    ATable->AppendWithID(AID);
    for (const auto& [name, value] : AValues) ATable->FindField(name)->SetAsVariant(value);
    ATable->Post();
  };
  add(ClientsTable, "C1",
      {{"Name", TVariant("Анна")}, {"Email", TVariant("anna@mail.ru")}, {"Phone", TVariant("+7 912 345-67-89")}});
  add(ClientsTable, "C2",
      {{"Name", TVariant("ООО Ромашка")}, {"IsCompany", TVariant(true)}, {"INN", TVariant("7700000000")}});
  add(PartnersTable, "P1", {{"Name", TVariant("Петр")}, {"Email", TVariant("petr@mail.ru")}});
  add(PersonsTable, "E1", {{"Name", TVariant("Олег")}});
  add(PersonsTable, "E2", {{"Name", TVariant("Ирина")}});
  add(PromoutersTable, "G1", {{"ClientID", TVariant("C1")}});
  add(OnlineClientsTable, "A1",
      {{"ClientID", TVariant("C1")}, {"Login", TVariant("anna")}, {"Password", TVariant("secret")}});
  add(OnlineClientsTable, "A2",
      {{"PartnerID", TVariant("P1")}, {"Login", TVariant("petr")}, {"Password", TVariant("pw")}});
  add(OnlineClientsTable, "A3",
      {{"ClientID", TVariant("C2")}, {"Login", TVariant("romashka")}, {"Password", TVariant("r1")}});
  add(UsersTable, "U1",
      {{"PersonID", TVariant("E1")},
       {"Login", TVariant("oleg")},
       {"Password", TVariant("x")},
       {"ReadTables", TVariant("Root.Admin")},
       {"WriteTables", TVariant("Root.Admin")}});
  add(UsersTable, "U2",
      {{"PersonID", TVariant("E2")},
       {"Login", TVariant("irina")},
       {"Password", TVariant("x")},
       {"ReadTables", TVariant("Root.Admin")},
       {"WriteTables", TVariant("Root.Admin")}});
  const TNuvraTableUpdateGuard update(*UsersTable, false);
  UsersTable->Locate("U2");
  UsersTable->Delete();
}

}  // namespace nuvra::test
