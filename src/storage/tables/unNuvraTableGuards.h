#pragma once
// Scoped brackets of a data table: a read, an update, a transaction of the table's database, a notification
// lock, a loading mark, a quiet visit of other records, a logging lock, references, the binary reading of a table
// file's records. Each ends its bracket when it goes out of scope, on every path, exceptions included.

#include <exception>
#include <initializer_list>
#include <memory>
#include <vector>

#include "unNuvraTable.h"

namespace nuvra {

// BeginRead now, EndRead at the end of the scope. Ownership: uses the table, which outlives the guard.
class TNuvraTableReadGuard {
 public:
  explicit TNuvraTableReadGuard(TNuvraTable& ATable);
  ~TNuvraTableReadGuard();
  TNuvraTableReadGuard(const TNuvraTableReadGuard&) = delete;
  TNuvraTableReadGuard& operator=(const TNuvraTableReadGuard&) = delete;

 private:
  TNuvraTable& FTable;
};

// BeginUpdate now, EndUpdate(ARestorePosition) at the end of the scope. A failure of EndUpdate (the save of
// the transaction it ends, say) propagates on a normal end; while an exception leaves the scope it is logged.
class TNuvraTableUpdateGuard {
 public:
  TNuvraTableUpdateGuard(TNuvraTable& ATable, bool ARestorePosition);
  ~TNuvraTableUpdateGuard() noexcept(false);
  TNuvraTableUpdateGuard(const TNuvraTableUpdateGuard&) = delete;
  TNuvraTableUpdateGuard& operator=(const TNuvraTableUpdateGuard&) = delete;

 private:
  TNuvraTable& FTable;
  bool FRestorePosition;
  int FUncaught = std::uncaught_exceptions();
};

// The database's BeginTransaction now and EndTransaction at the end of the scope; nothing for a table
// that writes no transactions (independent or loading). A failed save propagates on a normal end, so that
// a change that did not reach the disk is never taken for made; while an exception leaves the scope it is
// logged.
class TNuvraTableTransactionGuard {
 public:
  explicit TNuvraTableTransactionGuard(TNuvraTable& ATable);
  ~TNuvraTableTransactionGuard() noexcept(false);
  TNuvraTableTransactionGuard(const TNuvraTableTransactionGuard&) = delete;
  TNuvraTableTransactionGuard& operator=(const TNuvraTableTransactionGuard&) = delete;
  // The open transaction, or nullptr when the guard opened none.
  TTableDataBaseLink* DataBase() const { return FDataBase; }

 private:
  TTableDataBaseLink* FDataBase;
  int FUncaught = std::uncaught_exceptions();
};

// Notifications held for the scope; at its end the pending changes are sent.
class TNuvraTableNotifyLock {
 public:
  explicit TNuvraTableNotifyLock(TNuvraTable& ATable) : FTable(ATable) { FTable.LockNotifies(); }
  ~TNuvraTableNotifyLock();
  TNuvraTableNotifyLock(const TNuvraTableNotifyLock&) = delete;
  TNuvraTableNotifyLock& operator=(const TNuvraTableNotifyLock&) = delete;

 private:
  TNuvraTable& FTable;
};

// The table marked as reading its files for the scope: values set meanwhile are taken as read, without
// defaults, transactions or log.
class TNuvraTableLoadingMark {
 public:
  explicit TNuvraTableLoadingMark(TNuvraTable& ATable) : FTable(ATable) { FTable.BeginLoading(); }
  ~TNuvraTableLoadingMark() { FTable.EndLoading(); }
  TNuvraTableLoadingMark(const TNuvraTableLoadingMark&) = delete;
  TNuvraTableLoadingMark& operator=(const TNuvraTableLoadingMark&) = delete;

 private:
  TNuvraTable& FTable;
};

// The table's user-action log held for the scope.
class TNuvraTableLoggingLock {
 public:
  explicit TNuvraTableLoggingLock(TNuvraTable& ATable) : FTable(ATable) { FTable.LockLogging(); }
  ~TNuvraTableLoggingLock() { FTable.UnlockLogging(); }
  TNuvraTableLoggingLock(const TNuvraTableLoggingLock&) = delete;
  TNuvraTableLoggingLock& operator=(const TNuvraTableLoggingLock&) = delete;

 private:
  TNuvraTable& FTable;
};

// A reference held for the scope.
class TNuvraTableReference {
 public:
  explicit TNuvraTableReference(TNuvraTable& ATable) : FTable(ATable) { FTable.IncRefCount(); }
  ~TNuvraTableReference() { FTable.DecRefCount(); }
  TNuvraTableReference(const TNuvraTableReference&) = delete;
  TNuvraTableReference& operator=(const TNuvraTableReference&) = delete;

 private:
  TNuvraTable& FTable;
};

// References held for the scope to each of several tables (a null one is skipped), so that each is loaded:
// the tables whose names a command's lookups show, for instance.
class TNuvraTableReferences {
 public:
  explicit TNuvraTableReferences(std::initializer_list<TNuvraTable*> ATables) {
    for (TNuvraTable* table : ATables)
      if (table != nullptr) FReferences.push_back(std::make_unique<TNuvraTableReference>(*table));
  }

 private:
  std::vector<std::unique_ptr<TNuvraTableReference>> FReferences;
};

}  // namespace nuvra
