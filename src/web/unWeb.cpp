#include "unWeb.h"

#include <unicode/ucurr.h>

#include <charconv>
#include <ostream>

#include "cuException.h"
#include "cuID.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "cuLogSecrets.h"
#include "cuPaths.h"
#include "cuRandom.h"
#include "cuScopeGuard.h"
#include "cuText.h"
#include "unApplicationSession.h"
#include "unCommandRunner.h"
#include "unDateTime.h"
#include "unDomainSchema.h"
#include "unDomainTableVars.h"
#include "unErrorReport.h"
#include "unGenTable.h"
#include "unMakerNotice.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOrdersTable.h"
#include "unQueryEnvironment.h"
#include "unUserSession.h"
#include "unUsersTable.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

TWeb* GCurrentWeb = nullptr;

constexpr std::string_view cProductTitle = "NuvraApartments 8.35";
constexpr std::string_view cSettingsSection = "Settings";
constexpr std::int64_t cLogMaxSize = 10485760;
// Longest name of one folder or file that Linux allows, in bytes.
constexpr std::size_t cMaxFileNameBytes = 255;
// Room kept in a log file's name for the "-N" of a taken name and the "-yyyymmdd_hhnnss" of a change of file.
constexpr std::size_t cLogNameReserve = 32;
constexpr double cDefaultWriteLockWaitSeconds = 10;

constexpr TLocalizedText cNoDataBaseID{
    "The database ID is not specified. It may be that the session time has expired or your browser has "
    "disabled cookies. In the latter case, enable cookies and try again.",
    "Не задан идентификатор базы данных. Возможно, время сессии истекло либо в вашем браузере отключено "
    "использование файлов cookie. В последнем случае включите использование cookie и попробуйте еще раз."};
constexpr TLocalizedText cNoDataBaseFolder{"The directory for the specified database ID could not be found",
                                           "Не найден каталог для указанного идентификатора базы данных"};

// The first AMaxBytes bytes of a UTF-8 text, without cutting a character in half.
std::string Utf8LeftBytes(std::string_view AText, std::size_t AMaxBytes) {
  if (AText.size() <= AMaxBytes) return std::string(AText);
  std::size_t cut = AMaxBytes;
  while (cut > 0 && (static_cast<unsigned char>(AText[cut]) & 0xC0) == 0x80) --cut;
  return std::string(AText.substr(0, cut));
}

// AText as one part of a file name: cut to 260 characters, without control characters and the characters
// "*/:<>?\| and the double quote, and short enough for Linux (AMaxBytes).
std::string FileNameSafe(std::string_view AText, std::size_t AMaxBytes) {
  std::string result;
  for (char ch : Utf16Left(AText, 260)) {
    const bool control = static_cast<unsigned char>(ch) < 32;
    if (!control && std::string_view("\"*/:<>?\\|").find(ch) == std::string_view::npos) result += ch;
  }
  return Utf8LeftBytes(result, AMaxBytes);
}

bool IsValidAccountChar(char ACh) {
  return (ACh >= 'a' && ACh <= 'z') || (ACh >= 'A' && ACh <= 'Z') || (ACh >= '0' && ACh <= '9') || ACh == '-';
}

std::string JoinCommas(const std::vector<std::string>& AItems) {
  std::string result;
  for (const auto& item : AItems) result += (result.empty() ? "" : ",") + item;
  return result;
}

// The log folder: the program's folder with "LogPath", the day, the program's name and the account.
std::string LogFolder(const std::string& ALogPath, TDateTime ATime, std::string_view AAccount) {
  const std::string base = IsRelativePath(UnifyPathDelimiters(ALogPath)) ? ProgramFolder() + ALogPath : ALogPath;
  std::string folder = IncludeTrailingPathDelimiter(NormalizePath(IncludeTrailingPathDelimiter(base)));
  folder += FormatDateTime("yyyymmdd", ATime) + PathDelim;
  folder += FileNameSafe(ExtractFileNameWithoutExt(ProgramFileName()), cMaxFileNameBytes) + PathDelim;
  const std::string account = FileNameSafe(Trim(AAccount), cMaxFileNameBytes);
  if (!account.empty()) folder += account + PathDelim;
  return folder;
}

// The log file's name within its folder: time, random number and the commands, e.g. "143015_087412_GetOrders.txt".
std::string LogFileName(TDateTime ATime, const std::vector<std::string>& ACommands) {
  std::string name = FormatDateTime("hhnnss_zzz", ATime) + fmt::format("{:03d}", RandomBelow(1000)) + "_";
  name += FileNameSafe(JoinCommas(ACommands), cMaxFileNameBytes - cLogNameReserve - name.size());
  return name + ".txt";
}

