#pragma once
// TCustomWebPublicQuery: the executor of the public API, the commands a site or a personal account page sends
// about clients, online accounts, orders, tasks, payments and reference data.

#include <string>
#include <string_view>
#include <vector>

#include "cuLocalization.h"
#include "cuText.h"
#include "unCustomWebQuery.h"

namespace nuvra {

class TKnot;
class TOrdersTable;
struct TNeedValues;

// The browser users a command admits: employees, partners, clients; none of them means no login check.
struct TCommandLogins {
  bool Employee = false;
  bool Partner = false;
  bool Client = false;
  bool Any() const { return Employee || Partner || Client; }
};

// What a command may do to the account. One that may change it (or raise events whose processors change it)
// runs in the worker's turn to write: the account's write lock, then a refresh, then its checks and its save.
enum class TCommandEffect : unsigned char { ceReads, ceWrites };

// The refusal of a command of any executor's table that this build does not have yet (the gateway answers it
// with 501).
inline constexpr TLocalizedText cCommandNotAvailable = {
    "The command %1 is not available in this version of the program", "Команда %1 недоступна в этой версии программы"};

// The row of a command table named AName (any letter case), or nullptr. A row has a Name, a Run operation
// (nullptr while this build lacks the command) and an Effect.
template <typename TRow>
const TRow* FindCommandRow(const std::vector<TRow>& ARows, std::string_view AName) {
  for (const TRow& row : ARows)
    if (SameAsciiText(row.Name, AName)) return &row;
  return nullptr;
}

// Whether the command of ARow runs in the worker's turn to write (a command this build lacks changes nothing).
template <typename TRow>
bool CommandRowWrites(const TRow& ARow) {
  return ARow.Run != nullptr && ARow.Effect == TCommandEffect::ceWrites;
}

// The addresses the payment pages return to for an order.
struct TOrderLinks {
  std::string BackToShop;
  std::string SuccessPay;
  std::string FailPay;
};

// Executes the public API's commands. Command names are compared without letter case; a name of the table
// whose command this build does not have yet is refused with a clear text, and any other name goes to the
// inherited operation (the unknown-command text).
class TCustomWebPublicQuery : public TCustomWebQuery {
 public:
  // Installs the checks of the person values' confirmation codes against the codes table.
  explicit TCustomWebPublicQuery(const std::vector<std::string>& ACommandLineParams);

  // One command of the table: its name, the logins it admits, the operation that runs it (nullptr when
  // this build does not have it), its parameters as a comma list, a line on what it does and whether it
  // may change the account.
  struct TCommand {
    std::string_view Name;
    TCommandLogins Logins;
    void (TCustomWebPublicQuery::*Run)(TKnot& AKnot);
    std::string_view Params;
    std::string_view Summary;
    TCommandEffect Effect = TCommandEffect::ceReads;
  };
  // The command table, in its published order.
  static const std::vector<TCommand>& Commands();
  // The command of that name (any letter case), or nullptr.
  static const TCommand* FindCommand(std::string_view AName);

 protected:
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, std::vector<std::string>& AResult) override;
  bool CommandWrites(const std::string& ACommand) const override;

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

  // --- online accounts, logins and confirmation codes (unPublicAccountCommands.cpp) ---
  // Makes the person values check their confirmation codes against the codes table.
  static void InstallConfirmCodeChecks();
  void LoginClient(TKnot& AKnot);
  void LoginUser(TKnot& AKnot);
  void FindAccountByLogin(TKnot& AKnot);
  void GetOnlineAccount(TKnot& AKnot);
  void EditOnlineAccount(TKnot& AKnot);
  void ChangeLogin(TKnot& AKnot);
  void ChangePassword(TKnot& AKnot);
  void RegisterClient(TKnot& AKnot);
  void RestorePassword(TKnot& AKnot);
  void GenerateEmailConfirmCode(TKnot& AKnot);
  void GeneratePhoneConfirmCode(TKnot& AKnot);
  void CheckEmailConfirmCode(TKnot& AKnot);
  void CheckPhoneConfirmCode(TKnot& AKnot);

  // Writes the current online account and its person into AKnot; the session string only with
  // AWithSession (a login that checked the password).
  virtual void FillCurrentOnlineAccount(TKnot& AKnot, bool AWithSession);
  // Writes the current program user into AKnot with its rights and session string.
  void FillCurrentUser(TKnot& AKnot);
  // Logs in to the first online account that ALogin names by the ways allowed; the account into AKnot.
  void Login(const std::string& ALogin, const std::string& APassword, TKnot& AKnot, bool ALoginFromINN,
             bool ALoginFromPhone, bool ALoginFromEmail);

  // --- orders (unPublicOrderCommands.cpp) ---
  void GetOrders(TKnot& AKnot);
  void GetOrder(TKnot& AKnot);
  void GetOrderByKey(TKnot& AKnot);
  void ViewOrder(TKnot& AKnot);
  void ViewOrderByKey(TKnot& AKnot);
  void OrderPayLink(TKnot& AKnot);
  void EditOrder(TKnot& AKnot);
  void GetOrdersMarks(TKnot& AKnot);
  void GetQRCodeScannerSettings(TKnot& AKnot);

  // Writes the current order of the orders table into AKnot (unPublicOrderKnot.cpp): with AWithID its
  // identifier, full name and key; then what ANeedValues selects; "Sort" by the creation moment, or by the
  // start of its stay for ASortMode "executedatetime".
  virtual void FillCurrentOrder(bool AWithID, const TNeedValues& ANeedValues, TKnot& AKnot, std::string_view ASortMode);
  // The links of the payment pages for the current order of the orders table; the base only logs and
  // leaves them empty.
  virtual TOrderLinks GetCurrentOrderLinks();

  // --- cash box (unPublicCashboxCommands.cpp) ---
  void GetCashbox(TKnot& AKnot);

 private:
  // The order "id" (or of "key") written with ANeedValues.
  void ViewOrderWith(const TNeedValues& ANeedValues, TKnot& AKnot);
  void ViewOrderByKeyWith(const TNeedValues& ANeedValues, TKnot& AKnot);
  // The order's receipts as texts and knots, and the payment values of the booking settings.
  void WriteOrderPayment(TOrdersTable& AOrders, TKnot& AKnot) const;
  // Writes an "Item" with "ID" and "Name" for each record of ATable actual today that the user may read,
  // sorted by name.
  void ListActualNames(TNuvraTable& ATable, TKnot& AKnot) const;
  // Writes the found clients as "Item"s of AKnot with the request's need values and their guardians.
  void WriteFoundClients(const TIDs& AClients, TKnot& AKnot) const;
};

}  // namespace nuvra
