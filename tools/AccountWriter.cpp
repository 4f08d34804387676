#include "AccountWriter.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <stdlib.h>

#include "AccountFieldValues.h"
#include "cuException.h"
#include "cuID.h"
#include "unByColumnsV3TableSaveFormat.h"
#include "unNuvraDataBase.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"
#include "unStoredFields.h"
#include "unTableFileWriting.h"

namespace nuvra {

namespace {

namespace fs = std::filesystem;

void SetDescribedFields(TNuvraTable& ATable, const TRecordDescription& ARecord) {
  for (const auto& [name, value] : ARecord.Fields.items()) {
    const std::string place = ARecord.Place + "." + name;
    TNuvraField* field = FindStoredField(ATable, name);
    if (field == nullptr) RaiseAt(place, "the table \"" + ATable.TableName() + "\" has no stored field of that name");
    try {
      SetFieldFromJson(*field, value);
    } catch (const Exception& E) {
      RaiseAt(place, E.what());
    }
  }
}

// Appends the record (or fills the one record a single-record table holds from its creation) and posts it.
void AddRecord(TNuvraTable& ATable, const TRecordDescription& ARecord) {
  if (ATable.HasOption(TNuvraTableOption::ntoSingleRecordTable) && ATable.RecordCount() > 0) {
    ATable.SetCurrentRecordIndex(0);
    ATable.Edit();
  } else {
    const TID id = ARecord.Fields.contains("ID") ? ARecord.Fields["ID"].get<std::string>() : GenerateUniqueID();
    if (ATable.Locate(id)) RaiseAt(ARecord.Place + ".ID", "the identifier \"" + id + "\" is used twice");
    ATable.AppendWithID(id);
  }
  try {
    SetDescribedFields(ATable, ARecord);
    ATable.Post();
  } catch (...) {
    ATable.Cancel();
    throw;
  }
}

void AddRecords(TNuvraTable& ATable, const TTableDescription& ADescription) {
  if (ATable.HasOption(TNuvraTableOption::ntoSingleRecordTable) && ADescription.Records.size() > 1)
    RaiseAt(ADescription.Place + ".records", "the table \"" + ATable.TableName() + "\" holds one record");
  // Set as read values: records get no defaults and write no transactions, so the data files hold exactly
  // the described values.
  const TNuvraTableLoadingMark loading(ATable);
  for (const TRecordDescription& record : ADescription.Records) AddRecord(ATable, record);
}

// The first days of the dated files that keep each file at most AMaxRecords records: records go to files by
// their data-file day, a day is never split, and records without a day go to the last file.
std::vector<TDateTime> SplitByRecordCount(TNuvraTable& ATable, int AMaxRecords) {
  std::map<TDateTime, int> perDay;
  ATable.ForEachRead([&](bool&) {
    const TDateTime day = ATable.CurrentDataFileDate();
    if (day != 0) ++perDay[day];
  });
  std::vector<TDateTime> starts;
  int inFile = 0;
  for (const auto& [day, count] : perDay) {
    if (inFile > 0 && inFile + count > AMaxRecords) {
      starts.push_back(day);
      inFile = 0;
    }
    inFile += count;
  }
  return starts;
}

// A described table holding its records, kept loaded until its data files are written from the first days
// of its dated files.
struct TFilledTable {
  TNuvraTable& Table;
  std::unique_ptr<TNuvraTableReference> Reference;
  std::vector<TDateTime> FileStarts;
};

TFilledTable FillTable(TNuvraDataBase& ADataBase, const TTableDescription& ADescription) {
  TNuvraTable* table = ADataBase.TableByName(ADescription.Name);
  if (table == nullptr) RaiseAt(ADescription.Place + ".name", "no table \"" + ADescription.Name + "\" is registered");
  auto reference = std::make_unique<TNuvraTableReference>(*table);
  AddRecords(*table, ADescription);
  if (ADescription.FileStarts) return {*table, std::move(reference), *ADescription.FileStarts};
  const int maxRecords = ADescription.MaxRecordsPerFile.value_or(table->MaxRecordsPerFile());
  std::vector<TDateTime> starts = SplitByRecordCount(*table, maxRecords);
  for (TDateTime start : starts) CheckFileStart(start, ADescription.Place + ".maxRecordsPerFile");
  return {*table, std::move(reference), std::move(starts)};
}

// Every table is filled and its split checked before the first file is written.
void WriteAccountFiles(const TAccountDescription& ADescription, const fs::path& AFolder,
                       TNuvraTableDescriptors* ARegistry) {
  TNuvraDataBase dataBase(AFolder.string() + "/", {}, ARegistry);
  dataBase.SetBackupDataFiles(false);
  dataBase.SetBackupTransactions(false);
  if (ADescription.Encrypt)
    dataBase.AdoptDataBaseID(ADescription.DataBaseID.empty() ? GenerateUniqueID() : ADescription.DataBaseID);
  std::vector<TFilledTable> tables;
  for (const TTableDescription& table : ADescription.Tables) tables.push_back(FillTable(dataBase, table));
  for (const TFilledTable& table : tables) SaveTableDataFiles(table.Table, table.FileStarts);
}

void CheckTarget(const fs::path& AFolder) {
  std::error_code error;
  if (fs::exists(AFolder, error) && (!fs::is_directory(AFolder, error) || !fs::is_empty(AFolder, error)))
    RaiseAt(AFolder.string(), "exists and is not an empty folder");
  if (!fs::is_directory(AFolder.parent_path(), error)) RaiseAt(AFolder.string(), "its parent folder does not exist");
}

// A new empty folder beside AFolder, named after it, readable by the group like the account's files.
fs::path MakeSiblingFolder(const fs::path& AFolder) {
  std::string pattern = (AFolder.parent_path() / ("." + AFolder.filename().string() + ".writing-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) RaiseLastOSError("mkdtemp " + pattern);
  fs::permissions(pattern,
                  fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read | fs::perms::others_exec);
  return pattern;
}

}  // namespace

void WriteAccount(const TAccountDescription& ADescription, const std::string& AFolder,
                  TNuvraTableDescriptors* ARegistry) {
  fs::path folder = fs::absolute(AFolder).lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();
  CheckTarget(folder);
  const fs::path temporary = MakeSiblingFolder(folder);
  try {
    WriteAccountFiles(ADescription, temporary, ARegistry);
    fs::rename(temporary, folder);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(temporary, ignored);
    throw;
  }
}

}  // namespace nuvra
