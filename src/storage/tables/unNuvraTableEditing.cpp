// TNuvraTable: appending, editing, posting, cancelling and deleting records, and the "Add", "Edit" and
// "Delete" actions they write into the database's transaction.

#include <cmath>

#include "cuLog.h"
#include "unNuvraField.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableMarks.h"
#include "unNuvraTransaction.h"

namespace nuvra {

using enum TNuvraTableChange;
using enum TNuvraFieldOption;

// --- appending --------------------------------------------------------------------------------------------

void TNuvraTable::Append() { AppendWithID(GenerateUniqueID()); }

// Appending inside a read bracket is only logged. The ID is set last because InitNewRecord skips
// the ID field.
void TNuvraTable::AppendWithID(const TID& AID) {
  if (FReadLockCount > 0) LogMisuseWithClass(".AppendWithID ReadLockCount");
  CheckReferenced();
  CheckTableWriteAccess(true);
  // A pending append or edit is not lost by the next append.
  if (IsInserting() || IsEditing()) Post();
  TNuvraTableNotifyLock notifyLock(*this);
  BeforeAppend();
  ResetModified();
  // AddRecords(1) returns the index of the new record, which becomes both the current record and
  // the inserting one.
  const int index = FTable.AddRecords(1);
  FInsertingIndex = index;
  SetCurrentRecordIndex(index);
  NotifyChanges({ntcRecordCount, ntcState});
  InitNewRecord();
  FID->SetValue(AID);
}

void TNuvraTable::InitNewRecord() {
  // Loaded and imported records bring their own values, so no defaults are filled.
  if (IsLoading() || IsImporting()) return;
  for (TNuvraField* field : FDataFields) {
    // When duplicating, only fields with foNoDuplicate get new values; the others keep the copied
    // ones.
    if (field == FID || (IsDuplicating() && !field->HasOption(foNoDuplicate))) continue;
    const TVariant value = GetNewRecordFieldValue(field);
    if (!value.IsNull()) field->SetAsVariant(value);
  }
  FillNewOwnerFields();
}

TVariant TNuvraTable::GetNewRecordFieldValue(TNuvraField* AField) {
  // An explicit default wins over filling by the clock and over the marks.
  if (AField->NewRecordDefaultValue()) return *AField->NewRecordDefaultValue();
  if (AField->HasOption(foFillNewByNow)) {
    const TDateTime now = AField->HasOption(foDateTimeIsGMT) ? NowUTC() : Now();
    // A date field gets the whole-day part of now (45000.75 gives 45000); a time field gets the
    // fraction (0.75). Other fields with foFillNewByNow fall through and get no value from the
    // clock.
    if (dynamic_cast<TNuvraDateField*>(AField) != nullptr) return TVariant::FromDateTime(std::floor(now));
    if (dynamic_cast<TNuvraTimeField*>(AField) != nullptr) return TVariant::FromDateTime(now - std::floor(now));
  }
  if (AField == FMarks && FMarksTable) {
    const TIDs marks = FMarksTable->MarksEnabledForNewRecords(Date());
    if (!marks.empty()) return IDsToVariant(marks);
  }
  return TVariant::Null();
}

// --- editing ----------------------------------------------------------------------------------------------

void TNuvraTable::Edit() {
  if (FReadLockCount > 0) LogMisuseWithClass(".Edit ReadLockCount");
  CheckReferenced();
  if (!IsRecordIndex(FCurrentRecordIndex)) {
    LogMisuseWithClass(".Edit RecordIndex");
    return;
  }
  // The record being appended or edited is already open for changes.
  if (FInsertingIndex == FCurrentRecordIndex || FEditingIndex == FCurrentRecordIndex) return;
  CurrentCheckWriteAccess(true);
  // Another record still being appended or edited is posted before this one opens.
  if (IsInserting() || IsEditing()) Post();
  TNuvraTableNotifyLock notifyLock(*this);
  BeforeEdit();
  FEditingIndex = FCurrentRecordIndex;
  NotifyChanges({ntcState});
  AfterEdit();
}

void TNuvraTable::BeforeEdit() {
  ResetModified();
  // Old values are kept only when cancelling is allowed. A null field is saved as nullopt, so
  // Cancel clears it again.
  const bool remember = !FNoCancelOnEdit && !HasOption(TNuvraTableOption::ntoNoCancel);
  for (TNuvraField* field : FDataFields) {
    if (remember && !field->IsNull()) {
      field->SetSavedValue(field->AsVariant());
    } else {
      field->SetSavedValue(std::nullopt);
    }
  }
  FEditRemembered = remember;
}

void TNuvraTable::AfterEdit() {
  if (IsLoading() || IsDuplicating() || IsImporting() || FPrevMarks == nullptr || FMarks == nullptr) return;
  // Bookkeeping for AfterPost, not a change of the record.
  FPrevMarks->SetValues(FMarks->Values());
  FPrevMarks->SetModified(false);
}

// --- posting ----------------------------------------------------------------------------------------------

void TNuvraTable::Post() {
  // The indices are captured before they are reset because the hooks below need them. Post with
  // nothing open still notifies the state change and resets the modified flags.
  const int inserting = FInsertingIndex;
  const int editing = FEditingIndex;
  TNuvraTableNotifyLock notifyLock(*this);
  BeforePost(inserting, editing);
  FInsertingIndex = -1;
  FEditingIndex = -1;
  NotifyChanges({ntcState});
  if (inserting >= 0 || editing >= 0) TellRecordPosted(inserting >= 0 ? inserting : editing);
  AfterPost(inserting, editing);
  // This comes after AfterPost so that FieldsToWrite can still see which fields were modified.
  ResetModified();
}

void TNuvraTable::BeforePost(int, int AEditingIndex) {
  UpdateEditorsBeforePost(AEditingIndex);
  if (FMarksTable == nullptr || FMarks == nullptr || IsLoading()) return;
  const TIDs marks = FMarks->Values();
  const TIDs automatic = FMarksTable->WithAutomaticMarksForCurrent(marks);
  // The field is written only when the automatic marks differ, so an unchanged record gets no
  // modified marks.
  if (automatic != marks) FMarks->SetValues(automatic);
}

void TNuvraTable::UpdateAutomaticMarksForAllRecords() {
  if (FMarksTable == nullptr || !FMarksTable->HasAutomaticMarks()) return;
  TNuvraTableReadGuard marksRead(*FMarksTable);
  TNuvraTableLoggingLock loggingLock(*this);
  // Each record is opened and posted so that BeforePost recomputes its automatic marks. The
  // logging lock keeps these posts out of the user's log.
  ForEach([this](bool&) {
    Edit();
    Post();
  });
}

void TNuvraTable::AfterPost(int AInsertingIndex, int AEditingIndex) {
  if (AEditingIndex >= 0 && !IsLoading() && !IsDuplicating() && !IsImporting() && FPrevMarks != nullptr &&
      FMarks != nullptr && !SameIDsAnyOrder(FMarks->Values(), FPrevMarks->Values()))
    MarksChanged();
  if (ShouldWriteTransactions()) WritePostedRecord(AInsertingIndex, AEditingIndex);
}

std::vector<TNuvraField*> TNuvraTable::FieldsToWrite(bool AIsAdd) {
  std::vector<TNuvraField*> fields;
  for (TNuvraField* field : FDataFields) {
    if (field == FID || field->HasOption(foNoStore)) continue;
    // An add writes every required or non-null field; an edit writes only modified fields. The ID
    // and foNoStore fields are never written.
    if (AIsAdd ? field->Required() || !field->IsNull() : field->Modified()) fields.push_back(field);
  }
  return fields;
}

void TNuvraTable::WritePostedRecord(int AInsertingIndex, int AEditingIndex) {
  if (AInsertingIndex < 0 && AEditingIndex < 0) {
    WriteError(FTableName + ".AfterPostNoIndex");
    return;
  }
  const bool isAdd = AInsertingIndex >= 0;
  const int record = isAdd ? AInsertingIndex : AEditingIndex;
  if (!IsRecordIndex(record)) {
    WriteError(FTableName + ".AfterPostNoIndex");
    return;
  }
  // The fields read the posted record through the current record.
  if (FCurrentRecordIndex != record) SetCurrentRecordIndex(record);
  const std::vector<TNuvraField*> fields = FieldsToWrite(isAdd);
  // An edit that changed nothing stored leaves no trace.
  if (!isAdd && fields.empty()) return;
  const TID id = Cur();
  TNuvraTableTransactionGuard transactionGuard(*this);
  TNuvraTransaction& transaction = FDataBase->CurrentTransaction();
  TKnot* action = isAdd ? transaction.WriteActionAdd(FTableName, id) : transaction.WriteActionEdit(FTableName, id);
  for (TNuvraField* field : fields) {
    const std::optional<TVariant>& saved = field->SavedValue();
    // The difference from the saved value is written only for edits where both the saved and the
    // current values exist; otherwise the full value is written.
    if (!isAdd && field->HasOption(foTransactionDifference) && saved && !field->IsNull()) {
      field->SaveValueDifference(*action, *saved);
    } else {
      field->SaveValue(*action);
    }
  }
  transaction.AddTableCharNameUsed(FCharName);
  if (FLogChanges && !LoggingLocked())
    LogUserAction(isAdd ? cUserActionAdd : cUserActionEdit, id, ChangeDetails(fields, !isAdd));
}

void TNuvraTable::ResetModified() {
  // This covers all fields, not just data fields.
  for (TNuvraField* field : FFields) field->SetModified(false);
  FHasModifiedFields = false;
}

// --- cancelling -------------------------------------------------------------------------------------------

void TNuvraTable::Cancel() {
  TNuvraTableNotifyLock notifyLock(*this);
  // Cancelling an append removes the new record. Cancelling an edit puts back the remembered
  // values.
  if (IsInserting()) {
    RemoveInsertedRecord();
  } else if (IsEditing()) {
    RestoreEditedValues();
  }
  FInsertingIndex = -1;
  FEditingIndex = -1;
  NotifyChanges({ntcState});
  ResetModified();
}

void TNuvraTable::SetCurrentAfterRemoval(int AIndex) {
  // Makes the previous record current: removing index 3 selects 2, and removing index 0 selects
  // the new first record, or -1 when the table is empty.
  if (AIndex > 0) {
    SetCurrentRecordIndex(AIndex - 1);
  } else {
    SetCurrentRecordIndex(IsEmpty() ? -1 : 0);
  }
}

void TNuvraTable::RemoveInsertedRecord() {
  const int index = FInsertingIndex;
  // The inserting index is cleared before the record is deleted.
  FInsertingIndex = -1;
  DeleteRecordAt(index);
  SetCurrentAfterRemoval(index);
  NotifyChanges({ntcRecordCount, ntcState});
}

void TNuvraTable::RestoreEditedValues() {
  // Without remembered values (no-cancel editing) the record keeps what it holds: clearing it would lose it.
  if (!FEditRemembered) return;
  if (FCurrentRecordIndex != FEditingIndex) SetCurrentRecordIndex(FEditingIndex);
  for (TNuvraField* field : FDataFields) {
    if (field == FID || field->Calc() != nullptr) continue;
    if (field->SavedValue()) {
      field->SetAsVariant(*field->SavedValue());
    } else {
      field->Clear();
    }
  }
}

// --- deleting ---------------------------------------------------------------------------------------------

void TNuvraTable::Delete() {
  if (FReadLockCount > 0) LogMisuseWithClass(".Delete ReadLockCount");
  CheckReferenced();
  if (!IsRecordIndex(FCurrentRecordIndex)) {
    LogMisuseWithClass(".Delete CurrentRecordIndex");
    return;
  }
  CurrentCheckDeleteAccess(true);
  TNuvraTableNotifyLock notifyLock(*this);
  BeforeDelete();
  // A pending append or edit is dropped, not posted, before the deletion.
  if (IsInserting() || IsEditing()) {
    FInsertingIndex = -1;
    FEditingIndex = -1;
    ResetModified();
    NotifyChanges({ntcState});
  }
  const int index = FCurrentRecordIndex;
  DeleteRecordAt(index);
  SetCurrentAfterRemoval(index);
  NotifyChanges({ntcRecordCount});
  AfterDelete();
}

void TNuvraTable::BeforeDelete() {
  if (IsLoading()) return;
  // The ID and display name are saved before the record goes, because AfterDelete runs after the
  // record is removed.
  FSavedDeletingID = Cur();
  FSavedDeletingDisplayName = FLogChanges ? CurrentDisplayName() : std::string();
}

void TNuvraTable::AfterDelete() {
  if (!ShouldWriteTransactions()) return;
  TNuvraTableTransactionGuard transactionGuard(*this);
  TNuvraTransaction& transaction = FDataBase->CurrentTransaction();
  transaction.WriteActionDelete(FTableName, FSavedDeletingID);
  transaction.AddTableCharNameUsed(FCharName);
  LogUserAction(cUserActionDelete, FSavedDeletingID, FSavedDeletingDisplayName);
}

void TNuvraTable::DeleteWithSubRecords() {
  TNuvraTableTransactionGuard transactionGuard(*this);
  const TID id = Cur();
  DeleteSubRecords();
  // The dependants' deletion may have moved the current record.
  if (Locate(id)) Delete();
}

void TNuvraTable::DeleteRecords(const TIDs& AIDs) {
  TNuvraTableUpdateGuard update(*this, false);
  // An ID that cannot be located, for example a duplicate already deleted earlier in the loop, is
  // skipped.
  for (const TID& id : AIDs)
    if (Locate(id)) DeleteWithSubRecords();
}

}  // namespace nuvra
