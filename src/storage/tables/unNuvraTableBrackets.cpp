// TNuvraTable: references and lazy loading, read and update brackets.

#include "cuException.h"
#include "cuLog.h"
#include "cuScopeGuard.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"

namespace nuvra {

// Prefixes the message with ClassName(), which TStandardNuvraTable overrides to give its
// registered class name; the operation text is appended as is, so callers pass it with a leading
// dot.
void TNuvraTable::LogMisuseWithClass(std::string_view AOperation) const {
  WriteError(ClassName() + std::string(AOperation));
}

// --- references -------------------------------------------------------------------------------------------

void TNuvraTable::IncRefCount() {
  ++FRefCount;
  // Only the first reference, the step from 0 to 1, loads the table. Nothing is loaded without a
  // database, or while the table is already loading or saving.
  if (FRefCount != 1 || FDataBase == nullptr || IsLoading() || IsSaving()) return;
  // If EnsureLoaded fails, the guard takes the increment back, so a failed load does not leave the
  // table counted as referenced.
  const TScopeFailure release([this] { --FRefCount; });
  FDataBase->EnsureLoaded(*this);
}

void TNuvraTable::DecRefCount() {
  // Keeps the count from going below zero: a release with no matching reference is only logged.
  if (FRefCount < 1) {
    LogMisuseWithClass(".DecRefCount RefCount");
    return;
  }
  // Dropping to zero resets the calculated values of the lookup fields, so the next reference
  // recalculates them.
  if (--FRefCount == 0) ReferencesReleased();
}

void TNuvraTable::CheckReferenced() {
  // Recovers from use without a reference by taking one itself. That reference is never released
  // here.
  if (FRefCount > 0 || IsLoading() || IsSaving()) return;
  LogMisuseWithClass(".CheckReferenced RefCount");
  IncRefCount();
}

void TNuvraTable::ReferencesReleased() {
  for (TNuvraField* field : FLookupFields) field->ResetAllValuesCalculated();
}

// --- read brackets ----------------------------------------------------------------------------------------

void TNuvraTable::BeginRead() {
  // Nesting reads up to cMaxStackDepth deep is taken as a cycle and thrown before any state
  // changes.
  if (static_cast<int>(FPositionStack.size()) >= cMaxStackDepth) {
    WriteError(FTableName + ".TableReadCycleError");
    throw Exception("Table read cycle error");
  }
  LockNotifies();
  // Changes noted while the reference loads the table are not news to anybody; those pending before stay.
  const TNuvraTableChanges pending = FChanges;
  {
    // If loading throws, the changes and the notify lock are put back, so the caller must not call
    // EndRead.
    const TScopeFailure unlock([&] {
      FChanges = pending;
      UnlockNotifies();
    });
    IncRefCount();
  }
  FChanges = pending;
  // The counters grow only after the reference succeeded, so a throw leaves them as they were.
  ++FReadLockCount;
  FPositionStack.push_back(FCurrentRecordIndex);
}

void TNuvraTable::EndRead() {
  if (FReadLockCount == 0 || FPositionStack.empty()) {
    LogMisuseWithClass(".EndRead ReadLockCount");
    return;
  }
  const int position = FPositionStack.back();
  FPositionStack.pop_back();
  // If the saved index no longer names a record, for example because records were deleted during
  // the read, the table ends with no current record (-1).
  SetCurrentRecordIndex(IsRecordIndex(position) ? position : -1);
  --FReadLockCount;
  // Undoes BeginRead in reverse: first the reference, then the notify lock.
  DecRefCount();
  UnlockNotifies();
}

// --- update brackets --------------------------------------------------------------------------------------

void TNuvraTable::BeginUpdate() {
  // An update inside a read bracket is only logged, not refused.
  if (FReadLockCount > 0) LogMisuseWithClass(".BeginUpdate ReadLockCount");
  if (static_cast<int>(FIDStack.size()) >= cMaxStackDepth) {
    WriteError(FTableName + ".TableUpdateCycleError");
    throw Exception("Table update cycle error");
  }
  const bool transaction = ShouldWriteTransactions();
  // The transaction is opened before the notify lock; the failure guard below closes both if the
  // reference cannot be taken.
  if (transaction) FDataBase->BeginTransaction(FTransactionsPriority);
  LockNotifies();
  {
    const TScopeFailure undo([&] {
      UnlockNotifies(false);
      if (transaction) FDataBase->EndTransaction();
    });
    IncRefCount();
  }
  // The current record's ID is saved rather than its index, so EndUpdate can find the record again
  // after indices shift. The parallel stack records whether this bracket opened a transaction, so
  // EndUpdate ends only those it began.
  FIDStack.push_back(Cur());
  FUpdateTransactions.push_back(transaction);
}

void TNuvraTable::EndUpdate(bool ARestorePosition) {
  if (FReadLockCount > 0) LogMisuseWithClass(".EndUpdate ReadLockCount");
  if (FIDStack.empty()) {
    LogMisuseWithClass(".EndUpdate UpdateLockCount");
    return;
  }
  const TID id = FIDStack.back();
  const bool transaction = FUpdateTransactions.back();
  FIDStack.pop_back();
  FUpdateTransactions.pop_back();
  // The transaction is ended whatever the restoring or the listeners do.
  const TScopeExit endTransaction([&] {
    if (transaction) FDataBase->EndTransaction();
  });
  // When restoring, a missing ID or a record that can no longer be located leaves no current
  // record.
  if (ARestorePosition && (id.empty() || !Locate(id))) SetCurrentRecordIndex(-1);
  // The transaction guard runs after both of these calls, so the transaction ends after the
  // listeners have been told.
  DecRefCount();
  UnlockNotifies();
}

}  // namespace nuvra
