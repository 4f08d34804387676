/*
 * Implements the scoped brackets: each constructor opens a bracket on the table or on its
 * database, and each destructor closes it. The update and transaction guards record the count of
 * uncaught exceptions at construction. If the count is higher when they close, an exception is
 * unwinding; a throw from the destructor then would end the program, so the close runs through
 * RunOrLog instead.
 */
#include "unNuvraTableGuards.h"

#include "cuScopeGuard.h"

namespace nuvra {

TNuvraTableReadGuard::TNuvraTableReadGuard(TNuvraTable& ATable) : FTable(ATable) { FTable.BeginRead(); }

TNuvraTableReadGuard::~TNuvraTableReadGuard() {
  RunOrLog(FTable.TableName(), ".EndRead", [this] { FTable.EndRead(); });
}

TNuvraTableUpdateGuard::TNuvraTableUpdateGuard(TNuvraTable& ATable, bool ARestorePosition)
    : FTable(ATable), FRestorePosition(ARestorePosition) {
  FTable.BeginUpdate();
}

TNuvraTableUpdateGuard::~TNuvraTableUpdateGuard() noexcept(false) {
  if (std::uncaught_exceptions() > FUncaught)
    RunOrLog(FTable.TableName(), ".EndUpdate", [this] { FTable.EndUpdate(FRestorePosition); });
  else
    FTable.EndUpdate(FRestorePosition);
}

TNuvraTableNotifyLock::~TNuvraTableNotifyLock() {
  RunOrLog(FTable.TableName(), ".UnlockNotifies", [this] { FTable.UnlockNotifies(); });
}

TNuvraTableTransactionGuard::TNuvraTableTransactionGuard(TNuvraTable& ATable)
    : FDataBase(ATable.DataBase() != nullptr && !ATable.IsLoading() ? ATable.DataBase() : nullptr) {
  if (FDataBase != nullptr) FDataBase->BeginTransaction(ATable.TransactionsPriority());
}

TNuvraTableTransactionGuard::~TNuvraTableTransactionGuard() noexcept(false) {
  if (FDataBase == nullptr) return;
  if (std::uncaught_exceptions() > FUncaught)
    RunOrLog("EndTransaction", "", [this] { FDataBase->EndTransaction(); });
  else
    FDataBase->EndTransaction();
}

}  // namespace nuvra
