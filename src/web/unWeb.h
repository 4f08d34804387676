#pragma once
// The worker object: one per process. It decodes the command line, reads the settings file next to the
// program, opens the log, validates the account, creates the process-wide objects (clock, application
// session, user session), opens the account's database and resolves the browser user; then Execute answers
// the command-line query.
//
// The executor class comes from unCustomWebQuery.h, which must not include this header (its .cpp may).

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cuDateTime.h"
#include "cuHookInstallation.h"
#include "cuIniFile.h"
#include "unCustomWebQuery.h"
#include "unMakerNotice.h"
#include "unQueryEnvironment.h"
#include "unTransactionFilesWatch.h"
#include "unWebMMF.h"

namespace nuvra {

class TDateTimeObject;
class TApplicationSession;
class TUserSession;
class TNuvraDataBase;

enum class TWebWorkMode { wwmSingleQuery, wwmStanding };

// The worker of this process; reachable by every query executor through CurrentWeb(). It owns the clock,
// the application session, the user session, the account's database and the settings file; the log
// outlives it. While the database is open, the query framework checks "apikey=" against its "Gen" record.
class TWeb : private TTransactionFilesHolder {
 public:
  // Performs the whole start-up and never raises: a failure stops start-up and is kept as StartError().
  // AArguments are the command-line arguments without the program name, in order.
  TWeb(TCustomWebQueryClass AQueryClass, std::vector<std::string> AArguments);
  ~TWeb() override;
  TWeb(const TWeb&) = delete;
  TWeb& operator=(const TWeb&) = delete;

  // Runs the chosen mode; in single-query mode every answer line goes to AOutput as one line.
  void Execute(std::ostream& AOutput);

  const std::string& Account() const { return FAccount; }
  const std::string& ApiKey() const { return FApiKey; }
  const std::string& BrowserUserSession() const { return FBrowserUserSession; }
  const std::string& BrowserUserType() const { return FBrowserUserType; }  // "E", "P", "C" or empty
  const std::string& BrowserUserID() const { return FBrowserUserID; }
  const std::string& BrowserUserLogin() const { return FBrowserUserLogin; }
  const std::string& TempPath() const { return FTempPath; }          // ends with "/"
  const std::string& DataBasePath() const { return FDataBasePath; }  // the account's folder, ends with "/"
  // The account's database; nullptr when start-up stopped before opening it.
  TNuvraDataBase* DataBase() const { return FDataBase.get(); }
  const std::string& StartError() const { return FStartError; }  // empty when start-up succeeded
  const std::string& MemoryMappedFileName() const { return FMemoryMappedFileName; }
  TDateTime StartDateTime() const { return FStartDateTime; }
  const TIniFile& IniFile() const { return *FIniFile; }
  const std::vector<std::string>& Arguments() const { return FArguments; }
  const TCustomWebQueryClass& QueryClass() const { return FQueryClass; }
  // The application session's machine identifier ("WEB"); empty before the session exists.
  std::string MachineID() const;
  TWebWorkMode WorkMode() const { return FWorkMode; }
  bool NeedTerminate() const { return FNeedTerminate; }
  // The turn of this process to change the account: takes the account's write lock (waiting at most the
  // setting "WriteLockWaitSeconds", 10 by default; past it EAccountBusy), then brings the tables up to date
  // with every transaction file saved before, so that the command's checks see them. True when this call
  // took the turn, which EndWriteTurn then gives back; false when it was held already or no database is open.
  bool BeginWriteTurn();
  void EndWriteTurn();
  void SetNeedTerminate(bool AValue) { FNeedTerminate = AValue; }

 private:
  void StartUp();
  void DecodeCommandLine();
  void OpenLog();
  void CheckAccount() const;
  void FindDataBaseFolder();
  void CreateSessionObjects();
  void OpenDataBase();
  std::chrono::microseconds WriteLockWait() const;
  void ApplyGeneralSettings();
  void ParseSessionString();
  void ResolveBrowserUser();
  void ExecuteQueryFromCommandLine(std::ostream& AOutput);
  // The facts of this worker that query executors read (CurrentQueryEnvironment).
  TQueryEnvironment QueryEnvironment() const;
  // The standing loop (unWebStandingLoop.cpp).
  void ExecuteQueries();
  void ServeQuery();
  // The answer lines of the query in the block, after the refresh from new transaction files; a failing
  // refresh answers with its error instead.
  std::vector<std::string> RefreshAndAnswer();
  std::vector<std::string> AnswerTransportText();
  // --- TTransactionFilesHolder: the database, with the general settings taken again after a reload ---
  const std::vector<std::string>& HeldTransactionFiles() override;
  bool FullReloadPending() const override;
  void Reload(bool AClear, const std::vector<std::string>& AFiles) override;

  THookInstallation<TQueryEnvironmentProvider> FQueryEnvironmentHook;
  TWebWorkMode FWorkMode = TWebWorkMode::wwmSingleQuery;
  std::string FTempPath;
  TDateTime FStartDateTime = 0;
  std::string FStartError;
  std::unique_ptr<TIniFile> FIniFile;
  std::string FAccount;
  std::string FApiKey;
  std::string FLanguage;
  std::string FBrowserUserSession;
  std::string FBrowserUserType;
  std::string FBrowserUserID;
  std::string FBrowserUserLogin;
  std::vector<std::string> FCommands;  // names the log file only; the runner reads the commands again
  std::string FDataBasePath;
  TCustomWebQueryClass FQueryClass;
  std::vector<std::string> FArguments;
  std::string FMemoryMappedFileName;
  std::unique_ptr<TWebMemoryMappedFile> FTransportBuffer;  // the shared block; absent in single-query mode
  std::unique_ptr<TTransactionFilesWatch> FTransactions;   // the data folder followed
  bool FNeedTerminate = false;
  std::unique_ptr<TDateTimeObject> FDateTimeObject;
  std::unique_ptr<TApplicationSession> FApplicationSession;
  std::unique_ptr<TUserSession> FUserSession;
  // The notices of the opening database go to the InformURL endpoint; removed after the database is freed.
  std::optional<THookInstallation<TMakerNoticeSender>> FMakerNoticeHook;
  std::unique_ptr<TNuvraDataBase> FDataBase;  // freed before the user session
  // The general settings' API key, read from the open database; removed before the database is freed.
  std::optional<THookInstallation<TWebApiKeyProvider>> FWebApiKeyHook;
};

// The worker of this process, or nullptr when none exists (unit tests of executors run without one).
TWeb* CurrentWeb();

}  // namespace nuvra
