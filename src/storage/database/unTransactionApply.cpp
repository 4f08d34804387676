// Applying transaction files to a table: the loop over the files, the validity of temporary transactions,
// and the replay of "Add", "Edit" and "Delete" actions.

#include "unTransactionApply.h"

#include <chrono>
#include <exception>

#include "cuDateTime.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "cuScopeGuard.h"
#include "unLoadedTransactions.h"
#include "unNuvraDataBase.h"
#include "unNuvraField.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unNuvraTableLoading.h"
#include "unTransactionFileName.h"

namespace nuvra {

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::string_view cDifferenceSuffix = ".Difference";

std::int64_t MillisecondsSince(TClock::time_point AStart) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - AStart).count();
}

// One run of applying files to one table. The table is put into its loading update at the first action
// that concerns it and taken out of it when the run ends, also after a failure.
class TTransactionApplying {
 public:
  TTransactionApplying(TNuvraDataBase& ADataBase, TNuvraTable& ATable) : FDataBase(ADataBase), FTable(ATable) {}

  void ApplyFiles(const std::vector<std::string>& ANames) {
    {
      const TScopeExit end([this] {
        if (FBegun) EndApplying();
      });
      for (const std::string& name : ANames) ApplyFile(name);
    }
    LogFigures();
  }

 private:
  void ApplyFile(const std::string& AName) {
    if (!TransactionFileConcerns(AName, FTable.CharName())) return;
    TLoadedTransactions& loaded = FDataBase.LoadedTransactions();
    TNuvraTransaction* transaction = loaded.Find(AName);
    if (transaction == nullptr) {
      const TClock::time_point start = TClock::now();
      transaction = loaded.Load(FDataBase.DataPath(), AName, FDataBase.DataBaseID());
      FLoadMs += MillisecondsSince(start);
      if (transaction != nullptr) ++FLoadedFiles;
    }
    if (transaction == nullptr) return;
    const TClock::time_point start = TClock::now();
    ApplyTransaction(transaction->Data());
    FApplyMs += MillisecondsSince(start);
  }

  // The action knots of a transaction: the root's, or for a transaction valid until its "LDT" those of its
  // "Temporary" knot while it is still valid.
  void ApplyTransaction(const TKnot& ARoot) {
    ++FAppliedTransactions;
    const TKnot* actions = &ARoot;
    const TDateTime validUntil = ARoot.ReadDateTime("LDT", 0);
    if (validUntil != 0) {
      if (validUntil < NowUTC()) {
        WriteLog("TransactionLDT.Expired");
        return;
      }
      WriteLog("TransactionLDT.OK");
      actions = ARoot.FindKnot("Temporary");
      if (actions == nullptr) return;
    }
    const std::string prefix = FTable.TableName() + ".";
    for (TKnot* action = actions->FirstKnot(); action != nullptr; action = action->NextSiblingKnot())
      if (action->Name().starts_with(prefix)) ApplyAction(*action);
  }

  void ApplyAction(const TKnot& AAction) {
    const TID id = AAction.ReadStr("ID");
    if (!FBegun) BeginApplying();
    const std::string& name = AAction.Name();
    if (name.ends_with("Add")) {
      ApplyAdd(AAction, id);
    } else if (name.ends_with("Edit")) {
      ApplyEdit(AAction, id);
    } else if (name.ends_with("Delete")) {
      ApplyDelete(id);
    }
  }

  void BeginApplying() {
    WriteLog("ApplyTransactions.Begin " + FTable.TableName());
    if (FTable.IsInserting() || FTable.IsEditing()) PostOrCancel();
    FTable.BeginUpdate();
    FTable.BeginLoading();
    // An applied edit is never cancelled. Remembering every field's value for a cancel would decode every
    // field of the table that no query has read yet, all its records, for one edited record.
    FNoCancelOnEditBefore = FTable.NoCancelOnEdit();
    FTable.SetNoCancelOnEdit(true);
    FBegun = true;
  }

