/*
 * Builds, reads and saves one transaction document. CreateNew stamps a fresh root with the
 * database identifier, app name, app version and a new unique ID, and the WriteAction helpers then
 * append one knot per change. Both loading paths reset first; ReadFile then decodes the file into
 * the document, and TakeRootValues copies the identifiers and app version from the root. A failed
 * read therefore leaves an empty document with cleared facts. Saving encodes the document and
 * writes it only under a name not yet taken.
 */
#include "unNuvraTransaction.h"

#include <cerrno>
#include <charconv>
#include <filesystem>

#include "cuException.h"
#include "cuFileBytes.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "cuSafeFileSave.h"
#include "unApplicationSession.h"
#include "unTransactionFileFormat.h"
#include "unTransactionFileName.h"

namespace nuvra {

namespace {

constexpr std::string_view DocumentName = "Transaction";
// Files above this size are logged when read.
constexpr std::int64_t LargeFileSize = 2097152;

constexpr TLocalizedText ErrorReadText{"Error read %1 (%2 bytes)", "Ошибка чтения %1 (размер файла %2 байт)"};
constexpr TLocalizedText OtherDataBaseText{
    "Error read %1: transaction file belongs to another database. Details: this database %2, transaction "
    "belongs to %3",
    "Ошибка чтения %1: транзакция принадлежит другой базе данных. Подробности: рабочая база данных %2, "
    "транзакция для базы данных %3"};

std::string NameWithoutFolder(const std::string& AFileName) {
  const std::size_t slash = AFileName.find_last_of("/\\");
  return slash == std::string::npos ? AFileName : AFileName.substr(slash + 1);
}

// A whole non-negative decimal number that fits an int.
bool ParseVersionNumber(std::string_view AText, int& AValue) {
  // Rejects a leading sign up front, since from_chars accepts a minus; "-1" and "+1" both fail.
  if (AText.empty() || AText.front() < '0' || AText.front() > '9') return false;
  const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
  // The whole text must be consumed without overflow, so "12x" and "99999999999" both fail.
  return error == std::errc() && end == AText.data() + AText.size();
}

// "a.b" gives a and b, "a" gives a and 0; anything else gives 0.0.
void ParseAppVersion(std::string_view AText, int& AMajor, int& AMinor) {
  const std::size_t dot = AText.find('.');
  int major = 0;
  int minor = 0;
  // Only the first dot splits. "3" gives 3.0 and "3.14" gives 3 and 14, while "1.2.3" leaves "2.3"
  // as the minor part, which fails and gives 0.0.
  const bool valid = dot == std::string_view::npos ? ParseVersionNumber(AText, major)
                                                   : ParseVersionNumber(AText.substr(0, dot), major) &&
                                                         ParseVersionNumber(AText.substr(dot + 1), minor);
  // Both parts are zeroed together when either is invalid, so "2.x" does not keep the 2.
  AMajor = valid ? major : 0;
  AMinor = valid ? minor : 0;
}

bool SilentMode() {
  const TApplicationSession* session = ApplicationSession();
  // Without a session the mode counts as not silent, so read errors are raised.
  return session != nullptr && session->Silent();
}

}  // namespace

TNuvraTransaction::TNuvraTransaction() : FData(std::make_unique<TKnot>(DocumentName)) { FData->SetDynamicChildren(); }

std::unique_ptr<TNuvraTransaction> TNuvraTransaction::CreateNew(std::string_view ADataBaseID, std::string_view AAppName,
                                                                std::string_view AAppVersion) {
  auto transaction = std::make_unique<TNuvraTransaction>();
  transaction->FDataBaseID = ADataBaseID;
  transaction->FTransactionID = GenerateUniqueID();
  TKnot& root = transaction->Data();
  if (!ADataBaseID.empty()) root.WriteStr("DataBaseID", ADataBaseID);
  if (!AAppName.empty()) root.WriteStr("AppName", AAppName);
  if (!AAppVersion.empty()) root.WriteStr("AppVersion", AAppVersion);
  // The ID is written unconditionally, unlike the optional values above.
  root.WriteStr("ID", transaction->FTransactionID);
  return transaction;
}

TKnot* TNuvraTransaction::WriteAction(std::string_view ATable, std::string_view AAction, const TID& AID) {
  std::string name(ATable);
  name += '.';
  name += AAction;
  // Each call adds its own knot, so two edits of one record give two "Table.Edit" actions in call
  // order.
  TKnot* action = FData->AddKnot(name);
  action->WriteStr("ID", AID);
  return action;
}

TKnot* TNuvraTransaction::WriteActionAdd(std::string_view ATable, const TID& AID) {
  return WriteAction(ATable, "Add", AID);
}

TKnot* TNuvraTransaction::WriteActionEdit(std::string_view ATable, const TID& AID) {
  return WriteAction(ATable, "Edit", AID);
}

TKnot* TNuvraTransaction::WriteActionDelete(std::string_view ATable, const TID& AID) {
  return WriteAction(ATable, "Delete", AID);
}

void TNuvraTransaction::AddTableCharNameUsed(std::string_view ACharName) {
  if (!CharNamesContain(FCharNames, ACharName)) FCharNames += ACharName;
}

void TNuvraTransaction::Reset() {
  // Replacing the document frees every knot that WriteAction returned before.
  FData = std::make_unique<TKnot>(DocumentName);
  FData->SetDynamicChildren();
  FCharNames.clear();
  FCreatedInAppVersionMajor = 0;
  FCreatedInAppVersionMinor = 0;
  FDataBaseID.clear();
  FTransactionID.clear();
}

void TNuvraTransaction::ReadFile(const std::string& AFileName) {
  std::int64_t size = -1;
  try {
    // Reads one byte past the limit, so a file exactly at the limit passes, and a longer one is
    // detected without being read whole.
    const std::string bytes = ReadFileBytes(AFileName, cMaxTransactionTextSize + 1);
    size = static_cast<std::int64_t>(bytes.size());
    if (bytes.size() > cMaxTransactionTextSize) {
      std::error_code ignored;
      // The real size is fetched only for the message. If that fails, file_size returns the
      // all-ones value, which becomes -1 here.
      size = static_cast<std::int64_t>(std::filesystem::file_size(AFileName, ignored));
      throw EStreamError("File exceeds " + std::to_string(cMaxTransactionTextSize) + " bytes");
    }
    if (size > LargeFileSize) WriteLog("LargeFile " + AFileName + " " + std::to_string(size));
    DecodeTransactionFile(bytes, *FData);
  } catch (const std::exception& E) {
    // Any failure, including a partial decode, resets the transaction, so no half-read actions
    // remain.
    Reset();
    const std::string name = NameWithoutFolder(AFileName);
    // A file of log actions only is not worth failing for.
    if (name.find("{}") != std::string::npos) return;
    // size is -1 when nothing could be read; otherwise it holds the bytes read or the file's real
    // size.
    const std::string message = FormatLocalizedText(ErrorReadText, {name, std::to_string(size)}) + ":\r\n" + E.what();
    // In silent mode the error is only logged, and the load goes on with an empty transaction.
    if (!SilentMode()) throw EReadProtectedFile(message);
    WriteError(message);
  }
}

void TNuvraTransaction::TakeRootValues() {
  FData->SetDynamicChildren();
  FDataBaseID = FData->ReadStr("DataBaseID");
  FTransactionID = FData->ReadStr("ID");
  ParseAppVersion(FData->ReadStr("AppVersion"), FCreatedInAppVersionMajor, FCreatedInAppVersionMinor);
}

void TNuvraTransaction::LoadFromFile(const std::string& AFileName) {
  Reset();
  ReadFile(AFileName);
  // Also runs after an ignored or silent read failure, and then takes its values from the reset
  // document.
  TakeRootValues();
}

void TNuvraTransaction::LoadFromFile(const std::string& AFileName, const TID& ADataBaseID) {
  LoadFromFile(AFileName);
  // An unknown identifier on either side is accepted; only two known and different identifiers are
  // refused. A file without "DataBaseID", for example, loads into any database.
  if (FDataBaseID.empty() || ADataBaseID.empty() || FDataBaseID == ADataBaseID) return;
  // Copied before Reset clears FDataBaseID, so the message can still name the file's database.
  const TID fileDataBaseID = FDataBaseID;
  Reset();
  throw EReadProtectedFile(
      FormatLocalizedText(OtherDataBaseText, {NameWithoutFolder(AFileName), ADataBaseID, fileDataBaseID}));
}

void TNuvraTransaction::SaveToFile(const std::string& AFileName) const {
  // SaveFileIfAbsent returns false when the name is taken; errno is set to EEXIST before
  // RaiseLastOSError is called.
  if (SaveFileIfAbsent(AFileName, EncodeTransactionFile(*FData), cTransactionFileMode)) return;
  errno = EEXIST;
  RaiseLastOSError("Cannot save " + AFileName);
}

std::string TNuvraTransaction::SaveToFolder(const std::string& AFolder, std::string_view AMachineID) const {
  // The name is built in a lambda so each retry takes a new NowUTC, and the name built after the
  // 110 ms wait differs from the taken one.
  return SaveNewFile(
      AFolder, EncodeTransactionFile(*FData), cTransactionFileMode,
      [&] { return TransactionFileName(NowUTC(), FCharNames, AMachineID); }, cTransactionNameRetryDelay);
}

}  // namespace nuvra
