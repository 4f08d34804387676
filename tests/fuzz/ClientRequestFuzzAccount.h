#pragma once
// The account ClientRequestFuzz sends its requests to, opened once per process as the worker opens one: the
// clock, the application session and an anonymous visitor's user session, the account's database with a few
// clients and an employee, and the query environment the executor reads. Requests change the account and the
// next request sees the change; only when the saved transactions pass a bound does the account start afresh,
// so that memory and the folder stay small.

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ClientRequestFuzzInput.h"
#include "cuDateTime.h"
#include "cuHookInstallation.h"
#include "cuVariant.h"
#include "unApplicationSession.h"
#include "unCommandRunner.h"
#include "unCustomWebPublicQuery.h"
#include "unDateTime.h"
#include "unDomainSchema.h"
#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraField.h"
#include "unNuvraTableGuards.h"
#include "unQueryEnvironment.h"
#include "unUserSession.h"

namespace nuvra::fuzz {

// The fuzzed account and the process objects around it; one per process.
class TClientRequestFuzzAccount {
 public:
  TClientRequestFuzzAccount()
      : FFolder(std::filesystem::temp_directory_path() / ("ClientRequestFuzz-" + std::to_string(::getpid()))),
        FEnvironmentHook(SetQueryEnvironmentProvider, [this] { return Environment(); }) {
    RegisterDomainSchema();
    FApplicationSession.SetMachineID("WEB");
    FUserSession.InitAsWebUser();
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(TempPath());
    Open();
  }
  ~TClientRequestFuzzAccount() {
    FDataBase.reset();
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
  }
  TClientRequestFuzzAccount(const TClientRequestFuzzAccount&) = delete;
  TClientRequestFuzzAccount& operator=(const TClientRequestFuzzAccount&) = delete;

  // The answer lines of ARequest, from its browser user, as the worker runs a query; the account starts
  // afresh when it has grown.
  std::vector<std::string> Answer(const TClientRequest& ARequest) {
    FBrowserUserType = ARequest.BrowserUserType;
    std::vector<std::string> result;
    RunCommands(PublicQueryClass(), ARequest.Params, result);
    if (FDataBase->TransactionCount() > cMaxTransactions) Reopen();
    return result;
  }

 private:
  static constexpr const char* cAccount = "fuzz-1";
  // Saved transactions after which the account starts afresh.
  static constexpr int cMaxTransactions = 250;

  static TCustomWebQueryClass PublicQueryClass() {
    return [](const std::vector<std::string>& AParams) { return std::make_unique<TCustomWebPublicQuery>(AParams); };
  }

  std::string AccountPath() const { return (FFolder / cAccount).string() + "/"; }
  std::string TempPath() const { return (FFolder / "Temp").string() + "/"; }

  TQueryEnvironment Environment() const {
    TQueryEnvironment environment;
    environment.Account = cAccount;
    environment.TempPath = TempPath();
    environment.BrowserUserType = FBrowserUserType;
    environment.MachineID = FApplicationSession.MachineID();
    return environment;
  }

  // Opens the empty account folder as the worker opens an account, and writes the known records into it.
  void Open() {
    FDataBase = std::make_unique<TNuvraDataBase>(AccountPath());
    FDataBase->SetAccount(cAccount);
    FDataBase->SetBackupDataFiles(false);
    FDataBase->SetBackupTransactions(false);
    FDataBase->SetEnabledModulesFromGeneralValues();
    FDataBase->UserDefined();
    AddKnownRecords();
  }

  void Reopen() {
    FDataBase.reset();
    std::filesystem::remove_all(AccountPath());
    Open();
  }

  static void AddKnownRecords() {
    TNuvraTable& clients = *ClientsTable;
    {
      const TNuvraTableUpdateGuard update(clients, false);
      AddRecord(clients, cAdultClientID,
                {{"Name", "Иванов Пётр Сергеевич"},
                 {"Phone", "+79001112233"},
                 {"FullPhoneSpecified", true},
                 {"Email", "petr@example.org"},
                 {"Birthday", TVariant::FromDateTime(EncodeDate(1980, 5, 17))}});
      AddRecord(clients, cMinorClientID,
                {{"Name", "Иванова Мария Петровна"},
                 {"Birthday", TVariant::FromDateTime(EncodeDate(2015, 2, 28))},
                 {"Guardian", cAdultClientID}});
      AddRecord(clients, cCompanyClientID, {{"Name", "ООО \"Ромашка\""}, {"IsCompany", true}, {"INN", "7701234567"}});
    }
    TNuvraTable& employees = *PersonsTable;
    const TNuvraTableUpdateGuard update(employees, false);
    AddRecord(employees, cEmployeeID, {{"Name", "Сидорова Анна"}, {"Phone", "+79005556677"}});
  }

  static void AddRecord(TNuvraTable& ATable, std::string_view AID,
                        std::initializer_list<std::pair<const char*, TVariant>> AValues) {
    ATable.AppendWithID(std::string(AID));
    for (const auto& [field, value] : AValues) ATable.FindField(field)->SetAsVariant(value);
    ATable.Post();
  }

  std::filesystem::path FFolder;
  std::string FBrowserUserType;
  TDateTimeObject FDateTimeObject;
  TApplicationSession FApplicationSession;
  TUserSession FUserSession;
  THookInstallation<TQueryEnvironmentProvider> FEnvironmentHook;
  std::unique_ptr<TNuvraDataBase> FDataBase;  // freed before the user session
};

}  // namespace nuvra::fuzz
