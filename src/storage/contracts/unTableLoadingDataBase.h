#pragma once
// TTableLoadingDataBase: what loading a table needs from its database beyond TTableDataBaseLink. The
// database implements both; a table whose database does not implement this one loads its data files only.

#include "cuID.h"
#include "unTableFileHeader.h"

namespace nuvra {

class TNuvraTable;
class TTableLoaders;

// The database as the loader of a table sees it. Filled by the database (transaction files, settings).
class TTableLoadingDataBase {
 public:
  virtual ~TTableLoadingDataBase() = default;

  // Applies the transaction files to ATable after its data files were read.
  virtual void ApplyTransactionFiles(TNuvraTable& ATable) = 0;
  // The database had no identifier and adopts AID, the identifier a table file names.
  virtual void AdoptDataBaseID(const TID& AID) = 0;
  // After a load: the newest application version among the files read, and whether one of them was in a
  // deprecated format.
  virtual void FilesLoaded(TNuvraTable& ATable, TAppVersion ANewestAppVersion, bool ADeprecated) = 0;
  // The loaders of the database's tables (unTableLoaders.h); nullptr when the database keeps none, and each
  // table keeps its own. A database that keeps them forgets a table's loader at TableFreed.
  virtual TTableLoaders* Loaders() { return nullptr; }
};

}  // namespace nuvra
