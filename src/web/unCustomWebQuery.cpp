/*
 * Runs one query from its parameter list to the answer lines. Execute catches any failure and puts
 * the status line in front. RunCommand checks the parameters and access, takes the worker's write
 * turn when the subclass says the command writes, and serves or stores a cached result around the
 * subclass's ExecuteCommand. The constructor expands the parameters once, and every lookup helper
 * reads that same copy.
 */
#include "unCustomWebQuery.h"

#include <charconv>

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include "cuException.h"
#include "cuKnot.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "cuLogSecrets.h"
#include "cuText.h"
#include "unErrorReport.h"
#include "unNuvraTable.h"
#include "unQueryEnvironment.h"
#include "unResultCache.h"
#include "unWeb.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

// Raised for any command name the executor does not answer, an empty one included.
constexpr TLocalizedText CUnknownCommand = {"The command in the request is not specified or is not set correctly",
                                            "Команда в запросе не задана или задана некорректно"};
constexpr TLocalizedText cNulInParams = {"A parameter of the query holds a NUL character",
                                         "Параметр запроса содержит символ с кодом 0"};

// The whole text as a 64-bit integer, or 0 when it is not one; AOk tells which.
std::int64_t TextToInt64(std::string_view AText, bool& AOk) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
  // Fails on an empty text, on a partial parse such as "12a" and on a value outside 64 bits; each
  // of these gives 0 with AOk false.
  AOk = error == std::errc() && end == AText.data() + AText.size() && !AText.empty();
  return AOk ? value : 0;
}

int TextToIntDef0(std::string_view AText) {
  bool ok = false;
  const std::int64_t value = TextToInt64(AText, ok);
  // A failed parse already gives 0, so the flag is not needed; a number outside 32 bits, such as
  // "3000000000", also becomes 0 rather than wrapping.
  return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int>(value) : 0;
}

// Equal texts, compared in a time that does not depend on where they differ (nor on their lengths).
bool SameSecret(std::string_view A, std::string_view B) {
  unsigned char digestA[SHA256_DIGEST_LENGTH];
  unsigned char digestB[SHA256_DIGEST_LENGTH];
  // Hashing both texts first makes the compare always run over the same fixed number of digest
  // bytes, whatever the lengths; the length check comes only after the digest compare.
  SHA256(reinterpret_cast<const unsigned char*>(A.data()), A.size(), digestA);
  SHA256(reinterpret_cast<const unsigned char*>(B.data()), B.size(), digestB);
  return CRYPTO_memcmp(digestA, digestB, SHA256_DIGEST_LENGTH) == 0 && A.size() == B.size();
}

void LogParams(const std::vector<std::string>& AParams) {
  if (TLog::MajorLog() == nullptr) return;
  WriteLog("Params:");
  for (const std::string& param : AParams) WriteLog(MaskSecretParam(param));
  WriteLog("------------");
}

// The running worker's turn to change its account, held for a command's whole run: from the refresh before
// its checks through its saved transaction files. None without a worker (executors in unit tests).
class TCommandWriteTurn {
 public:
  // Only a writing command looks up the current worker; with none, the turn is skipped and the
  // command runs without it.
  explicit TCommandWriteTurn(bool AWrites) : FWeb(AWrites ? CurrentWeb() : nullptr) {
    // FTook records whether BeginWriteTurn granted the turn, so the destructor ends only a turn
    // that was actually begun.
    FTook = FWeb != nullptr && FWeb->BeginWriteTurn();
  }
  ~TCommandWriteTurn() {
    if (FTook) FWeb->EndWriteTurn();
  }
  TCommandWriteTurn(const TCommandWriteTurn&) = delete;
  TCommandWriteTurn& operator=(const TCommandWriteTurn&) = delete;

 private:
  TWeb* FWeb;
  bool FTook = false;
};

// The result-cache file of ACommand, or empty when the command's result is not cached.
std::string CacheFileFor(const std::string& ACommand, const TCommandCache& ACache) {
  if (ACache.FileName.empty()) return {};
  const TQueryEnvironment environment = CurrentQueryEnvironment();
  // The temp folder, the account and the command go into the path along with the key.
  return ResultCacheFileName(environment.TempPath, environment.Account, ACommand, ACache.FileName);
}

}  // namespace

