#pragma once
// Applying transaction files to a table: the actions a table's name heads are replayed on its records, in
// file name order, so the table catches up with every change made since its data files were written.

#include <string>
#include <vector>

namespace nuvra {

class TNuvraDataBase;
class TNuvraTable;

// Applies the files ANames of ADataBase's data folder, in list order, to ATable. A file whose name shows
// it does not concern the table is not opened; every file is read once per listing and cached in the
// database's loaded transactions. Reading errors (EReadProtectedFile) and failing posts propagate.
void ApplyTransactionFilesToTable(TNuvraDataBase& ADataBase, TNuvraTable& ATable,
                                  const std::vector<std::string>& ANames);

// The database's applier after a table read its data files: all listed transaction files.
void ApplyListedTransactionFiles(TNuvraDataBase& ADataBase, TNuvraTable& ATable);

}  // namespace nuvra
