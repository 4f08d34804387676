/*
 * Wraps paired table operations in scope objects: read, update, notification lock, quiet visit,
 * binary reading and transaction. Each constructor starts its bracket on the table and each
 * destructor ends it, so the end runs on every way out of the scope, including an exception.
 * Destructor ends go through EndInDestructor, which logs a failure instead of letting it escape.
 */
#include "unNuvraTableGuards.h"

#include <exception>

#include "cuLog.h"
#include "unNuvraTableLoading.h"

namespace nuvra {

namespace {
// A bracket's end that fails while the scope is left must not escape a destructor: it is logged.
template <typename TEnd>
void EndInDestructor(const TNuvraTable& ATable, std::string_view AOperation, TEnd AEnd) noexcept {
  // The log entry is the table name followed by the operation suffix: for example, table "T" with
  // ".EndRead" gives "T.EndRead".
  try {
    AEnd();
  } catch (const std::exception& E) {
    WriteError(ATable.TableName() + std::string(AOperation), E);
  } catch (...) {
    WriteError(ATable.TableName() + std::string(AOperation));
  }
}
}  // namespace

TNuvraTableReadGuard::TNuvraTableReadGuard(TNuvraTable& ATable) : FTable(ATable) { FTable.BeginRead(); }

TNuvraTableReadGuard::~TNuvraTableReadGuard() {
  EndInDestructor(FTable, ".EndRead", [this] { FTable.EndRead(); });
}

TNuvraTableUpdateGuard::TNuvraTableUpdateGuard(TNuvraTable& ATable, bool ARestorePosition)
    : FTable(ATable), FRestorePosition(ARestorePosition) {
  FTable.BeginUpdate();
}

TNuvraTableUpdateGuard::~TNuvraTableUpdateGuard() {
  EndInDestructor(FTable, ".EndUpdate", [this] { FTable.EndUpdate(FRestorePosition); });
}

TNuvraTableNotifyLock::~TNuvraTableNotifyLock() {
  EndInDestructor(FTable, ".UnlockNotifies", [this] { FTable.UnlockNotifies(); });
}

TNuvraTableQuietVisit::TNuvraTableQuietVisit(TNuvraTable& ATable)
    : FTable(ATable), FSavedIndex(ATable.CurrentRecordIndex()) {
  FTable.LockNotifies();
}

TNuvraTableQuietVisit::~TNuvraTableQuietVisit() {
  EndInDestructor(FTable, ".QuietVisit", [this] {
    // The saved record position is restored before the unlock, so the move back happens while
    // notifications are still locked.
    FTable.SetCurrentRecordIndex(FSavedIndex);
    FTable.UnlockNotifies(false);
  });
}

TNuvraTableBinaryReading::TNuvraTableBinaryReading(TNuvraTable& ATable, int ACount) : FTable(ATable) {
  FTable.Loader().BeginRecordsBinaryReading(ACount);
}

TNuvraTableBinaryReading::~TNuvraTableBinaryReading() {
  EndInDestructor(FTable, ".EndRecordsBinaryReading", [this] { FTable.Loader().EndRecordsBinaryReading(); });
}

// No transaction is opened for a table without a database or for one that is loading. FDataBase
// then stays null and the destructor does nothing.
TNuvraTableTransactionGuard::TNuvraTableTransactionGuard(TNuvraTable& ATable)
    : FDataBase(ATable.DataBase() != nullptr && !ATable.IsLoading() ? ATable.DataBase() : nullptr) {
  if (FDataBase != nullptr) FDataBase->BeginTransaction(ATable.TransactionsPriority());
}

TNuvraTableTransactionGuard::~TNuvraTableTransactionGuard() {
  if (FDataBase == nullptr) return;
  // EndTransaction runs only when the constructor began a transaction, and an error it raises is
  // logged rather than thrown from the destructor.
  try {
    FDataBase->EndTransaction();
  } catch (const std::exception& E) {
    WriteError("EndTransaction", E);
  }
}

}  // namespace nuvra
