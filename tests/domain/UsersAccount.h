#pragma once
// An account with an employee (marked "K1"), a partner and three users, written into a folder through the
// database, so it stores its changes as transaction files like any program of the product.

#include <string>

#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unUsersTable.h"

namespace nuvra::test {

// The employee E1 logs in as "anna" (plain password "abc") with restricted rights; the partner P1 as "petr"
// (stored encoded) with every right; "ghost" belongs to employee E9, who is not in the employees table; the
// user of partner P2 was deleted.
inline void WriteUsersAccount(const std::string& AFolder) {
  TNuvraDataBase dataBase(AFolder);
  {
    TNuvraTable& persons = *PersonsTable;
    const TNuvraTableUpdateGuard update(persons, false);
    persons.AppendWithID("E1");
    persons.Marks()->SetValues({"K1"});
    persons.Post();
  }
  auto& users = dynamic_cast<TUsersTable&>(*UsersTable);
  const TNuvraTableUpdateGuard update(users, false);
  const auto add = [&users](const TID& AID, const TID& AEmployee, const TID& APartner, const char* ALogin,
                            const char* APassword, const char* ARead, const char* AWrite, const char* AAddits) {
    users.AppendWithID(AID);
    users.EmployeeID()->SetValue(AEmployee);
    users.PartnerID()->SetValue(APartner);
    users.Login()->SetValue(ALogin);
    users.Password()->SetValue(APassword);
    users.ReadItems()->SetValue(ARead);
    users.WriteItems()->SetValue(AWrite);
    users.Addits()->SetValue(AAddits);
    users.Post();
  };
  add("U1", "E1", "", "anna", "abc", "Orders\r\nClients", "Orders",
      "<Addits><Orders><Read UO=\"1\"/><Write LM=\"8\"/></Orders></Addits>");
  add("U2", "", "P1", "petr", "[ENCODEDPSW]:3#2043", "Root.Admin", "Root.Admin", "");
  add("U3", "E9", "", "ghost", "x", "Orders", "Orders", "");
  add("U4", "", "P2", "gone", "x", "Root.Admin", "Root.Admin", "");
  users.Delete();
}

}  // namespace nuvra::test
