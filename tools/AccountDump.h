#pragma once
// Opening an existing account folder as the worker does, and printing a table's records as the worker
// loads them (table files plus transaction files) in the record form of account descriptions.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

class TNuvraDataBase;
class TNuvraTable;
class TNuvraTableDescriptors;
class TNuvraTableReference;

// The database over the existing account folder AFolder (tables of ARegistry, the process-wide registry
// when nullptr), with both backup kinds off and the folder's name as its account, as in the worker. A missing folder or
// a failure while the settings tables are read raises Exception naming the folder.
std::unique_ptr<TNuvraDataBase> OpenAccount(const std::string& AFolder, TNuvraTableDescriptors* ARegistry = nullptr);

// The registered table ATableName of ADataBase; Exception "<APlace>: no table \"...\" is registered" otherwise.
TNuvraTable& AccountTable(TNuvraDataBase& ADataBase, const std::string& ATableName, const std::string& APlace);

// A reference to ATable, held while the result lives: the first one loads the table's data files and applies
// the transaction files; a failure raises Exception naming the data file that failed (or the data folder when
// a transaction file failed).
std::unique_ptr<TNuvraTableReference> LoadAccountTable(TNuvraDataBase& ADataBase, TNuvraTable& ATable);

// {"name": table, "records": [{"ID": ..., field: value, ...}, ...]}: every record in table order with its
// stored fields in table order, fields without a value left out. With AFieldNames, the records show those
// fields in that order instead, calculated ones included (as the worker computes them on that folder); an
// unknown name raises Exception naming it.
nlohmann::ordered_json DumpTable(const std::string& AFolder, const std::string& ATableName,
                                 TNuvraTableDescriptors* ARegistry = nullptr,
                                 const std::vector<std::string>& AFieldNames = {});

}  // namespace nuvra
