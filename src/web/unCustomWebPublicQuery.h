#pragma once
// TCustomWebPublicQuery: the executor of the public API, the commands a site or a personal account page sends
// about clients, online accounts, orders, tasks, payments and reference data.

#include <string>
#include <string_view>
#include <vector>

#include "unCustomWebQuery.h"

namespace nuvra {

class TKnot;

// The browser users a command admits: employees, partners, clients; none of them means no login check.
struct TCommandLogins {
  bool Employee = false;
  bool Partner = false;
  bool Client = false;
  bool Any() const { return Employee || Partner || Client; }
};

// Executes the public API's commands. Command names are compared without letter case; a name of the table
// whose command this build does not have yet is refused with a clear text, and any other name goes to the
// inherited operation (the unknown-command text).
class TCustomWebPublicQuery : public TCustomWebQuery {
 public:
  using TCustomWebQuery::TCustomWebQuery;

  // One command of the table: its name, the logins it admits, and the operation that runs it (nullptr when
  // this build does not have it).
  struct TCommand {
    std::string_view Name;
    TCommandLogins Logins;
    void (TCustomWebPublicQuery::*Run)(TKnot& AKnot);
  };
  // The command table, in its published order.
  static const std::vector<TCommand>& Commands();
  // The command of that name (any letter case), or nullptr.
  static const TCommand* FindCommand(std::string_view AName);

 protected:
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, std::vector<std::string>& AResult) override;

  // --- clients and persons (unPublicClientCommands.cpp) ---
  void AddClient(TKnot& AKnot);
  void EditClient(TKnot& AKnot);
  void FindClient(TKnot& AKnot);
  void FindClientByEmail(TKnot& AKnot);
  void FindClientByPhone(TKnot& AKnot);
  void GetClient(TKnot& AKnot);
  void ViewClient(TKnot& AKnot);
  void GetEmployees(TKnot& AKnot);
  void GetFilials(TKnot& AKnot);
  void GetDataBaseEnabledModules(TKnot& AKnot);
  void RequestPhoneCallback(TKnot& AKnot);
  void SetPromouterRole(TKnot& AKnot);

  // --- cash box (unPublicCashboxCommands.cpp) ---
  void GetCashbox(TKnot& AKnot);

 private:
  // Writes an "Item" with "ID" and "Name" for each record of ATable actual today that the user may read,
  // sorted by name.
  void ListActualNames(TNuvraTable& ATable, TKnot& AKnot) const;
  // Writes the found clients as "Item"s of AKnot with the request's need values and their guardians.
  void WriteFoundClients(const TIDs& AClients, TKnot& AKnot) const;
};

}  // namespace nuvra
