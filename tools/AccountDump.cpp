/*
 * Opens an account folder as a TNuvraDataBase, loads one table and turns its records into the JSON
 * record form of account descriptions. DumpTable runs the steps in order: OpenAccount,
 * AccountTable to find the registered table, LoadAccountTable to hold a reference that keeps it
 * loaded, DumpedFields to choose the fields, then ForEachRead with CurrentRecord per record. Each
 * step catches the library's Exception and raises it again with a place: the folder, the data file
 * that failed to load, or the data path.
 */
#include "AccountDump.h"

#include <filesystem>

#include "AccountDescription.h"
#include "AccountFieldValues.h"
#include "cuException.h"
#include "unByColumnsV3TableSaveFormat.h"
#include "unDataFiles.h"
#include "unNuvraDataBase.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableLoading.h"
#include "unStoredFields.h"

namespace nuvra {

namespace {

// Builds a record from the table's current position, with "ID" first from Cur(), then the chosen
// fields in order. The ID field is skipped if chosen, so it is not written twice, and fields
// converting to null are left out.
nlohmann::ordered_json CurrentRecord(TNuvraTable& ATable, const std::vector<TNuvraField*>& AFields) {
  nlohmann::ordered_json record;
  record["ID"] = ATable.Cur();
  for (TNuvraField* field : AFields) {
    if (field == ATable.ID()) continue;
    nlohmann::json value = FieldToJson(*field);
    if (!value.is_null()) record[field->FieldName()] = std::move(value);
  }
  return record;
}

// The fields a dump shows: the stored ones without AFieldNames, else those named, in that order.
std::vector<TNuvraField*> DumpedFields(TNuvraTable& ATable, const std::vector<std::string>& AFieldNames,
                                       const std::string& APlace) {
  // Without names, StoredFields decides the fields. A single unknown name stops the whole dump
  // before any record is read.
  if (AFieldNames.empty()) return StoredFields(ATable);
  std::vector<TNuvraField*> fields;
  for (const std::string& name : AFieldNames) {
    TNuvraField* field = ATable.FindField(name);
    if (field == nullptr) RaiseAt(APlace, "the table \"" + ATable.TableName() + "\" has no field \"" + name + "\"");
    fields.push_back(field);
  }
  return fields;
}

// Where loading ATable failed: the first of its data files that it could not mark loaded (the files are read
// in order), or the data folder when every file was read and a transaction file failed (its message names it).
std::string FailedLoadPlace(TNuvraDataBase& ADataBase, TNuvraTable& ATable) {
  TNuvraDataFiles& files = ATable.Loader().DataFiles();
  // Files are checked in index order, and the first not marked loaded is named.
  for (int i = 0; i < files.Count(); ++i)
    if (!files.Files(i).Loaded()) return files.Files(i).LocalFileName();
  return ADataBase.DataPath();
}

// The worker's account of a folder is the folder's own name (the accounts folder holds one per account).
std::string AccountOfFolder(const std::string& AFolder) {
  // lexically_normal keeps a trailing separator as an empty filename, so "accounts/a1/" falls back
  // to its parent path "accounts/a1". Both spellings yield "a1".
  const std::filesystem::path folder = std::filesystem::path(AFolder).lexically_normal();
  return (folder.has_filename() ? folder : folder.parent_path()).filename().string();
}

}  // namespace

std::unique_ptr<TNuvraDataBase> OpenAccount(const std::string& AFolder, TNuvraTableDescriptors* ARegistry) {
  std::error_code error;
  // With an error_code, is_directory returns false instead of throwing when the folder cannot be
  // inspected.
  if (!std::filesystem::is_directory(AFolder, error)) RaiseAt(AFolder, "no such account folder");
  try {
    // The folder is handed on with a separator appended.
    auto dataBase = std::make_unique<TNuvraDataBase>(AFolder + "/", std::string_view(), ARegistry);
    dataBase->SetAccount(AccountOfFolder(AFolder));
    dataBase->SetBackupDataFiles(false);
    dataBase->SetBackupTransactions(false);
    return dataBase;
  } catch (const Exception& E) {
    // A failure while constructing the database is reported as one of reading the settings tables,
    // with the library's message appended.
    RaiseAt(AFolder, std::string("opening the account, which reads the tables \"Gen\", \"WebBooking\" and "
                                 "\"GeneralValues\": ") +
                         E.what());
  }
}

TNuvraTable& AccountTable(TNuvraDataBase& ADataBase, const std::string& ATableName, const std::string& APlace) {
  TNuvraTable* table = ADataBase.TableByName(ATableName);
  if (table == nullptr) RaiseAt(APlace, "no table \"" + ATableName + "\" is registered");
  return *table;
}

std::unique_ptr<TNuvraTableReference> LoadAccountTable(TNuvraDataBase& ADataBase, TNuvraTable& ATable) {
  try {
    return std::make_unique<TNuvraTableReference>(ATable);
  } catch (const Exception& E) {
    // Only the reference's construction can fail in this block, so FailedLoadPlace is asked which
    // file to blame.
    RaiseAt(FailedLoadPlace(ADataBase, ATable), "loading the table \"" + ATable.TableName() + "\": " + E.what());
  }
}

nlohmann::ordered_json DumpTable(const std::string& AFolder, const std::string& ATableName,
                                 TNuvraTableDescriptors* ARegistry, const std::vector<std::string>& AFieldNames) {
  const std::unique_ptr<TNuvraDataBase> dataBase = OpenAccount(AFolder, ARegistry);
  TNuvraTable& table = AccountTable(*dataBase, ATableName, AFolder);
  // Kept until the function returns, so the table stays loaded while its records are read.
  const auto reference = LoadAccountTable(*dataBase, table);
  const std::vector<TNuvraField*> fields = DumpedFields(table, AFieldNames, AFolder);
  nlohmann::ordered_json records = nlohmann::ordered_json::array();
  try {
    // The callback never sets its bool argument, and any Exception while reading is raised again
    // at the data path.
    table.ForEachRead([&](bool&) { records.push_back(CurrentRecord(table, fields)); });
  } catch (const Exception& E) {
    RaiseAt(dataBase->DataPath(), "reading the records of the table \"" + table.TableName() + "\": " + E.what());
  }
  // The result carries ATableName as the caller gave it.
  return {{"name", ATableName}, {"records", std::move(records)}};
}

}  // namespace nuvra
