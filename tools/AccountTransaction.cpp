/*
 * Applies a JSON list of table actions to an account as one database transaction and returns the
 * name of the transaction file it produced. ParseActions checks the whole description before the
 * account is opened. AppendTransaction then loads every named table and runs ApplyAction on each
 * action in order. ApplyAction positions the record, and SetActionFields and PostChanged set its
 * fields and post it. A failure anywhere cancels the transaction and rethrows, so the account is
 * left unchanged.
 */
#include "AccountTransaction.h"

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "AccountDescription.h"
#include "AccountDump.h"
#include "AccountFieldValues.h"
#include "cuException.h"
#include "cuID.h"
#include "unByColumnsV3TableSaveFormat.h"
#include "unNuvraDataBase.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"
#include "unStoredFields.h"
#include "unTransactionFileName.h"

namespace nuvra {

namespace {

using json = nlohmann::json;

// An Edit field name ending in this suffix adds its value to the field named by the rest of the
// name instead of setting it.
constexpr std::string_view cDifferenceSuffix = ".Difference";

// One action with its place in the transaction description.
struct TActionDescription {
  std::string Place;
  std::string Action;
  std::string TableName;
  json Record;
};

// Every action is checked before anything is opened, so a malformed action fails the whole call.
// For example, a Delete whose record is {"ID": "a", "Price": 1} raises at actions[0].record.
std::vector<TActionDescription> ParseActions(const json& ATransaction) {
  if (!ATransaction.is_object()) throw Exception("the transaction is not a JSON object");
  CheckObjectKeys(ATransaction, {}, {"actions"});
  if (!ATransaction.contains("actions") || !ATransaction["actions"].is_array())
    RaiseAt("actions", "not an array of actions");
  std::vector<TActionDescription> actions;
  const json& items = ATransaction["actions"];
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string place = "actions[" + std::to_string(i) + "]";
    CheckObjectKeys(items[i], place, {"action", "table", "record"});
    const json& action = items[i].value("action", json());
    if (action != "Add" && action != "Edit" && action != "Delete")
      RaiseAt(place + ".action", "not \"Add\", \"Edit\" or \"Delete\": " + action.dump());
    if (!items[i].value("table", json()).is_string()) RaiseAt(place + ".table", "not a table name");
    const json& record = items[i].value("record", json::object());
    if (!record.is_object()) RaiseAt(place + ".record", "not an object of field values");
    const json& id = record.value("ID", json());
    // "ID" may be absent, but when given it must be a non-empty string.
    if (!id.is_null() && (!id.is_string() || id.get<std::string>().empty()))
      RaiseAt(place + ".record.ID", "not a non-empty text " + id.dump());
    // Only "Add" may leave out the identifier; ApplyAction generates one for it.
    if (id.is_null() && action != "Add") RaiseAt(place + ".record.ID", "is missing");
    if (action == "Delete" && record.size() > 1) RaiseAt(place + ".record", "a deletion takes only \"ID\"");
    actions.push_back({place, action.get<std::string>(), items[i]["table"].get<std::string>(), record});
  }
  return actions;
}

void SetActionFields(TNuvraTable& ATable, const TActionDescription& AAction, bool AAllowDifferences) {
  for (const auto& [name, value] : AAction.Record.items()) {
    // The identifier was already used to append or locate the record, so it is not set as a field.
    if (name == "ID") continue;
    const std::string place = AAction.Place + ".record." + name;
    const bool difference = AAllowDifferences && name.ends_with(cDifferenceSuffix);
    // For example, "Price.Difference" is 16 characters; removing the 11-character suffix leaves
    // "Price".
    const std::string fieldName = difference ? name.substr(0, name.size() - cDifferenceSuffix.size()) : name;
    TNuvraField* field = FindStoredField(ATable, fieldName);
    // The ID field is stored, but it is refused here so that a record's identifier cannot be
    // changed through its values.
    if (field == nullptr || field == ATable.ID())
      RaiseAt(place, "the table \"" + ATable.TableName() + "\" has no stored field \"" + fieldName + "\"");
    try {
      if (difference)
        AddDifferenceFromJson(*field, value);
      else
        SetFieldFromJson(*field, value);
    } catch (const Exception& E) {
      // The error is raised again prefixed with its JSON path, such as actions[0].record.Price.
      RaiseAt(place, E.what());
    }
  }
}

// Runs AChange on the record opened for appending or editing and posts it; cancels it on failure.
template <class F>
void PostChanged(TNuvraTable& ATable, F AChange) {
  try {
    AChange();
    ATable.Post();
  } catch (...) {
    // Cancelling keeps the table from being left in append or edit state; the rethrow then reaches
    // the transaction cancel in AppendTransaction.
    ATable.Cancel();
    throw;
  }
}

void ApplyAction(TNuvraTable& ATable, const TActionDescription& AAction) {
  const TID id = AAction.Record.contains("ID") ? AAction.Record["ID"].get<std::string>() : GenerateUniqueID();
  const bool exists = ATable.Locate(id);
  if (AAction.Action == "Add") {
    if (exists) RaiseAt(AAction.Place + ".record.ID", "the table already holds the record \"" + id + "\"");
    ATable.AppendWithID(id);
    return PostChanged(ATable, [&] { SetActionFields(ATable, AAction, false); });
  }
  if (!exists) RaiseAt(AAction.Place + ".record.ID", "the table holds no record \"" + id + "\"");
  // Delete and Edit act on the record the table is on after Locate.
  if (AAction.Action == "Delete") return ATable.Delete();
  ATable.Edit();
  PostChanged(ATable, [&] { SetActionFields(ATable, AAction, true); });
}

std::set<std::string> TransactionFiles(const std::string& AFolder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(AFolder))
    if (IsTransactionFileName(entry.path().filename().string())) names.insert(entry.path().filename().string());
  return names;
}

}  // namespace

std::string AppendTransaction(const std::string& AFolder, const json& ATransaction, TNuvraTableDescriptors* ARegistry) {
  const std::vector<TActionDescription> actions = ParseActions(ATransaction);
  const std::unique_ptr<TNuvraDataBase> dataBase = OpenAccount(AFolder, ARegistry);
  // The references keep each table loaded until the transaction ends. tables[i] belongs to
  // actions[i].
  std::vector<std::unique_ptr<TNuvraTableReference>> references;
  std::vector<TNuvraTable*> tables;
  for (const TActionDescription& action : actions) {
    TNuvraTable& table = AccountTable(*dataBase, action.TableName, action.Place + ".table");
    references.push_back(LoadAccountTable(*dataBase, table));
    tables.push_back(&table);
  }
  // The file names are taken before the transaction so that the file it adds can be found by
  // comparing the two sets.
  const std::set<std::string> before = TransactionFiles(dataBase->DataPath());
  dataBase->BeginTransaction(TNuvraTransactionPriority::ntpNormal);
  try {
    for (std::size_t i = 0; i < actions.size(); ++i) ApplyAction(*tables[i], actions[i]);
  } catch (...) {
    dataBase->CancelTransaction_ReadMe();
    throw;
  }
  dataBase->EndTransaction();
  for (const std::string& name : TransactionFiles(dataBase->DataPath()))
    if (!before.contains(name) && dataBase->SavedByThisProcess(name)) return name;
  return {};
}

}  // namespace nuvra