  void EndApplying() {
    FBegun = false;
    FTable.SetNoCancelOnEdit(FNoCancelOnEditBefore);
    FTable.EndLoading();
    if (!FTable.IsLoading()) FTable.FinishLoading();
    WriteLog("ApplyTransactions.End " + std::to_string(FTable.RecordCount()));
    FTable.EndUpdate(true);
  }

  void PostOrCancel() {
    try {
      FTable.Post();
    } catch (const std::exception& E) {
      WriteError("ApplyTransactions.Post", E);
      FTable.Cancel();
    }
  }

  void ApplyAdd(const TKnot& AAction, const TID& AID) {
    if (FTable.Locate(AID)) return;
    FTable.AppendWithID(AID);
    for (int i = 0; i < FTable.DataFieldCount(); ++i) {
      TNuvraField* field = FTable.DataFields(i);
      if (IsStoredDataField(field)) field->LoadValue(AAction);
    }
    FTable.Post();
  }

  void ApplyEdit(const TKnot& AAction, const TID& AID) {
    if (!LocateOrAutoAppend(AID)) {
      NoteRecordNotLoaded();
      return;
    }
    FTable.Edit();
    for (const auto& param : AAction.Params()) ApplyEditParam(AAction, param->Name());
    FTable.Post();
  }

  // A parameter names a field that reads its value, or with ".Difference" one that adds the difference.
  void ApplyEditParam(const TKnot& AAction, const std::string& AParamName) {
    const bool difference = AParamName.ends_with(cDifferenceSuffix);
    const std::string_view fieldName =
        difference ? std::string_view(AParamName).substr(0, AParamName.size() - cDifferenceSuffix.size())
                   : std::string_view(AParamName);
    TNuvraField* field = FTable.FindField(fieldName);
    if (!IsStoredDataField(field)) return;
    if (difference) {
      field->LoadValueDifference(AAction);
    } else {
      field->LoadValue(AAction);
    }
  }

  bool LocateOrAutoAppend(const TID& AID) {
    if (FTable.Locate(AID)) return true;
    if (!FTable.HasOption(TNuvraTableOption::ntoAutoAppendByEditingTransactions)) return false;
    FTable.AppendWithID(AID);
    FTable.Post();
    return FTable.Locate(AID);
  }

  void ApplyDelete(const TID& AID) {
    if (FTable.Locate(AID)) {
      FTable.Delete();
    } else {
      NoteRecordNotLoaded();
    }
  }

  void NoteRecordNotLoaded() { FTable.Loader().LoadState().HasTransactionsOverNonloadedRecords = true; }

  // A data field, not the identifier, kept in files and transactions.
  bool IsStoredDataField(const TNuvraField* AField) const {
    return AField != nullptr && AField->IsDataField() && AField != FTable.ID() &&
           !AField->HasOption(TNuvraFieldOption::foNoStore);
  }

  void LogFigures() const {
    if (FLoadedFiles > 0) WriteLog("LoadedFilesCount " + std::to_string(FLoadedFiles));
    if (FLoadMs > 0) WriteLog("LoadDuration " + std::to_string(FLoadMs) + " ms");
    WriteLog("ApplyCount " + std::to_string(FAppliedTransactions));
    if (FApplyMs > 0) WriteLog("ApplyDuration " + std::to_string(FApplyMs) + " ms");
  }

  TNuvraDataBase& FDataBase;
  TNuvraTable& FTable;
  bool FBegun = false;
  bool FNoCancelOnEditBefore = false;
  int FLoadedFiles = 0;
  int FAppliedTransactions = 0;
  std::int64_t FLoadMs = 0;
  std::int64_t FApplyMs = 0;
};

}  // namespace

void ApplyTransactionFilesToTable(TNuvraDataBase& ADataBase, TNuvraTable& ATable,
                                  const std::vector<std::string>& ANames) {
  TTransactionApplying(ADataBase, ATable).ApplyFiles(ANames);
}

void ApplyListedTransactionFiles(TNuvraDataBase& ADataBase, TNuvraTable& ATable) {
  const std::vector<std::string> names =
      ADataBase.LoadedTransactions().Need(ADataBase.DataPath(), ADataBase.SkipLastTransactions());
  ApplyTransactionFilesToTable(ADataBase, ATable, names);
}

}  // namespace nuvra
