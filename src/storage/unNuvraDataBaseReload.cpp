// TNuvraDataBase: the listing of transaction files and reloading after files changed on disk — fully (every
// table reads its files again) or incrementally (new transaction files applied to the tables they concern).

#include <algorithm>

#include "cuLog.h"
#include "cuVariant.h"
#include "unNuvraDataBase.h"
#include "unNuvraField.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableLoading.h"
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

int TNuvraDataBase::TransactionCount() {
  return static_cast<int>(FLoadedTransactions.Need(FDataPath, FSkipLastTransactions).size());
}

void TNuvraDataBase::TransactionSaved(const std::string& AName) {
  ResetLoadedTransactions();
  FSavedTransactionNames.insert(AName);
}

void TNuvraDataBase::Reload(bool AClear, std::vector<std::string> ANewTransactions) {
  WriteLog(std::string("DataBase.Reload.Begin ") + (AClear ? "1" : "0"));
  if (FSkipLastTransactions != 0) {
    WriteError("SkipLastTransactionsUsed " + std::to_string(FSkipLastTransactions));
    FSkipLastTransactions = 0;
  }
  if (AClear) {
    ReloadAll();
  } else {
    ReloadWith(std::move(ANewTransactions));
  }
  WriteLog("DataBase.Reload.End");
}

void TNuvraDataBase::ReloadAll() {
  ResetLoadedTransactions();
  WriteLog("LoadFirst");
  ReloadTables(true);
  WriteLog("LoadNonFirst");
  ReloadTables(false);
}

void TNuvraDataBase::ReloadTables(bool ALoadFirst) {
  for (const std::unique_ptr<TNuvraTable>& table : FTables)
    if (table->HasOption(TNuvraTableOption::ntoLoadFirst) == ALoadFirst) ReloadTable(*table);
}

void TNuvraDataBase::ReloadTable(TNuvraTable& ATable) {
  if (ATable.HasOption(TNuvraTableOption::ntoSingleRecordTable)) ResetSingleRecordToDefaults(ATable);
  ATable.LoadFromLocalFiles();
  // A table nobody references reads its files and transactions at its next first reference.
  if (ATable.RefCount() == 0) ATable.Loader().LoadState().TransactionsLoaded = false;
}

void TNuvraDataBase::ReloadWith(std::vector<std::string> ANewTransactions) {
  // The process's own files changed its tables in memory already; applying one again would add its
  // ".Difference" edits twice.
  std::erase_if(ANewTransactions, [this](const std::string& AName) { return SavedByThisProcess(AName); });
  SortTransactionFileNames(ANewTransactions);
  for (const std::unique_ptr<TNuvraTable>& table : FTables) {
    if (!AnyFileConcerns(ANewTransactions, *table)) continue;
    WriteLog("HasTransactionsFor " + table->TableName());
    if (table->RefCount() > 0 || HasDataFileLoaded(*table)) {
      ApplyTransactionFilesToTable(*this, *table, ANewTransactions);
    } else {
      table->Loader().LoadState().TransactionsLoaded = false;
    }
  }
  FLoadedTransactions.Append(ANewTransactions);
}

}  // namespace nuvra