// Money is shown the Russian way wherever the process has no other setting.
constexpr const char* cCurrencyLocale = "ru_RU";
// The Russian currency sign, for an ICU without currency data.
constexpr std::string_view cDefaultCurrencyString = "\u20BD";

// The currency sign of the system's locale, as ICU's locale data gives it.
std::string SystemCurrencyString() {
  UErrorCode status = U_ZERO_ERROR;
  UChar code[4] = {};
  ucurr_forLocale(cCurrencyLocale, code, 4, &status);
  if (U_FAILURE(status)) return std::string(cDefaultCurrencyString);
  UBool isChoiceFormat = false;
  int32_t length = 0;
  const UChar* symbol = ucurr_getName(code, cCurrencyLocale, UCURR_SYMBOL_NAME, &isChoiceFormat, &length, &status);
  if (U_FAILURE(status) || symbol == nullptr || length == 0) return std::string(cDefaultCurrencyString);
  return Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(symbol), static_cast<std::size_t>(length)));
}

// The database's settings record, made current; nullptr when the database has no "Gen" table.
TGenTable* GenSettings(const TNuvraDataBase& ADataBase) {
  auto* gen = dynamic_cast<TGenTable*>(ADataBase.Gen());
  if (gen == nullptr || gen->RecordCount() == 0) return nullptr;
  gen->SetCurrentRecordIndex(0);
  return gen;
}

}  // namespace

TWeb* CurrentWeb() { return GCurrentWeb; }

TWeb::TWeb(TCustomWebQueryClass AQueryClass, std::vector<std::string> AArguments)
    : FQueryEnvironmentHook(SetQueryEnvironmentProvider, [this] { return QueryEnvironment(); }),
      FStartDateTime(Now()),
      FIniFile(std::make_unique<TIniFile>(std::string())),
      FQueryClass(std::move(AQueryClass)),
      FArguments(std::move(AArguments)) {
  GCurrentWeb = this;
  RegisterDomainSchema();
  try {
    StartUp();
  } catch (const std::exception& E) {
    FStartError = E.what();
  }
}

// Frees in the reverse order of creation; the log stays open for the rest of the process.
TWeb::~TWeb() {
  FTransactions.reset();
  FTransportBuffer.reset();
  FWebApiKeyHook.reset();
  FDataBase.reset();
  FMakerNoticeHook.reset();
  FUserSession.reset();
  FApplicationSession.reset();
  FDateTimeObject.reset();
  FIniFile.reset();
  if (GCurrentWeb == this) GCurrentWeb = nullptr;
}

TQueryEnvironment TWeb::QueryEnvironment() const {
  TQueryEnvironment environment;
  environment.Account = FAccount;
  environment.TempPath = FTempPath.empty() ? TempFolder() : FTempPath;
  environment.ApiKey = FApiKey;
  environment.BrowserUserType = FBrowserUserType;
  environment.BrowserUserID = FBrowserUserID;
  environment.MachineID = MachineID();
  const auto setting = [this](std::string_view AKey) {
    return FIniFile ? FIniFile->ReadString(cSettingsSection, AKey, "") : std::string();
  };
  environment.InformURL = setting("InformURL");
  environment.ConfirmMasterCode = setting("ConfirmMasterCode");
  environment.OrganizationRegistrationAccount = setting("OrganizationRegistrationAccount");
  environment.NamelessRegistrationAccount = setting("NamelessRegistrationAccount");
  return environment;
}

std::string TWeb::MachineID() const { return FApplicationSession ? FApplicationSession->MachineID() : std::string(); }

void TWeb::StartUp() {
  DecodeCommandLine();
  FIniFile = std::make_unique<TIniFile>(ChangeFileExt(ProgramFileName(), ".ini"));
  if (FIniFile->ReadInteger(cSettingsSection, "Log", 0) != 0) OpenLog();
  SetMakerWebServiceHost(FIniFile->ReadString(cSettingsSection, "MakerWebServiceURL", MakerWebServiceHost()));
  FTempPath = TempFolder();
  WriteLog("TempPath " + FTempPath);
  CheckAccount();
  if (SameAsciiText(FLanguage, "en")) Localization().SetActiveLanguage(cLanguageEnglish);
  FindDataBaseFolder();
  CreateSessionObjects();
  // Followed from before the database lists the folder, so that no file saved after that listing is missed;
  // a single query lists the folder again when it takes its turn to write.
  FTransactions = std::make_unique<TTransactionFilesWatch>(FDataBasePath, FTransportBuffer != nullptr);
  OpenDataBase();
  ApplyGeneralSettings();
  ParseSessionString();
  ResolveBrowserUser();
  if (!FTransportBuffer) {
    WriteLog("WorkMode SingleQuery");
    FWorkMode = TWebWorkMode::wwmSingleQuery;
  }
}

