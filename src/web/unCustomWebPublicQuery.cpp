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

const std::vector<TCustomWebPublicQuery::TCommand>& TCustomWebPublicQuery::Commands() {
  using Q = TCustomWebPublicQuery;
  static const std::vector<TCommand> commands = {
      {"AddClient", cNoLogin, &Q::AddClient},
      {"AddTask", cEP, nullptr},
      {"ClientAddCellFile", cNoLogin, nullptr},
      {"ClientAddFile", cNoLogin, nullptr},
      {"ClientDeleteCellFile", cNoLogin, nullptr},
      {"ClientDeleteFile", cNoLogin, nullptr},
      {"EditClient", cNoLogin, &Q::EditClient},
      {"EditOrder", cNoLogin, nullptr},
      {"EditTask", cEP, nullptr},
      {"FindAccountByLogin", cNoLogin, nullptr},
      {"FindClient", cNoLogin, &Q::FindClient},
      {"FindClientByEmail", cNoLogin, &Q::FindClientByEmail},
      {"FindClientByPhone", cNoLogin, &Q::FindClientByPhone},
      {"GetOrderByKey", cNoLogin, nullptr},
      {"GetOrders", cEPC, nullptr},
      {"GetOrdersMarks", cEP, nullptr},
      {"GetQRCodeScannerSettings", cNoLogin, nullptr},
      {"OrderAddCellFile", cEP, nullptr},
      {"OrderAddFile", cEP, nullptr},
      {"OrderDeleteCellFile", cEP, nullptr},
      {"OrderDeleteFile", cEP, nullptr},
      {"OrderSuccessPay", cNoLogin, nullptr},
      {"OrderFailPay", cNoLogin, nullptr},
      {"OrderPayLink", cNoLogin, nullptr},
      {"ViewClient", cNoLogin, &Q::ViewClient},
      {"ViewOrder", cNoLogin, nullptr},
      {"ViewOrderByKey", cNoLogin, nullptr},
      {"ChangeLogin", cNoLogin, nullptr},
      {"ChangePassword", cNoLogin, nullptr},
      {"CheckEmailConfirmCode", cNoLogin, nullptr},
      {"CheckPhoneConfirmCode", cNoLogin, nullptr},
      {"DeleteTasks", cEP, nullptr},
      {"EditOnlineAccount", cNoLogin, nullptr},
      {"UpdateAccountInfo", cNoLogin, nullptr},
      {"FinishTask", cEP, nullptr},
      {"GenerateEmailConfirmCode", cNoLogin, nullptr},
      {"GeneratePhoneConfirmCode", cNoLogin, nullptr},
      {"GetCashbox", cEP, &Q::GetCashbox},
      {"GetClient", cEP, &Q::GetClient},
      {"GetClientDownloadFile", cNoLogin, nullptr},
      {"GetDataBaseEnabledModules", cNoLogin, &Q::GetDataBaseEnabledModules},
      {"GetEmployees", cEP, &Q::GetEmployees},
      {"GetFilials", cEP, &Q::GetFilials},
      {"GetOnlineAccount", cPC, nullptr},
      {"GetAccountInfo", cPC, nullptr},
      {"GetOrder", cEP, nullptr},
      {"GetTask", cEP, nullptr},
      {"GetTasks", cEP, nullptr},
      {"GetTasksMarks", cEP, nullptr},
      {"Login", cNoLogin, nullptr},
      {"LoginClient", cNoLogin, nullptr},
      {"LoginUser", cNoLogin, nullptr},
      {"RegisterClient", cNoLogin, nullptr},
      {"RequestPhoneCallback", cNoLogin, &Q::RequestPhoneCallback},
      {"RestorePassword", cNoLogin, nullptr},
      {"ReturnTask", cEP, nullptr},
      {"SetPromouterRole", cNoLogin, &Q::SetPromouterRole},
      {"TaskAddFile", cEP, nullptr},
      {"TaskDeleteFile", cEP, nullptr},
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
