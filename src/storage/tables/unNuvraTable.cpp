/*
 * The table's lifecycle, its field registry, its record operations and its change notifications.
 * Record operations act on the column store FTable, then keep the identifier field's index in step
 * (dropping it or telling it of a deletion), correct the current record index, tell the record
 * observers and post the changes through NotifyChanges. NotifyChanges collects changes in FChanges
 * while notifications are locked. At the outermost unlock it sends them all at once: a data change
 * raises the table version, tells the database and resets the lookup calculations of fields that
 * read this table, and then listeners get cTableChangedNotify.
 */
#include "unNuvraTable.h"

#include <algorithm>

#include "cuLocalization.h"
#include "cuLog.h"
#include "unFieldCalc.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unNuvraTableGuards.h"

namespace nuvra {

using enum TNuvraTableChange;

namespace {
constexpr TLocalizedText cIDCaption = {"Identifier", "Идентификатор записи"};
constexpr TLocalizedText cInArchiveCaption = {"In archine", "В архиве"};
constexpr TLocalizedText cRecordNotFound = {
    "Record not found in the data base.\r\n\r\nPossibly it was deleted or archived.",
    "Запись не найдена в базе данных.\r\n\r\nВозможно, запись была удалена или находится в архиве."};

// The changes that are changes of data: they advance the table version.
bool HasDataChange(TNuvraTableChanges AChanges) {
  // True when AChanges shares any member with the three data kinds. For example, {ntcCurrentIndex,
  // ntcData} gives true, while {ntcLayout} or {ntcFieldAttribs} gives false, so layout and
  // attribute changes never raise the version.
  return !(AChanges * TNuvraTableChanges{ntcRecordCount, ntcCurrentRecordData, ntcData}).IsEmpty();
}
}  // namespace

// With a null database FLogChanges is false and the single-record append below is skipped.
TNuvraTable::TNuvraTable(std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTable(nullptr, cIndependentCharName, ATableName, AOptions) {}

TNuvraTable::TNuvraTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                         TNuvraTableOptions AOptions)
    : FTableName(ATableName),
      FCharName(ACharName),
      FOptions(AOptions),
      FDataBase(ADataBase),
      FLogChanges(ADataBase != nullptr),
      FTableUserAccessItemName(ATableName) {
  // Each field registered here posts ntcLayout; holding notifications and then unlocking with
  // false discards them, so no listener hears of construction. Standard fields come before owner
  // fields, which later fields are placed in front of.
  LockNotifies();
  CreateStandardFields();
  CreateOwnerFields();
  UnlockNotifies(false);
  // The discarded changes never raised the version, so the table starts at 1.
  FTableVersion = 1;
  if (FDataBase != nullptr && HasOption(TNuvraTableOption::ntoSingleRecordTable)) {
    // The one record of a database's single-record table exists for good: appended with its defaults,
    // never written as an action. Independent tables start empty, whatever their options.
    IncRefCount();
    AppendWithID(GenerateUniqueID());
    // Clearing the inserting index ends the append without Post, so IsInserting is false and
    // PostedRecordCount includes this record.
    FInsertingIndex = -1;
    ResetModified();
  }
}

void TNuvraTable::NameSingleRecord(std::string_view AID) {
  // An independent table has no record here, so nothing is named.
  if (RecordCount() == 0) return;
  SetCurrentRecordIndex(0);
  // The mark lasts to the end of the scope and covers only the SetValue; record 0 stays current
  // afterwards.
  const TNuvraTableLoadingMark loading(*this);
  ID()->SetValue(TID(AID));
}

void TNuvraTable::CreateStandardFields() {
  using enum TNuvraFieldOption;
  // Hidden, read-only, required, fixed and never duplicated; the table's FID pointer is cleared
  // again if the field unregisters.
  FID = new TNuvraIDField(this, "ID", GetLocalizedText(cIDCaption),
                          {foHidden, foReadOnly, foRequired, foNoDuplicate, foFixed});
  FID->SetMacro("ID");
  // "ACH" exists only with ntoArchiving; otherwise InArchive() is nullptr.
  if (HasOption(TNuvraTableOption::ntoArchiving))
    FInArchive = AddIntegerField(this, "ACH", GetLocalizedText(cInArchiveCaption));
  CreateMarksFields();
}

TNuvraDateField* TNuvraTable::AddActualFromField(std::string_view ACaption, std::string_view ADescription) {
  FActualFrom = AddDateField(this, "ActualFrom", ACaption);
  FActualFrom->SetDescription(ADescription);
  FActualFrom->SetMacro("ACTUALFROM");
  return FActualFrom;
}

TNuvraDateField* TNuvraTable::AddActualToField(std::string_view ACaption, std::string_view ADescription) {
  FActualTo = AddDateField(this, "ActualTo", ACaption);
  FActualTo->SetDescription(ADescription);
  FActualTo->SetMacro("ACTUALTO");
  return FActualTo;
}

TNuvraTable::~TNuvraTable() {
  // The fields free their columns, so they go while the column store still exists.
  FDestroying = true;
  // Lookup fields of other tables that read this table forget it before it goes.
  for (TNuvraField* field : FReferencedByLookupFields)
    if (TNuvraFieldLookup* lookup = field->Lookup()) lookup->ForgetRefTable();
  ClearSub();
  if (FDataBase != nullptr) FDataBase->TableFreed(*this);
}

TNuvraStringField* TNuvraTable::AddNameField(std::string_view ACaption) {
  TNuvraStringField* field = AddStringField(this, "Name", ACaption);
  field->SetMacro("NAME");
  // A Name field added here becomes the display-name field explicitly, not just through the "Name"
  // fallback.
  SetDisplayNameField(field);
  return field;
}

TNuvraMemoField* TNuvraTable::AddNotesField(std::string_view ACaption, std::string_view ADescription) {
  TNuvraMemoField* field = AddMemoField(this, "Notes", ACaption);
  field->SetDescription(ADescription);
  field->SetMacro("NOTES");
  return field;
}

// --- fields -----------------------------------------------------------------------------------------------

int TNuvraTable::IndexOfField(const TNuvraField* AField) const {
  const auto found = std::find(FFields.begin(), FFields.end(), AField);
  // The position in FFields, counting non-data fields; -1 when the field is not registered.
  return found == FFields.end() ? -1 : static_cast<int>(found - FFields.begin());
}

TNuvraField* TNuvraTable::FindField(std::string_view AFieldName) const {
  // The first field whose name matches exactly wins.
  for (TNuvraField* field : FFields)
    if (field->FieldName() == AFieldName) return field;
  return nullptr;
}

void TNuvraTable::MoveField(TNuvraField* AField, int AIndex) {
  const int from = IndexOfField(AField);
  // AIndex must already be a valid position; an unknown field or an out-of-range index leaves the
  // order and sends nothing.
  if (from < 0 || AIndex < 0 || AIndex >= FieldCount()) return;
  FFields.erase(FFields.begin() + from);
  FFields.insert(FFields.begin() + AIndex, AField);
  if (AField->IsDataField()) {
    // The data fields keep the order of the fields.
    std::erase(FDataFields, AField);
    // The field's data-field place is the number of data fields before AIndex in the new order.
    // Example: fields [A d, B, C d, D d]; moving D to 1 gives [A, D, B, C], one data field (A)
    // before it, so data fields become [A, D, C].
    auto place = FDataFields.begin();
    for (int index = 0; index < AIndex; ++index)
      if (FFields[index]->IsDataField()) ++place;
    FDataFields.insert(place, AField);
  }
  NotifyChanges({ntcLayout});
}

void TNuvraTable::RegisterField(TNuvraField* AField) {
  FFields.insert(PlaceBeforeOwnerFields(FFields), AField);
  // Both lists use the same owner-field boundary, so data fields keep the order of the fields.
  if (AField->IsDataField()) FDataFields.insert(PlaceBeforeOwnerFields(FDataFields), AField);
  NotifyChanges({ntcLayout});
}

void TNuvraTable::UnregisterField(TNuvraField* AField) {
  std::erase(FFields, AField);
  std::erase(FDataFields, AField);
  std::erase(FLookupFields, AField);
  std::erase(FReferencedByLookupFields, AField);
  if (AField == FID) FID = nullptr;
  if (FDestroying) return;
  // Listeners get the field's address before the layout change, while they can still match it.
  Notify(cFieldDestroyingNotify, reinterpret_cast<std::intptr_t>(AField), 0);
  NotifyChanges({ntcLayout});
}

void TNuvraTable::RegisterLookupField(TNuvraField* AField) {
  // Repeated registration is ignored; the same holds below.
  if (std::find(FLookupFields.begin(), FLookupFields.end(), AField) == FLookupFields.end())
    FLookupFields.push_back(AField);
}

void TNuvraTable::RegisterReferencingLookupField(TNuvraField* AField) {
  if (std::find(FReferencedByLookupFields.begin(), FReferencedByLookupFields.end(), AField) ==
      FReferencedByLookupFields.end())
    FReferencedByLookupFields.push_back(AField);
}

void TNuvraTable::UnregisterReferencingLookupField(TNuvraField* AField) {
  std::erase(FReferencedByLookupFields, AField);
}

// --- records ----------------------------------------------------------------------------------------------

void TNuvraTable::SetCurrentRecordIndex(int AIndex) {
  FCurrentRecordIndex = AIndex;
  // Bof and Eof are both set only when there is no current record; any index of 0 or more clears
  // both.
  FBof = AIndex < 0;
  FEof = AIndex < 0;
  // Inside a read the move is silent, since EndRead restores the position.
  if (FReadLockCount == 0) NotifyChanges({ntcCurrentIndex});
}

void TNuvraTable::TrimStorage() {
  // The identifier index is trimmed only when the column store reports it trimmed something.
  if (FTable.TrimStorage() && FID != nullptr) FID->TrimIndex();
}

void TNuvraTable::ClampCurrentRecordIndex() {
  // Example: 3 records, current 2, record 2 deleted: the count is 2, so the current record becomes
  // 1. An empty table gives -1.
  if (FCurrentRecordIndex >= RecordCount()) SetCurrentRecordIndex(RecordCount() - 1);
}

void TNuvraTable::BeforeRecordOrderChange() {
  for (TNuvraField* field : FFields) field->DecodeDeferredData();
  if (FID != nullptr) FID->DropIndex();
}

int TNuvraTable::AddRecords(int ACount) {
  // Appending keeps the identifier index and the current record; a count of 0 or less changes
  // nothing observable but still returns the store's answer.
  const int first = FTable.AddRecords(ACount);
  if (ACount > 0) {
    TellRecordsReset();
    NotifyChanges({ntcRecordCount});
  }
  return first;
}

void TNuvraTable::InsertRecords(int AIndex, int ACount) {
  if (ACount <= 0) return;
  BeforeRecordOrderChange();
  FTable.InsertRecords(AIndex, ACount);
  // Keeps the same record current: current 5, two records inserted at 3, gives 7. It is assigned
  // directly, so no ntcCurrentIndex is posted.
  if (FCurrentRecordIndex >= AIndex) FCurrentRecordIndex += ACount;
  TellRecordsReset();
  NotifyChanges({ntcRecordCount});
}

void TNuvraTable::DeleteRecordAt(int AIndex) {
  if (AIndex < 0 || AIndex >= RecordCount()) return;
  for (TNuvraField* field : FFields) field->DecodeDeferredData();
  // The index is told of the record before it leaves, so it is kept rather than dropped.
  if (FID != nullptr) FID->RecordDeleting(AIndex);
  FTable.DeleteRecord(AIndex);
  // A current record after the deleted one moves down with it; when the deleted record itself was
  // current, the index stays and names the next record. Example: 4 records, current 3, record 3
  // deleted: the clamp gives 2.
  if (FCurrentRecordIndex > AIndex) --FCurrentRecordIndex;
  TellRecordRemoved(AIndex);
  ClampCurrentRecordIndex();
  NotifyChanges({ntcRecordCount});
}

void TNuvraTable::ExchangeRecords(int AIndex1, int AIndex2) {
  BeforeRecordOrderChange();
  // The count is unchanged, so these post ntcData; the current index is not adjusted and names
  // whatever record lands there.
  FTable.ExchangeRecords(AIndex1, AIndex2);
  TellRecordsReset();
  NotifyChanges({ntcData});
}

void TNuvraTable::MoveRecord(int ACurIndex, int ANewIndex) {
  BeforeRecordOrderChange();
  FTable.MoveRecord(ACurIndex, ANewIndex);
  TellRecordsReset();
  NotifyChanges({ntcData});
}

void TNuvraTable::SortRecords(const TCompareRecordsFunc& ACompare) {
  BeforeRecordOrderChange();
  FTable.SortRecords(ACompare);
  TellRecordsReset();
  NotifyChanges({ntcData});
}

void TNuvraTable::ClearRecords() {
  // While FClearing is non-zero IDIndexAllowed is false, so the identifier index is not rebuilt
  // mid-clear; with notifications held, listeners get the record-count and current-index changes
  // in one batch.
  ++FClearing;
  LockNotifies();
  if (FID != nullptr) FID->DropIndex();
  for (TNuvraField* field : FFields) field->DecodeDeferredData();
  FTable.ClearRecords();
  TellRecordsReset();
  SetCurrentRecordIndex(-1);
  FInsertingIndex = -1;
  FEditingIndex = -1;
  NotifyChanges({ntcRecordCount});
  --FClearing;
  UnlockNotifies();
}

// --- record observers -------------------------------------------------------------------------------------

void TNuvraTable::AttachRecordObserver(std::unique_ptr<TNuvraTableRecordObserver> AObserver) {
  // Observers are kept and told in the order they were attached; no duplicate check is made.
  FRecordObservers.push_back(std::move(AObserver));
}

void TNuvraTable::TellRecordPosted(int ARecord) {
  for (const std::unique_ptr<TNuvraTableRecordObserver>& observer : FRecordObservers) observer->RecordPosted(ARecord);
}

void TNuvraTable::TellRecordRemoved(int ARecord) {
  for (const std::unique_ptr<TNuvraTableRecordObserver>& observer : FRecordObservers) observer->RecordRemoved(ARecord);
}

void TNuvraTable::TellRecordsReset() {
  for (const std::unique_ptr<TNuvraTableRecordObserver>& observer : FRecordObservers) observer->RecordsReset();
}

// --- locating ---------------------------------------------------------------------------------------------

bool TNuvraTable::IDIndexAllowed() const {
  return FClearing == 0 && FTableName != "Log" && !FOptions.Contains(TNuvraTableOption::ntoSingleRecordTable);
}

bool TNuvraTable::Locate(const TID& AID, TNuvraTableLocateOptions AOptions) {
  using enum TNuvraTableLocateOption;
  if (FID == nullptr) return false;
  // Fast path: the current record already has AID, so it answers true without searching or moving.
  if (!AID.empty() && FCurrentRecordIndex >= 0 && FID->StoredID(FCurrentRecordIndex) == AID) return true;
  // An empty identifier is not found, and raises like any other identifier that is not.
  int found = -1;
  if (!AID.empty())
    found = AOptions.Contains(ntloFromCurrent) ? (FEof ? -1 : FID->IndexOfID(AID, FCurrentRecordIndex))
                                               : FID->IndexOfID(AID, 0);
  if (found >= 0) {
    if (!AOptions.Contains(ntloNoChangeCurrentRecordIndex)) SetCurrentRecordIndex(found);
    return true;
  }
  // A missing identifier field answers false earlier without raising, whatever the options.
  if (AOptions.Contains(ntloRaiseException)) RaiseRecordNotFound(AID);
  return false;
}

void TNuvraTable::RaiseRecordNotFound(std::string_view AWhat) const {
  // The error is logged before the localized message is raised; the raise does not return.
  WriteError(FTableName + ".RecordNotFound " + std::string(AWhat));
  RaiseLocalizedText(cRecordNotFound);
}

// --- notifications ----------------------------------------------------------------------------------------

void TNuvraTable::NotifyChanges(TNuvraTableChanges AChanges) {
  // The name lists go at once, so that no list read while notifications are held shows old names.
  if (HasDataChange(AChanges)) DropNames();
  FChanges += AChanges;
  if (FNotifyLockCount > 0) return;
  // The set is copied and cleared before anything is called, so changes posted by DataChanged or
  // by listeners start a fresh set.
  const TNuvraTableChanges changes = FChanges;
  FChanges = {};
  if (HasDataChange(changes)) {
    // One increase per flush: three ntcData changes inside a lock raise the version once.
    ++FTableVersion;
    if (FDataBase != nullptr) FDataBase->DataChanged(*this);
    DataChanged();
  }
  // An empty set, as from an unlock with nothing pending, sends nothing.
  if (!changes.IsEmpty()) Notify(cTableChangedNotify, static_cast<std::intptr_t>(changes.Bits()), 0);
}

void TNuvraTable::UnlockNotifies(bool ANotify) {
  // An unbalanced unlock is logged and ignored; the count stays at 0.
  if (FNotifyLockCount == 0) {
    WriteError(FTableName + ".UnlockNotifies NotifyLockCount");
    return;
  }
  if (--FNotifyLockCount > 0) return;
  if (ANotify) {
    NotifyChanges({});
  } else {
    // Discarded changes never raise the version or reach the database.
    FChanges = {};
  }
}

void TNuvraTable::DataChanged() {
  // Guards against re-entry from anything the resets below cause.
  if (FDataChanging) return;
  FDataChanging = true;
  for (TNuvraField* field : FReferencedByLookupFields) {
    TNuvraCustomFieldCellCalc* calc = field->Calc();
    // Only active fields whose calculation exists and is not running are reset.
    if (field->Active() && calc != nullptr && !calc->Running()) field->ResetAllValuesCalculated();
  }
  FDataChanging = false;
}

// --- modules ----------------------------------------------------------------------------------------------

TNuvraTable* TNuvraTable::NeedModule(TModuleCode AModule) {
  // The dependency is made on first use; a table without one is always active (see
  // UpdateActiveByModules). Returning this allows chaining.
  if (!FModuleDepending) FModuleDepending = std::make_unique<TModuleDepending>();
  FModuleDepending->NeedModule(AModule);
  return this;
}

TNuvraTable* TNuvraTable::NeedAnyModule(const TModuleCodes& AModules) {
  if (!FModuleDepending) FModuleDepending = std::make_unique<TModuleDepending>();
  FModuleDepending->NeedAnyModule(AModules);
  return this;
}

void TNuvraTable::UpdateActiveByModules(const TModuleCodes& AEnabledModules) {
  FActive = !FModuleDepending || FModuleDepending->ActiveForEnabledModules(AEnabledModules);
  for (TNode* node = FirstSub(); node != nullptr; node = node->NextSibling())
    if (auto* cell = dynamic_cast<TNuvraCustomDataCell*>(node)) cell->UpdateActiveByModules(FActive, AEnabledModules);
  for (TNuvraField* field : FFields) field->ModulesChanged();
  // ntcFieldAttribs is not a data change, so the version stays.
  NotifyChanges({ntcFieldAttribs});
}

TDateTime TNuvraTable::CurrentDataFileDate() {
  for (TNuvraField* field : FDataFields) {
    // Only the first data field with that macro counts; a Null value gives 0, as for a table
    // without one.
    if (field->Macro() != "CREATEDATE") continue;
    const TVariant value = field->AsVariant();
    return value.IsNull() ? 0 : DateOf(value.AsDateTime());
  }
  return 0;
}

}  // namespace nuvra