std::string ErrorStatusLine(const std::exception& E) {
  // The message is trimmed on the right before breaks are replaced; a CR LF pair yields one blank
  // and a lone CR or LF one blank each, so "a\r\nb" gives "a b".
  const std::string message = TrimRight(E.what());
  std::string result;
  result.reserve(message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '\r' && i + 1 < message.size() && message[i + 1] == '\n') continue;  // CR LF: one blank
    result += message[i] == '\r' || message[i] == '\n' ? ' ' : message[i];
  }
  return result;
}

std::string FailureStatusLine(const std::exception& E) {
  const std::string status = ErrorStatusLine(E);
  // Every failure is logged; only the kinds IsSevereException names are also sent as a report,
  // prefixed by the exception's class name.
  WriteError(E);
  if (IsSevereException(E)) SendErrorReport(ExceptionClassName(E) + ": " + status);
  return status;
}

TCustomWebQuery::TCustomWebQuery(const std::vector<std::string>& ACommandLineParams)
    : FCommandLineParams(ExpandWebParams(ACommandLineParams)) {
  // Logged after expansion, so a list read from a parameters file also shows in the log, masked.
  LogParams(FCommandLineParams);
}

TCustomWebQuery::~TCustomWebQuery() = default;

void TCustomWebQuery::Execute(std::vector<std::string>& AResult) {
  WriteLog("Query.Execute.Begin");
  std::string status = "OK";
  try {
    RunCommand(AResult);
  } catch (const std::exception& E) {
    status = FailureStatusLine(E);
  } catch (...) {
    // A thrown value that is not a std::exception still yields a status line, so the answer always
    // starts with one.
    status = "Unknown exception";
    WriteError(status);
  }
  WriteLog("Result " + status);
  // Logged before the status is inserted, so a line's index in the log is one less than its place
  // in the answer.
  for (std::size_t i = 0; i < AResult.size(); ++i) WriteLogFmt("Info[%d] %s", static_cast<int>(i), AResult[i]);
  // The status goes in front of whatever lines the command left, so a failed command's partial
  // lines stay after its error status.
  AResult.insert(AResult.begin(), status);
  WriteLog("Query.Execute.End");
}

void TCustomWebQuery::RunCommand(std::vector<std::string>& AResult) {
  // Texts end at a NUL in places (error messages, the system's calls), which would cut an answer short.
  for (const std::string& param : FCommandLineParams)
    if (param.find('\0') != std::string::npos) RaiseLocalizedText(cNulInParams);
  const std::string command = ParamByName("command");
  FCallerVersion = TextToIntDef0(ParamByName("version"));
  WriteLog("command " + command);
  // Access is checked before the write turn is taken, so a refused query does not wait on the
  // account's write lock.
  CheckAccess(command);
  // The turn lives until RunCommand returns, covering the cache lookup, the command and the cache
  // save, a cache hit included.
  const TCommandWriteTurn writeTurn(CommandWrites(command));
  if (IsCacheCleaningDue()) CleanCachedFiles(CurrentQueryEnvironment().TempPath);

  TCommandCache cache;
  // A true "nocache" leaves the cache key empty, which turns off both reading and saving the
  // result.
  if (!WebStrToBool(ParamByName("nocache"))) GetCommandCache(command, cache);
  const std::string cacheFile = CacheFileFor(command, cache);
  // A fresh cached result ends the run here, and ExecuteCommand does not run at all.
  if (!cacheFile.empty() && LoadFreshResultCache(cacheFile, cache.Seconds, AResult)) return;

  TKnot knot("Result");
  knot.SetTreeStyle({TKnotStyle::nsNoIndents, TKnotStyle::nsNoReturns});
  WriteLog("ExecuteCommand.Begin");
  ExecuteCommand(command, knot, AResult);
  WriteLog("ExecuteCommand.End");
  // The knot becomes the single result line only when the command added no lines itself; otherwise
  // its knot is dropped.
  if (AResult.empty() && !knot.IsEmpty()) AResult.push_back(knot.AsText());
  if (!cacheFile.empty()) SaveResultCache(cacheFile, AResult);
}

bool TCustomWebQuery::FindParamByName(std::string_view AName) const {
  std::string ignored;
  return FindParamByName(AName, ignored);
}

