#pragma once
// Appends one transaction file to an account: the described actions are made through the worker's own
// tables, so the file holds what the worker itself would write, and it is saved by the crash-safe saver.

#include <nlohmann/json.hpp>

#include <string>

namespace nuvra {

class TNuvraTableDescriptors;

// ATransaction: {"actions": [{"action": "Add" | "Edit" | "Delete", "table": name, "record": {"ID": ...,
// field: value, ...}}, ...]}. "Add" takes a new identifier (a new one is made when "ID" is missing); "Edit"
// and "Delete" need an existing record; an "Edit" field named field + ".Difference" adds to the value of an
// integer, float or currency field. All actions land in one transaction file of AFolder, whose name is
// returned (empty when no action changed anything). A fault raises Exception naming its place
// ("actions[1].record.Price: not a currency value \"x\""), and then no file is written.
std::string AppendTransaction(const std::string& AFolder, const nlohmann::json& ATransaction,
                              TNuvraTableDescriptors* ARegistry = nullptr);

}  // namespace nuvra
