/*
 * Answers the public API's commands through one static table. The table maps each command name to
 * a member function, the logins it needs, a parameter list, a one-line summary and, for some rows,
 * a write effect. ExecuteCommand and CommandWrites both find a name's row with FindCommand and
 * hand names the table lacks to the TCustomWebQuery base. A found row first has its logins
 * checked, is then refused when it has no member function, and only then runs. The command
 * catalogue reads the same table.
 */
#include "unCustomWebPublicQuery.h"

#include <algorithm>

#include "cuLocalization.h"
#include "cuLog.h"
#include "cuText.h"

namespace nuvra {

namespace {

// Value-initialized, so all three flags are false, and the catalogue lists such rows with an empty
// "logins".
constexpr TCommandLogins cNoLogin = {};
// Each set gives the three flags positionally, in TCommandLogins' member order.
constexpr TCommandLogins cEP = {true, true, false};
constexpr TCommandLogins cEPC = {true, true, true};
constexpr TCommandLogins cPC = {false, true, true};
// Rows that name no effect take the TCommand default for the missing last member.
constexpr TCommandEffect cWrites = TCommandEffect::ceWrites;

}  // namespace

// The confirm code checks are installed once per executor, before any command of it runs.
TCustomWebPublicQuery::TCustomWebPublicQuery(const std::vector<std::string>& ACommandLineParams)
    : TCustomWebQuery(ACommandLineParams) {
  InstallConfirmCodeChecks();
}

// Built once, on the first call, as a function-local static whose initialization C++ makes
// thread-safe. Rows whose member function is nullptr are kept, so the catalogue can list them as
// not available and ExecuteCommand can refuse them by name. Several names share one member
// function: Login and LoginClient, GetAccountInfo and GetOnlineAccount, UpdateAccountInfo and
// EditOnlineAccount. Each still has its own row, logins and effect.
const std::vector<TCustomWebPublicQuery::TCommand>& TCustomWebPublicQuery::Commands() {
  using Q = TCustomWebPublicQuery;
  static const std::vector<TCommand> commands = {
      {"AddClient", cNoLogin, &Q::AddClient, "<person values>", "Adds a client.", cWrites},
      {"AddTask", cEP, nullptr, "<task values>", "Adds a task.", cWrites},
      {"ClientAddCellFile", cNoLogin, nullptr, "filename,index,client",
       "Attaches an uploaded file to a cell of a client's file list.", cWrites},
      {"ClientAddFile", cNoLogin, nullptr, "filename,client", "Attaches an uploaded file to a client.", cWrites},
      {"ClientDeleteCellFile", cNoLogin, nullptr, "index,client", "Deletes the file of a cell of a client's file list.",
       cWrites},
      {"ClientDeleteFile", cNoLogin, nullptr, "filename,client", "Deletes a file attached to a client.", cWrites},
      {"EditClient", cNoLogin, &Q::EditClient, "<person values>,id", "Changes a client.", cWrites},
      {"EditOrder", cNoLogin, &Q::EditOrder, "<order values>,id", "Changes an order.", cWrites},
      {"EditTask", cEP, nullptr, "<task values>,task", "Changes a task.", cWrites},
      {"FindAccountByLogin", cNoLogin, &Q::FindAccountByLogin, "login", "Whether an online account has that login."},
      {"FindClient", cNoLogin, &Q::FindClient, "name,phone,email,birthday,<need values>",
       "Finds a client by name, phone, e-mail and birthday."},
      {"FindClientByEmail", cNoLogin, &Q::FindClientByEmail, "email,<need values>", "Finds a client by e-mail."},
      {"FindClientByPhone", cNoLogin, &Q::FindClientByPhone, "phone,<need values>", "Finds a client by phone."},
      {"GetOrderByKey", cNoLogin, &Q::GetOrderByKey, "key", "The order of an order key."},
      {"GetOrders", cEPC, &Q::GetOrders,
       "reserved,active,finished,cancelled,unprocessed,temporary,created_from,created_to,execute_from,execute_to,sort,"
       "<need values>",
       "The orders the user may see, by state and dates."},
      {"GetOrdersMarks", cEP, &Q::GetOrdersMarks, "", "The marks orders may carry."},
      {"GetQRCodeScannerSettings", cNoLogin, &Q::GetQRCodeScannerSettings, "", "The settings of the QR code scanner."},
      {"OrderAddCellFile", cEP, nullptr, "filename,index,order",
       "Attaches an uploaded file to a cell of an order's file list.", cWrites},
      {"OrderAddFile", cEP, nullptr, "filename,order", "Attaches an uploaded file to an order.", cWrites},
      {"OrderDeleteCellFile", cEP, nullptr, "index,order", "Deletes the file of a cell of an order's file list.",
       cWrites},
      {"OrderDeleteFile", cEP, nullptr, "filename,order", "Deletes a file attached to an order.", cWrites},
      {"OrderSuccessPay", cNoLogin, nullptr, "summ,bank_transaction_id,id",
       "Records a successful online payment of an order.", cWrites},
      {"OrderFailPay", cNoLogin, nullptr, "id", "Records a failed online payment of an order."},
      {"OrderPayLink", cNoLogin, &Q::OrderPayLink, "id", "The online payment link of an order."},
      {"ViewClient", cNoLogin, &Q::ViewClient, "id,<need values>", "A client's values."},
      {"ViewOrder", cNoLogin, &Q::ViewOrder, "id,<need values>", "An order's values."},
      {"ViewOrderByKey", cNoLogin, &Q::ViewOrderByKey, "key,<need values>", "The values of the order of an order key."},
      {"ChangeLogin", cNoLogin, &Q::ChangeLogin, "login,online_client_id", "Changes an online account's login.",
       cWrites},
      {"ChangePassword", cNoLogin, &Q::ChangePassword, "newpassword1,newpassword2,curpassword,online_client_id",
       "Changes an online account's password.", cWrites},
      {"CheckEmailConfirmCode", cNoLogin, &Q::CheckEmailConfirmCode, "code,email",
       "Checks an e-mail confirmation code.", cWrites},
      {"CheckPhoneConfirmCode", cNoLogin, &Q::CheckPhoneConfirmCode, "code,phone", "Checks a phone confirmation code.",
       cWrites},
      {"DeleteTasks", cEP, nullptr, "tasks", "Deletes tasks.", cWrites},
      {"EditOnlineAccount", cNoLogin, &Q::EditOnlineAccount,
       "phone,email,password,curpassword,code,name,online_client_id", "Changes an online account.", cWrites},
      {"UpdateAccountInfo", cNoLogin, &Q::EditOnlineAccount,
       "phone,email,password,curpassword,code,name,online_client_id",
       "Changes an online account, as EditOnlineAccount.", cWrites},
      {"FinishTask", cEP, nullptr, "finishnotes,task", "Marks a task finished.", cWrites},
      {"GenerateEmailConfirmCode", cNoLogin, &Q::GenerateEmailConfirmCode, "email",
       "Sends a confirmation code to an e-mail address.", cWrites},
      {"GeneratePhoneConfirmCode", cNoLogin, &Q::GeneratePhoneConfirmCode, "phone",
       "Sends a confirmation code to a phone.", cWrites},
      {"GetCashbox", cEP, &Q::GetCashbox, "date_from,date_to", "The cash box movements of a period."},
      {"GetClient", cEP, &Q::GetClient, "client,<need values>", "A client's values, for staff."},
      {"GetClientDownloadFile", cNoLogin, nullptr, "filename", "A file a client may download."},
      {"GetDataBaseEnabledModules", cNoLogin, &Q::GetDataBaseEnabledModules, "", "The modules enabled in the account."},
      {"GetEmployees", cEP, &Q::GetEmployees, "", "The employees."},
      {"GetFilials", cEP, &Q::GetFilials, "", "The branches."},
      {"GetOnlineAccount", cPC, &Q::GetOnlineAccount, "online_client_id", "An online account's values."},
      {"GetAccountInfo", cPC, &Q::GetOnlineAccount, "online_client_id",
       "An online account's values, as GetOnlineAccount."},
      {"GetOrder", cEP, &Q::GetOrder, "order,<need values>", "An order's values, for staff."},
      {"GetTask", cEP, nullptr, "task,<need values>", "A task's values."},
      {"GetTasks", cEP, nullptr,
       "finisheddate_from,finisheddate_to,targetdate_from,targetdate_to,skipactual,skipfinished,maxcount,sort,executor,"
       "<need values>",
       "The tasks by dates, state and executor."},
      {"GetTasksMarks", cEP, nullptr, "", "The marks tasks may carry."},
      {"Login", cNoLogin, &Q::LoginClient, "login,email,password,loginfrom_email,loginfrom_phone,loginfrom_inn",
       "Logs a client in to an online account, as LoginClient."},
      {"LoginClient", cNoLogin, &Q::LoginClient, "login,email,password,loginfrom_email,loginfrom_phone,loginfrom_inn",
       "Logs a client in to an online account."},
      {"LoginUser", cNoLogin, &Q::LoginUser, "login,password", "Logs an employee or partner in.", cWrites},
      {"RegisterClient", cNoLogin, &Q::RegisterClient, "<person values>,newpassword1,newpassword2,relatedclient",
       "Registers a client with an online account.", cWrites},
      {"RequestPhoneCallback", cNoLogin, &Q::RequestPhoneCallback, "contact,notes,name,url",
       "Asks for a phone call back.", cWrites},
      {"RestorePassword", cNoLogin, &Q::RestorePassword, "email", "Sends a new password of an online account.",
       cWrites},
      {"ReturnTask", cEP, nullptr, "task", "Returns a finished task to work.", cWrites},
      {"SetPromouterRole", cNoLogin, &Q::SetPromouterRole, "enabled,client", "Makes a client an agent or not.",
       cWrites},
      {"TaskAddFile", cEP, nullptr, "filename,task", "Attaches an uploaded file to a task.", cWrites},
      {"TaskDeleteFile", cEP, nullptr, "filename,task", "Deletes a file attached to a task.", cWrites},
  };
  // The table lives until the program ends, so the string views the catalogue takes from its rows
  // stay valid.
  return commands;
}

// A null result means the table lacks the name, and both callers below then defer to the base
// class.
const TCustomWebPublicQuery::TCommand* TCustomWebPublicQuery::FindCommand(std::string_view AName) {
  return FindCommandRow(Commands(), AName);
}

bool TCustomWebPublicQuery::CommandWrites(const std::string& ACommand) const {
  const TCommand* command = FindCommand(ACommand);
  // A name in this table answers from its row even if the base would answer differently, because
  // the base is asked only on a miss.
  return command != nullptr ? CommandRowWrites(*command) : TCustomWebQuery::CommandWrites(ACommand);
}

// The login check comes before the availability check. A row such as AddTask, which needs a login
// and has no function, therefore goes through both in that order.
void TCustomWebPublicQuery::ExecuteCommand(const std::string& ACommand, TKnot& AKnot,
                                           std::vector<std::string>& AResult) {
  WriteLog("TCustomWebPublicQuery.ExecuteCommand: " + ACommand);
  const TCommand* command = FindCommand(ACommand);
  // Names the table lacks go to TCustomWebQuery with the same knot and result.
  if (command == nullptr) return TCustomWebQuery::ExecuteCommand(ACommand, AKnot, AResult);
  // The three flags go to CheckLoggedIn as Employee, Partner and Client, in that order of
  // arguments.
  if (command->Logins.Any()) CheckLoggedIn(command->Logins.Employee, command->Logins.Partner, command->Logins.Client);
  // The message names the row's own spelling of the command, not ACommand as the caller typed it.
  if (command->Run == nullptr) RaiseLocalizedText(cCommandNotAvailable, {std::string(command->Name)});
  (this->*command->Run)(AKnot);
}

}  // namespace nuvra
