// TNuvraDataBase: the user-action log. A logged action becomes a record of the "Log" table: appended
// through the table when the table is loaded, otherwise written as a transaction action only, so that
// logging never loads the log.

#include "cuLog.h"
#include "cuScopeGuard.h"
#include "unApplicationSession.h"
#include "unLogTable.h"
#include "unNuvraDataBase.h"
#include "unNuvraTableLoading.h"
#include "unNuvraTransaction.h"
#include "unUserSession.h"

namespace nuvra {

void TNuvraDataBase::UnlockLogging() {
  if (FLoggingLockCount > 0) --FLoggingLockCount;
}

void TNuvraDataBase::UnlockLogging(int AAction, const TNuvraTable* ATable, const TID& AChangedRecord,
                                   std::string_view ACustomText) {
  UnlockLogging();
  LogUserAction(AAction, ATable, AChangedRecord, ACustomText);
}

void TNuvraDataBase::LogUserAction(int AAction, const TNuvraTable* ATable, const TID& AChangedRecord,
                                   std::string_view ADetails) {
  if (LoggingLocked()) return;
  WriteLog("LogUserAction " + std::to_string(AAction) + " " + AChangedRecord);
  const TUserSession* session = UserSession();
  if (session == nullptr || !session->LogUserActions() || session->GodMode()) return;
  auto* log = dynamic_cast<TLogTable*>(TableByName(cLogTableName));
  if (log == nullptr) return;
  const TApplicationSession* application = ApplicationSession();
  TUserActionEntry entry;
  entry.Action = AAction;
  if (ATable != nullptr) entry.TableName = ATable->TableName();
  entry.Target = AChangedRecord;
  entry.Details = ADetails;
  entry.OwnerEmployee = session->UserEmployee();
  entry.OwnerPartner = session->UserPartner();
  if (application != nullptr) entry.MachineID = application->MachineID();
  AddUserActionRecord(*log, entry);
}

// A log loaded from its transaction files alone (an account whose log has no data file yet) holds its
// records in memory as much as one read from a data file: the record goes through the table there too, or
// the process's own file, never applied to it again, would leave it one record short.
void TNuvraDataBase::AddUserActionRecord(TLogTable& ALog, const TUserActionEntry& AEntry) {
  if (ALog.Loader().DataFiles().IsAnyLoaded() || ALog.Loader().LoadState().TransactionsLoaded) {
    ALog.AppendUserAction(AEntry);
    return;
  }
  BeginTransaction(ALog.TransactionsPriority());
  const TScopeExit end([this] { EndTransaction(); });
  ALog.WriteUserActionAdd(CurrentTransaction(), AEntry);
}

}  // namespace nuvra
