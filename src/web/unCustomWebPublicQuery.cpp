#include "unCustomWebPublicQuery.h"

#include <algorithm>

#include "cuLocalization.h"
#include "cuLog.h"
#include "cuText.h"

namespace nuvra {

namespace {

constexpr TLocalizedText cNotAvailable = {"The command %1 is not available in this version of the program",
                                          "Команда %1 недоступна в этой версии программы"};

constexpr TCommandLogins cNoLogin = {};
constexpr TCommandLogins cEP = {true, true, false};
constexpr TCommandLogins cEPC = {true, true, true};
constexpr TCommandLogins cPC = {false, true, true};

}  // namespace

TCustomWebPublicQuery::TCustomWebPublicQuery(const std::vector<std::string>& ACommandLineParams)
    : TCustomWebQuery(ACommandLineParams) {
  InstallConfirmCodeChecks();
}

const std::vector<TCustomWebPublicQuery::TCommand>& TCustomWebPublicQuery::Commands() {
  using Q = TCustomWebPublicQuery;
  static const std::vector<TCommand> commands = {
      {"AddClient", cNoLogin, &Q::AddClient, "<person values>", "Adds a client."},
      {"AddTask", cEP, nullptr, "<task values>", "Adds a task."},
      {"ClientAddCellFile", cNoLogin, nullptr, "filename,index,client",
       "Attaches an uploaded file to a cell of a client's file list."},
      {"ClientAddFile", cNoLogin, nullptr, "filename,client", "Attaches an uploaded file to a client."},
      {"ClientDeleteCellFile", cNoLogin, nullptr, "index,client",
       "Deletes the file of a cell of a client's file list."},
      {"ClientDeleteFile", cNoLogin, nullptr, "filename,client", "Deletes a file attached to a client."},
      {"EditClient", cNoLogin, &Q::EditClient, "<person values>,id", "Changes a client."},
      {"EditOrder", cNoLogin, &Q::EditOrder, "<order values>,id", "Changes an order."},
      {"EditTask", cEP, nullptr, "<task values>,task", "Changes a task."},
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
       "Attaches an uploaded file to a cell of an order's file list."},
      {"OrderAddFile", cEP, nullptr, "filename,order", "Attaches an uploaded file to an order."},
      {"OrderDeleteCellFile", cEP, nullptr, "index,order", "Deletes the file of a cell of an order's file list."},
      {"OrderDeleteFile", cEP, nullptr, "filename,order", "Deletes a file attached to an order."},
      {"OrderSuccessPay", cNoLogin, nullptr, "summ,bank_transaction_id,id",
       "Records a successful online payment of an order."},
      {"OrderFailPay", cNoLogin, nullptr, "id", "Records a failed online payment of an order."},
      {"OrderPayLink", cNoLogin, &Q::OrderPayLink, "id", "The online payment link of an order."},
      {"ViewClient", cNoLogin, &Q::ViewClient, "id,<need values>", "A client's values."},
      {"ViewOrder", cNoLogin, &Q::ViewOrder, "id,<need values>", "An order's values."},
      {"ViewOrderByKey", cNoLogin, &Q::ViewOrderByKey, "key,<need values>", "The values of the order of an order key."},
      {"ChangeLogin", cNoLogin, &Q::ChangeLogin, "login,online_client_id", "Changes an online account's login."},
      {"ChangePassword", cNoLogin, &Q::ChangePassword, "newpassword1,newpassword2,curpassword,online_client_id",
       "Changes an online account's password."},
      {"CheckEmailConfirmCode", cNoLogin, &Q::CheckEmailConfirmCode, "code,email",
       "Checks an e-mail confirmation code."},
      {"CheckPhoneConfirmCode", cNoLogin, &Q::CheckPhoneConfirmCode, "code,phone", "Checks a phone confirmation code."},
      {"DeleteTasks", cEP, nullptr, "tasks", "Deletes tasks."},
      {"EditOnlineAccount", cNoLogin, &Q::EditOnlineAccount, "phone,email,password,name,online_client_id",
       "Changes an online account."},
      {"UpdateAccountInfo", cNoLogin, &Q::EditOnlineAccount, "phone,email,password,name,online_client_id",
       "Changes an online account, as EditOnlineAccount."},
      {"FinishTask", cEP, nullptr, "finishnotes,task", "Marks a task finished."},
      {"GenerateEmailConfirmCode", cNoLogin, &Q::GenerateEmailConfirmCode, "email",
       "Sends a confirmation code to an e-mail address."},
      {"GeneratePhoneConfirmCode", cNoLogin, &Q::GeneratePhoneConfirmCode, "phone",
       "Sends a confirmation code to a phone."},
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
      {"LoginUser", cNoLogin, &Q::LoginUser, "login,password", "Logs an employee or partner in."},
      {"RegisterClient", cNoLogin, &Q::RegisterClient, "<person values>,newpassword1,newpassword2,relatedclient",
       "Registers a client with an online account."},
      {"RequestPhoneCallback", cNoLogin, &Q::RequestPhoneCallback, "contact,notes,name,url",
       "Asks for a phone call back."},
      {"RestorePassword", cNoLogin, &Q::RestorePassword, "email", "Sends a new password of an online account."},
      {"ReturnTask", cEP, nullptr, "task", "Returns a finished task to work."},
      {"SetPromouterRole", cNoLogin, &Q::SetPromouterRole, "enabled,client", "Makes a client an agent or not."},
      {"TaskAddFile", cEP, nullptr, "filename,task", "Attaches an uploaded file to a task."},
      {"TaskDeleteFile", cEP, nullptr, "filename,task", "Deletes a file attached to a task."},
  };
  return commands;
}

const TCustomWebPublicQuery::TCommand* TCustomWebPublicQuery::FindCommand(std::string_view AName) {
  const std::vector<TCommand>& commands = Commands();
  const auto found = std::find_if(commands.begin(), commands.end(),
                                  [AName](const TCommand& ACommand) { return SameAsciiText(ACommand.Name, AName); });
  return found != commands.end() ? &*found : nullptr;
}

void TCustomWebPublicQuery::ExecuteCommand(const std::string& ACommand, TKnot& AKnot,
                                           std::vector<std::string>& AResult) {
  WriteLog("TCustomWebPublicQuery.ExecuteCommand: " + ACommand);
  const TCommand* command = FindCommand(ACommand);
  if (command == nullptr) return TCustomWebQuery::ExecuteCommand(ACommand, AKnot, AResult);
  if (command->Logins.Any()) CheckLoggedIn(command->Logins.Employee, command->Logins.Partner, command->Logins.Client);
  if (command->Run == nullptr) RaiseLocalizedText(cNotAvailable, {std::string(command->Name)});
  (this->*command->Run)(AKnot);
}

}  // namespace nuvra