// Every argument is matched against the keys in order, case-sensitively; the first match wins and a later
// argument with the same key overwrites an earlier one. Other arguments are left to the query.
void TWeb::DecodeCommandLine() {
  for (const std::string& argument : FArguments) {
    const auto valueOf = [&argument](std::string_view AKey) {
      return DecodeWebValue(std::string_view(argument).substr(AKey.size()));
    };
    if (argument.starts_with("db=")) {
      FAccount = valueOf("db=");
    } else if (argument.starts_with("apikey=")) {
      FApiKey = valueOf("apikey=");
    } else if (argument.starts_with("lang=")) {
      FLanguage = valueOf("lang=");
    } else if (argument.starts_with("session=")) {
      FBrowserUserSession = valueOf("session=");
    } else if (argument.starts_with("command=")) {
      FCommands = {valueOf("command=")};
    } else if (argument.starts_with("commands=")) {
      FCommands = DelimitedTextToStrings(valueOf("commands="), ',');
    } else if (argument.starts_with("memorymappedfile=")) {
      FMemoryMappedFileName = valueOf("memorymappedfile=");
      FWorkMode = TWebWorkMode::wwmStanding;
      FTransportBuffer.reset();
      FTransportBuffer = std::make_unique<TWebMemoryMappedFile>(FMemoryMappedFileName);
    }
  }
}

void TWeb::OpenLog() {
  const TDateTime now = Now();
  const std::string folder = LogFolder(FIniFile->ReadString(cSettingsSection, "LogPath", ""), now, FAccount);
  ForceDirectories(folder);
  TLog::CreateMajor(folder + LogFileName(now, FCommands), cLogMaxSize, 0);
  WriteLog(cProductTitle);
  for (std::size_t i = 0; i < FArguments.size(); ++i)
    WriteLog("ParamStr[" + std::to_string(i + 1) + "] " + MaskSecretParam(FArguments[i]));
}

void TWeb::CheckAccount() const {
  if (FAccount.empty()) RaiseLocalizedText(cNoDataBaseID);
  for (char ch : FAccount)
    if (!IsValidAccountChar(ch)) throw Exception("Invalid database identifier");
}

// The account's folder under "DataBasePath" (relative to the program's folder unless absolute; the
// program's folder itself when the setting is empty).
void TWeb::FindDataBaseFolder() {
  std::string folder = IncludeTrailingPathDelimiter(FIniFile->ReadString(cSettingsSection, "DataBasePath", ""));
  folder = IncludeTrailingPathDelimiter(folder + FAccount);
  if (IsRelativePath(folder)) folder = NormalizePath(ProgramFolder() + folder);
  FDataBasePath = folder;
  WriteLog("Path " + FDataBasePath);
  if (!DirectoryExists(FDataBasePath)) RaiseLocalizedText(cNoDataBaseFolder);
}

void TWeb::CreateSessionObjects() {
  FDateTimeObject = std::make_unique<TDateTimeObject>();
  FApplicationSession = std::make_unique<TApplicationSession>();
  FApplicationSession->SetMachineID("WEB");
  FUserSession = std::make_unique<TUserSession>();
}

// The account's folder itself holds the table and transaction files; the worker keeps no backup copies of
// data files or transactions. The database's notices to the maker (read while it opens, too) go to the
// InformURL endpoint.
void TWeb::OpenDataBase() {
  FMakerNoticeHook.emplace(SetMakerNoticeSender,
                           [](std::string_view ASource, std::string_view AText) { SendInform(ASource, AText); });
  FDataBase = std::make_unique<TNuvraDataBase>(FDataBasePath);
  FDataBase->SetAccount(FAccount);
  FDataBase->SetBackupDataFiles(false);
  FDataBase->SetBackupTransactions(false);
  FDataBase->EnableWriteLock(WriteLockWait());
}

