// TNuvraDataBase: the transaction files its tables hold and reloading after files changed on disk — fully
// (every table reads its files again) or incrementally (new transaction files applied to the tables they
// concern, in name order, as far as they can be read).

#include <algorithm>
#include <exception>
#include <system_error>

#include "cuException.h"
#include "cuLog.h"
#include "cuPaths.h"
#include "cuVariant.h"
#include "unNuvraDataBase.h"
#include "unNuvraField.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableLoading.h"
#include "unTransactionApply.h"
#include "unTransactionFileName.h"

namespace nuvra {

namespace {

// The one record of a single-record table gets its new-record defaults again, so that values that came
// from a transaction file removed since do not survive the reload (its files set the rest again).
void ResetSingleRecordToDefaults(TNuvraTable& ATable) {
  if (ATable.RecordCount() == 0) return;
  ATable.SetCurrentRecordIndex(0);
  const TNuvraTableLoadingMark loading(ATable);
  for (int i = 0; i < ATable.DataFieldCount(); ++i) {
    TNuvraField* field = ATable.DataFields(i);
    if (field == ATable.ID()) continue;
    field->SetAsVariant(field->NewRecordDefaultValue().value_or(TVariant::Null()));
  }
}

bool HasDataFileLoaded(TNuvraTable& ATable) {
  TNuvraDataFiles& files = ATable.Loader().DataFiles();
  for (int i = 0; i < files.Count(); ++i)
    if (files.Files(i).Loaded()) return true;
  return false;
}

bool AnyFileConcerns(const std::vector<std::string>& ANames, const TNuvraTable& ATable) {
  return std::any_of(ANames.begin(), ANames.end(),
                     [&](const std::string& AName) { return TransactionFileConcerns(AName, ATable.CharName()); });
}

}  // namespace

int TNuvraDataBase::TransactionCount() { return static_cast<int>(HeldTransactionFiles().size()); }

const std::vector<std::string>& TNuvraDataBase::HeldTransactionFiles() {
  return FLoadedTransactions.Need(FDataPath, FSkipLastTransactions);
}

void TNuvraDataBase::TransactionSaved(const std::string& AName) {
  // The tables that made the changes hold them already; a table loading later reads the file.
  FLoadedTransactions.Append({AName});
  FSavedTransactionNames.insert(AName);
}

void TNuvraDataBase::Reload(bool AClear, std::vector<std::string> ANewTransactions) {
  WriteLog(std::string("DataBase.Reload.Begin ") + (AClear ? "1" : "0"));
  if (FSkipLastTransactions != 0) {
    WriteError("SkipLastTransactionsUsed " + std::to_string(FSkipLastTransactions));
    FSkipLastTransactions = 0;
  }
  if (AClear || FFullReloadPending) {
    ReloadAll();
  } else {
    ReloadWith(std::move(ANewTransactions));
  }
  WriteLog("DataBase.Reload.End");
}

// Until every table has read its files again, the tables may disagree with one another and with the
// listing: a failure leaves the full reload pending.
void TNuvraDataBase::ReloadAll() {
  FFullReloadPending = true;
  ResetLoadedTransactions();
  const std::vector<std::string> folder = ListDataFolder();
  FLoadedTransactions.ListFrom(folder, 0);
  WriteLog("LoadFirst");
  ReloadTables(true, folder);
  WriteLog("LoadNonFirst");
  ReloadTables(false, folder);
  FFullReloadPending = false;
}

std::vector<std::string> TNuvraDataBase::ListDataFolder() const {
  std::error_code error;
  std::vector<std::string> names = FolderFileNames(FDataPath, error);
  if (error) throw EOSError(error.value(), "Cannot list the data folder " + FDataPath + ": " + error.message());
  return names;
}

void TNuvraDataBase::ReloadTables(bool ALoadFirst, const std::vector<std::string>& AFolderFiles) {
  for (const std::unique_ptr<TNuvraTable>& table : FTables)
    if (table->HasOption(TNuvraTableOption::ntoLoadFirst) == ALoadFirst) ReloadTable(*table, AFolderFiles);
}

void TNuvraDataBase::ReloadTable(TNuvraTable& ATable, const std::vector<std::string>& AFolderFiles) {
  if (ATable.HasOption(TNuvraTableOption::ntoSingleRecordTable)) ResetSingleRecordToDefaults(ATable);
  ATable.Loader().DataFiles().Relist(AFolderFiles);
  ATable.LoadFromLocalFiles();
  // A table nobody references reads its files and transactions at its next first reference.
  if (ATable.RefCount() == 0) ATable.Loader().LoadState().TransactionsLoaded = false;
}

void TNuvraDataBase::ReloadWith(std::vector<std::string> ANewTransactions) {
  // The held files are in the tables already (the process's own files among them); applying one again would
  // add its ".Difference" edits twice.
  const std::vector<std::string>& held = HeldTransactionFiles();
  std::erase_if(ANewTransactions, [&held](const std::string& AName) {
    return std::binary_search(held.begin(), held.end(), AName, TransactionFileNameLess);
  });
  SortTransactionFileNames(ANewTransactions);
  std::vector<TNuvraTable*> concerned;
  std::vector<TNuvraTable*> loaded;
  for (const std::unique_ptr<TNuvraTable>& table : FTables) {
    if (!AnyFileConcerns(ANewTransactions, *table)) continue;
    concerned.push_back(table.get());
    if (table->RefCount() > 0 || HasDataFileLoaded(*table)) loaded.push_back(table.get());
  }
  std::exception_ptr unreadable;
  const std::vector<std::string> readable = ReadTransactionFiles(ANewTransactions, loaded, unreadable);
  ApplyToTables(readable, concerned, loaded);
  if (unreadable) std::rethrow_exception(unreadable);
}

std::vector<std::string> TNuvraDataBase::ReadTransactionFiles(const std::vector<std::string>& ANames,
                                                              const std::vector<TNuvraTable*>& ATables,
                                                              std::exception_ptr& AUnreadable) {
  std::vector<std::string> readable;
  for (const std::string& name : ANames) {
    const bool needed = std::any_of(ATables.begin(), ATables.end(), [&](const TNuvraTable* ATable) {
      return TransactionFileConcerns(name, ATable->CharName());
    });
    try {
      if (needed && FLoadedTransactions.Find(name) == nullptr) FLoadedTransactions.Load(FDataPath, name, FDataBaseID);
    } catch (const std::exception& E) {
      // Half written by a copy without rename, or of another database: the tables stay in name order up to
      // it, and the next refresh tries it again.
      WriteError("DataBase.Reload.Unreadable " + name, E);
      AUnreadable = std::current_exception();
      break;
    }
    readable.push_back(name);
  }
  return readable;
}

void TNuvraDataBase::ApplyToTables(const std::vector<std::string>& ANames, const std::vector<TNuvraTable*>& AConcerned,
                                   const std::vector<TNuvraTable*>& ALoaded) {
  if (ANames.empty()) return;
  // A failure partway leaves some tables ahead of others: only a full reload makes them agree again.
  FFullReloadPending = true;
  for (TNuvraTable* table : AConcerned) {
    if (!AnyFileConcerns(ANames, *table)) continue;
    WriteLog("HasTransactionsFor " + table->TableName());
    if (std::find(ALoaded.begin(), ALoaded.end(), table) != ALoaded.end()) {
      ApplyTransactionFilesToTable(*this, *table, ANames);
    } else {
      table->Loader().LoadState().TransactionsLoaded = false;
    }
  }
  FLoadedTransactions.Append(ANames);
  // Every loaded table they concern holds them now; a table that loads later reads the files again.
  FLoadedTransactions.Forget(ANames);
  FFullReloadPending = false;
}

}  // namespace nuvra
