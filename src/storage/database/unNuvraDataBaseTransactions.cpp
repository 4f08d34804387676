// TNuvraDataBase: the transaction brackets. Every change of a table lands in the open transaction; the
// outermost EndTransaction saves it as one new transaction file of the data folder.

#include <filesystem>

#include "cuException.h"
#include "cuLog.h"
#include "cuScopeGuard.h"
#include "unApplicationSession.h"
#include "unNuvraDataBase.h"
#include "unNuvraTransaction.h"
#include "unSaveFailure.h"
#include "unTransactionFileName.h"

namespace nuvra {

namespace {

constexpr std::string_view cAppName = "NuvraApartments";
constexpr std::string_view cAppVersion = "8.35";

std::string MachineID() {
  const TApplicationSession* session = ApplicationSession();
  return session != nullptr ? session->MachineID() : std::string();
}

}  // namespace

void TNuvraDataBase::BeginTransaction(TNuvraTransactionPriority APriority) {
  if (FTransactionUpdateCount == 0) {
    WriteLog("DataBase.BeginTransaction");
    FTransaction = TNuvraTransaction::CreateNew(FDataBaseID, cAppName, cAppVersion);
    FTransactionPriority = APriority;
    FTransactionCancelled = false;
  }
  ++FTransactionUpdateCount;
}

void TNuvraDataBase::EndTransaction() {
  if (FTransactionUpdateCount == 0) {
    WriteError("DataBase.EndTransaction without BeginTransaction");
    return;
  }
  if (--FTransactionUpdateCount > 0) return;
  WriteLog("DataBase.EndTransaction");
  // The transaction leaves the database before it is saved, so a failed save does not leave it open.
  const std::unique_ptr<TNuvraTransaction> transaction = std::move(FTransaction);
  const bool cancelled = FTransactionCancelled;
  FTransactionCancelled = false;
  if (cancelled || !transaction->HasActions()) return;
  // The tables hold the changes already: unsaved, they differ from the files.
  const TScopeFailure unsaved([this] { MarkTablesDiffer(); });
  const bool lateLock = TakeWriteLockForUnannouncedSave();
  const TScopeExit releaseLateLock([this, lateLock] {
    if (lateLock) FWriteLock->Release();
  });
  SaveTransaction(*transaction);
  if (FTransactionPriority != TNuvraTransactionPriority::ntpLow) FTransactionsToUploadExists = true;
}

void TNuvraDataBase::CancelTransaction_ReadMe() {
  WriteLog("CancelTransaction");
  if (FTransactionUpdateCount == 0) return;
  if (--FTransactionUpdateCount > 0) {
    // An outer bracket is still open and its tables keep writing into the transaction; it is dropped when
    // that bracket ends.
    FTransactionCancelled = true;
    return;
  }
  FTransaction.reset();
  FTransactionCancelled = false;
  // The tables may now differ from the files: a table that loads next reads the held files again. The held
  // names stay, so that tables loading later and the refresh of a standing worker agree on them.
  FLoadedTransactions.ForgetAll();
}

void TNuvraDataBase::EnableWriteLock(std::chrono::microseconds AWait) {
  FWriteLock = std::make_unique<TAccountWriteLock>(FDataPath, AWait);
}

bool TNuvraDataBase::TransactionFilesChangedOnDisk() {
  std::vector<std::string> current = ListDataFolder();
  std::erase_if(current, [](const std::string& AName) { return !IsTransactionFileName(AName); });
  SortTransactionFileNames(current);
  return current != HeldTransactionFiles();
}

// Every command that changes the account announces it by taking the lock before its refresh; a save without
// it is a change nobody announced, logged as such. Its checks ran on the tables as they were, which is sound
// only while no other process has saved since.
bool TNuvraDataBase::TakeWriteLockForUnannouncedSave() {
  if (!FWriteLock || FWriteLock->Held()) return false;
  WriteError("WriteLock.Unannounced");
  FWriteLock->Acquire();
  const TScopeFailure release([this] { FWriteLock->Release(); });
  if (TransactionFilesChangedOnDisk()) {
    WriteError("WriteLock.TablesOutOfDate");
    RaiseAccountBusy();
  }
  return true;
}

TNuvraTransaction& TNuvraDataBase::CurrentTransaction() {
  if (!FTransaction) throw EInvalidOperation("No open transaction");
  return *FTransaction;
}

void TNuvraDataBase::MarkTablesDiffer() {
  if (!FTablesDiffer) WriteError("TablesDifferFromFiles");
  FTablesDiffer = true;
}

void TNuvraDataBase::SaveTransaction(const TNuvraTransaction& ATransaction) {
  std::string name;
  try {
    name = ATransaction.SaveToFolder(FDataPath, MachineID());
  } catch (const std::exception& E) {
    RaiseSaveFailed(E);
  }
  WriteLog("Save " + name);
  TransactionSaved(name);
  TouchChanger();
  // The change is on disk now: a backup copy that fails is only logged, so that the change is not reported
  // as failed (and then made again).
  if (FBackupTransactions)
    RunOrLog("BackupTransaction ", name, [&] { ATransaction.SaveToFile(NeedBackupsPath() + name); });
}

void TNuvraDataBase::TouchChanger() const {
  const std::filesystem::path changer = FDataPath + "Changer";
  std::error_code error;
  if (!std::filesystem::exists(changer, error)) return;
  std::filesystem::last_write_time(changer, std::filesystem::file_time_type::clock::now(), error);
  if (error) WriteError("Changer: " + error.message());
}

}  // namespace nuvra
