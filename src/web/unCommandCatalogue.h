#pragma once
// The catalogue of every command the worker answers, read from the executors' own command tables.

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "unCustomWebPublicQuery.h"

namespace nuvra {

// One command of the catalogue: a view of a row of a command table (the tables outlive it).
struct TCatalogueCommand {
  std::string_view Name;
  // The table whose row answers the name: "widget2", "widget1" or "public".
  std::string_view Table;
  // Comma list; "<need values>" and the like stand for a group of parameters, "Item_<offer>" for a family.
  std::string_view Params;
  TCommandLogins Logins;
  // False while this build does not have the command yet (it answers "not available").
  bool Available = false;
  std::string_view Summary;
  // Whether it may change the account (it then waits for the account's write lock).
  bool Writes = false;
};

// The commands of the worker's executor in the order its dispatch tries them: the second-generation widget's
// table, the first-generation widget's, then the public API's; a name (any letter case) only at its first
// row, the one that answers it. The query framework has no commands of its own.
std::vector<TCatalogueCommand> CommandCatalogue();

// The catalogue as JSON: {"commands": [{"name", "table", "params": [...], "logins": ["E", "P", "C"],
// "available", "writes", "summary"}, ...]}; an empty "logins" means no login is needed.
nlohmann::ordered_json CommandCatalogueJson();

}  // namespace nuvra