bool TCustomWebQuery::FindParamByName(std::string_view AName, std::string& AValue) const {
  return FindWebParam(FCommandLineParams, AName, AValue);
}

std::string TCustomWebQuery::ParamByName(std::string_view AName) const {
  std::string value;
  FindParamByName(AName, value);
  return value;
}

void TCustomWebQuery::ExtractCommandLineDynValues(std::string_view APrefix, TIDs& AItems,
                                                  std::vector<std::string>& AValues) const {
  ExtractWebDynValues(FCommandLineParams, APrefix, AItems, AValues);
}

void TCustomWebQuery::ExtractCommandLineDynValues(std::string_view APrefix, TIDs& AItems,
                                                  std::vector<std::int64_t>& AValues) const {
  std::vector<std::string> texts;
  ExtractWebDynValues(FCommandLineParams, APrefix, AItems, texts);
  AValues.clear();
  bool ok = false;
  // The flag is ignored, so a text that is not a whole integer, such as "1.5" or empty, enters as
  // 0, and AValues keeps one number for each extracted text.
  for (const std::string& text : texts) AValues.push_back(TextToInt64(text, ok));
}

void TCustomWebQuery::CheckLoggedIn(bool AAllowEmployee, bool AAllowPartner, bool AAllowClient) const {
  WriteLog("CheckLoggedIn");
  const std::string userType = CurrentQueryEnvironment().BrowserUserType;
  // A type other than "E", "P" or "C", an empty one included, is never admitted, even with every
  // flag set.
  const bool admitted =
      (userType == "E" && AAllowEmployee) || (userType == "P" && AAllowPartner) || (userType == "C" && AAllowClient);
  if (!admitted) throw Exception("INVALIDSESSION");
}

namespace {
void RaiseUnlessActive(std::string_view ATableName, bool AActive) {
  if (!AActive)
    throw Exception("Таблица \"" + std::string(ATableName) +
                    "\" не является активной. Вероятно отключены требуемые для таблицы модули");
}
}  // namespace

void TCustomWebQuery::CheckTableActive(const IActivatableTable& ATable) {
  RaiseUnlessActive(ATable.TableName(), ATable.Active());
}

void TCustomWebQuery::CheckTableActive(const TNuvraTable& ATable) {
  RaiseUnlessActive(ATable.TableName(), ATable.Active());
}

TAttachedFile TCustomWebQuery::GetAttachedFile(std::string_view AName) const {
  return nuvra::GetAttachedFile(FCommandLineParams, AName);
}

TAttachedFiles TCustomWebQuery::GetAttachedFiles(std::string_view AName) const {
  return nuvra::GetAttachedFiles(FCommandLineParams, AName);
}

bool TCustomWebQuery::HasUploadedFile(std::string_view AName) const {
  return nuvra::HasUploadedFile(FCommandLineParams, AName);
}

std::string TCustomWebQuery::GetUploadedFileOriginalName(std::string_view AName) const {
  return ParamByName(std::string(AName) + "_name");
}

void TCustomWebQuery::MoveUploadedFile(std::string_view AName, const std::string& ADestFileName) const {
  nuvra::MoveUploadedFile(FCommandLineParams, AName, ADestFileName);
}

bool TCustomWebQuery::CarriesAccountApiKey() const {
  const std::string expected = CurrentWebApiKey();
  // With no account key set this is false, whatever key the query brought.
  return !expected.empty() && SameSecret(expected, CurrentQueryEnvironment().ApiKey);
}

void TCustomWebQuery::CheckAccess(const std::string& ACommand) {
  // ACommand is unused here, but an override can check per command; with no account key set, every
  // query passes.
  if (!CurrentWebApiKey().empty() && !CarriesAccountApiKey()) throw Exception("Invalid API-key");
}

void TCustomWebQuery::ExecuteCommand(const std::string& ACommand, TKnot& AKnot, std::vector<std::string>& AResult) {
  // Subclasses reach this for names they do not know, so every unanswered command ends in the same
  // error.
  RaiseLocalizedText(CUnknownCommand);
}

// Leaves ACache as constructed, and its empty FileName turns caching off.
void TCustomWebQuery::GetCommandCache(const std::string& ACommand, TCommandCache& ACache) {}

bool TCustomWebQuery::CommandWrites(const std::string& ACommand) const { return false; }

}  // namespace nuvra