// "WriteLockWaitSeconds" of the settings, whole or decimal ("0.5"); 10 seconds when missing or unreadable.
std::chrono::microseconds TWeb::WriteLockWait() const {
  const std::string text = Trim(FIniFile->ReadString(cSettingsSection, "WriteLockWaitSeconds", ""));
  double seconds = cDefaultWriteLockWaitSeconds;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(seconds >= 0 && seconds <= 3600))
    seconds = cDefaultWriteLockWaitSeconds;
  return std::chrono::microseconds(static_cast<std::int64_t>(seconds * 1e6));
}

bool TWeb::BeginWriteTurn() {
  TAccountWriteLock* lock = FDataBase ? FDataBase->WriteLock() : nullptr;
  if (lock == nullptr || !lock->Acquire()) return false;
  const TScopeFailure release([lock] { lock->Release(); });
  if (!FTransactions->CheckLocalFilesChanged(*this))
    throw EOSError(0, "Cannot list the account's transaction files in " + FDataBasePath);
  return true;
}

void TWeb::EndWriteTurn() {
  if (TAccountWriteLock* lock = FDataBase ? FDataBase->WriteLock() : nullptr) lock->Release();
}

// Enabled modules from general value "1007", the currency text and the public API key of the "Gen" record.
void TWeb::ApplyGeneralSettings() {
  FDataBase->SetEnabledModulesFromGeneralValues();
  const TGenTable* gen = GenSettings(*FDataBase);
  const bool custom = gen != nullptr && gen->UseCustomCurrencyString()->Value();
  FApplicationSession->SetCurrencyString(custom ? gen->CustomCurrencyString()->Value() : SystemCurrencyString());
  if (!FWebApiKeyHook)
    FWebApiKeyHook.emplace(SetWebApiKeyProvider, [dataBase = FDataBase.get()] {
      const TGenTable* settings = GenSettings(*dataBase);
      return settings != nullptr ? settings->WebApiKey()->Value() : std::string();
    });
}

// "<account>-<type><id>-<login>": positions count UTF-16 code units. A string of another account is
// dropped; one too short for its positions, or without the "-" after the identifier, leaves a web user.
void TWeb::ParseSessionString() {
  if (FBrowserUserSession.empty()) return;
  WriteLog("session " + FBrowserUserSession);
  if (!FBrowserUserSession.starts_with(FAccount + "-")) {
    FBrowserUserSession.clear();
    WriteWarning("Invalid session");
  } else {
    const std::u16string session = Utf8ToUtf16(FBrowserUserSession);
    const std::size_t typePos = Utf16Length(FAccount) + 1;
    const std::size_t loginDash = typePos < session.size() ? session.find(u'-', typePos) : std::u16string::npos;
    if (loginDash != std::u16string::npos) {
      FBrowserUserType = Utf16ToUtf8(session.substr(typePos, 1));
      FBrowserUserID = Utf16ToUtf8(session.substr(typePos + 1, loginDash > typePos ? loginDash - typePos - 1 : 0));
      FBrowserUserLogin = Utf16ToUtf8(session.substr(loginDash + 1));
    }
  }
  WriteLog("BrowserUserType " + FBrowserUserType);
  WriteLog("BrowserUserID " + FBrowserUserID);
  WriteLog("BrowserUserLogin " + FBrowserUserLogin);
}

// An employee ("E") or partner ("P") session takes the rights of its users record, and has none at all when
// that record is missing; every other session is a web user's. Then every table of the database takes its
// rights from the session.
void TWeb::ResolveBrowserUser() {
  InitSessionOfBrowserUser(*FUserSession, FBrowserUserType, FBrowserUserID);
  FDataBase->UserDefined();
}

void TWeb::Execute(std::ostream& AOutput) {
  WriteLog("Web.Execute.Begin");
  if (FTransportBuffer)
    ExecuteQueries();
  else
    ExecuteQueryFromCommandLine(AOutput);
  WriteLog("Web.Execute.End");
}

void TWeb::ExecuteQueryFromCommandLine(std::ostream& AOutput) {
  WriteLog("Web.ExecuteQueryFromCommandLine.Begin");
  std::vector<std::string> result;
  if (!FStartError.empty()) {
    WriteLog("StartError " + FStartError);
    result.push_back(FStartError);
  } else {
    RunCommands(FQueryClass, FArguments, result);
  }
  for (const std::string& line : result) AOutput << line << '\n';
  AOutput.flush();
  WriteLog("Web.ExecuteQueryFromCommandLine.End");
}

}  // namespace nuvra
