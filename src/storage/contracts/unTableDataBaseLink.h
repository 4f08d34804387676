#pragma once
// TTableDataBaseLink: what a data table needs from the database it belongs to — transactions, the user-action
// log, the data folder, the database identifier, the enabled modules, loading on first use and the making of
// marks tables. The database implements it; a table without a database (an independent table) has none.

#include <cstdint>
#include <string>
#include <string_view>

#include "cuID.h"
#include "unModuleDepending.h"

namespace nuvra {

class TMarksTableFactory;
class TNuvraTable;
class TNuvraTransaction;

// The priority a table passes to the database's BeginTransaction.
enum class TNuvraTransactionPriority : std::uint8_t { ntpNormal, ntpLow };

// The action codes a table writes into the user-action log.
inline constexpr int cUserActionAdd = 2;
inline constexpr int cUserActionEdit = 5;
inline constexpr int cUserActionDelete = 8;

// The database as its tables see it. Ownership: the database owns its tables and outlives them; a table only
// keeps a pointer to its link.
class TTableDataBaseLink {
 public:
  virtual ~TTableDataBaseLink() = default;

  // Transactions nest: only the outermost BeginTransaction opens one (with its priority) and only the
  // matching outermost EndTransaction saves it.
  virtual void BeginTransaction(TNuvraTransactionPriority APriority) = 0;
  virtual void EndTransaction() = 0;
  // The open transaction, valid between BeginTransaction and the matching EndTransaction. Tables write their
  // actions into it and record their char names there.
  virtual TNuvraTransaction& CurrentTransaction() = 0;

  // Passes a user action of ATable to the user-action log (nothing while the database holds a logging lock).
  virtual void LogUserAction(int AAction, const TNuvraTable& ATable, const TID& AChangedRecord,
                             std::string_view ADetails) = 0;
  // Whether the database holds a logging lock (then tables do not even build the details texts).
  virtual bool LoggingLocked() const = 0;

  // Reads what the table's load options want and is not loaded yet (data files and transactions); called at
  // the table's first reference. A failure propagates to the reference taker.
  virtual void EnsureLoaded(TNuvraTable& ATable) = 0;
  // A table's data changed: the database's version advances.
  virtual void DataChanged(TNuvraTable& ATable) = 0;

  virtual std::string DataFolder() const = 0;
  virtual TID DataBaseID() const = 0;
  virtual TModuleCodes EnabledModules() const = 0;
  // The caption of the database's table of that name; empty when there is no such table.
  virtual std::string CaptionOfTable(std::string_view ATableName) const = 0;
  // The factory that gives the database's marked tables their marks tables (unMarksTableFactory.h); nullptr
  // when the database makes none, and each marked table makes in-memory marks of its own.
  virtual TMarksTableFactory* MarksTables() { return nullptr; }
  // ATable is being freed and its fields are gone: the database lets go of what it keeps for the table.
  virtual void TableFreed(TNuvraTable& /*ATable*/) {}
};

}  // namespace nuvra
