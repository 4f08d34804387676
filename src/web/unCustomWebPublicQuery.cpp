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
      {"AddClient", cNoLogin, &Q::AddClient},
      {"AddTask", cEP, nullptr},
      {"ClientAddCellFile", cNoLogin, nullptr},
      {"ClientAddFile", cNoLogin, nullptr},
      {"ClientDeleteCellFile", cNoLogin, nullptr},
      {"ClientDeleteFile", cNoLogin, nullptr},
      {"EditClient", cNoLogin, &Q::EditClient},
      {"EditOrder", cNoLogin, &Q::EditOrder},
      {"EditTask", cEP, nullptr},
      {"FindAccountByLogin", cNoLogin, &Q::FindAccountByLogin},
      {"FindClient", cNoLogin, &Q::FindClient},
      {"FindClientByEmail", cNoLogin, &Q::FindClientByEmail},
      {"FindClientByPhone", cNoLogin, &Q::FindClientByPhone},
      {"GetOrderByKey", cNoLogin, &Q::GetOrderByKey},
      {"GetOrders", cEPC, &Q::GetOrders},
      {"GetOrdersMarks", cEP, &Q::GetOrdersMarks},
      {"GetQRCodeScannerSettings", cNoLogin, &Q::GetQRCodeScannerSettings},
      {"OrderAddCellFile", cEP, nullptr},
      {"OrderAddFile", cEP, nullptr},
      {"OrderDeleteCellFile", cEP, nullptr},
      {"OrderDeleteFile", cEP, nullptr},
      {"OrderSuccessPay", cNoLogin, nullptr},
      {"OrderFailPay", cNoLogin, nullptr},
      {"OrderPayLink", cNoLogin, &Q::OrderPayLink},
      {"ViewClient", cNoLogin, &Q::ViewClient},
      {"ViewOrder", cNoLogin, &Q::ViewOrder},
      {"ViewOrderByKey", cNoLogin, &Q::ViewOrderByKey},
      {"ChangeLogin", cNoLogin, &Q::ChangeLogin},
      {"ChangePassword", cNoLogin, &Q::ChangePassword},
      {"CheckEmailConfirmCode", cNoLogin, &Q::CheckEmailConfirmCode},
      {"CheckPhoneConfirmCode", cNoLogin, &Q::CheckPhoneConfirmCode},
      {"DeleteTasks", cEP, nullptr},
      {"EditOnlineAccount", cNoLogin, &Q::EditOnlineAccount},
      {"UpdateAccountInfo", cNoLogin, &Q::EditOnlineAccount},
      {"FinishTask", cEP, nullptr},
      {"GenerateEmailConfirmCode", cNoLogin, &Q::GenerateEmailConfirmCode},
      {"GeneratePhoneConfirmCode", cNoLogin, &Q::GeneratePhoneConfirmCode},
      {"GetCashbox", cEP, &Q::GetCashbox},
      {"GetClient", cEP, &Q::GetClient},
      {"GetClientDownloadFile", cNoLogin, nullptr},
      {"GetDataBaseEnabledModules", cNoLogin, &Q::GetDataBaseEnabledModules},
      {"GetEmployees", cEP, &Q::GetEmployees},
      {"GetFilials", cEP, &Q::GetFilials},
      {"GetOnlineAccount", cPC, &Q::GetOnlineAccount},
      {"GetAccountInfo", cPC, &Q::GetOnlineAccount},
      {"GetOrder", cEP, &Q::GetOrder},
      {"GetTask", cEP, nullptr},
      {"GetTasks", cEP, nullptr},
      {"GetTasksMarks", cEP, nullptr},
      {"Login", cNoLogin, &Q::LoginClient},
      {"LoginClient", cNoLogin, &Q::LoginClient},
      {"LoginUser", cNoLogin, &Q::LoginUser},
      {"RegisterClient", cNoLogin, &Q::RegisterClient},
      {"RequestPhoneCallback", cNoLogin, &Q::RequestPhoneCallback},
      {"RestorePassword", cNoLogin, &Q::RestorePassword},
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
