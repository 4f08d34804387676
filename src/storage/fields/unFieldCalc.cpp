/*
 * Calculates a field's value for the host table's current record. The base class records which
 * records are calculated in a boolean column, added to the host's column store on first need.
 * RunGuarded wraps every calculation with the host's notifies locked and FRunning set, so a
 * re-entrant CalculateAll returns at once. Each subclass supplies Calculate: an event handler, the
 * first non-null source value, a formula compiled once, or a lookup that matches key fields
 * against a referenced table.
 */
#include "unFieldCalc.h"

#include "cuScopeGuard.h"
#include "cuTable.h"
#include "cuTypedColumns.h"
#include "unFormulaInterface.h"
#include "unNuvraFieldHost.h"

namespace nuvra {

// --- base -------------------------------------------------------------------------------------------------

TNuvraCustomFieldCellCalc::~TNuvraCustomFieldCellCalc() { delete FCalculated; }

// Marking a record false before any column exists does nothing, so the column is created only when
// a record is first marked calculated.
void TNuvraCustomFieldCellCalc::SetCalculated(int ARecordIndex, bool AValue) {
  if (FCalculated == nullptr) {
    if (!AValue) return;
    FCalculated = FField.GetHost()->ColumnStore().AddBooleanColumn();
  }
  FCalculated->SetValues(ARecordIndex, AValue);
}

void TNuvraCustomFieldCellCalc::ResetAll() {
  if (FCalculated != nullptr) FCalculated->FillByValue(false);
}

template <class TJob>
void TNuvraCustomFieldCellCalc::RunGuarded(TJob AJob) {
  TNuvraFieldHost* table = FField.GetHost();
  table->LockNotifies();
  FRunning = true;
  // The guard clears FRunning and unlocks notifies even when the job throws.
  const TScopeExit end([&] {
    FRunning = false;
    table->UnlockNotifies(false);
  });
  AJob();
}

void TNuvraCustomFieldCellCalc::CalculateUnmarkedCurrent(int ARecordIndex) {
  RunGuarded([&] {
    Calculate();
    SetCalculated(ARecordIndex, true);
  });
}

void TNuvraCustomFieldCellCalc::CalculateAll() {
  TNuvraFieldHost* table = FField.GetHost();
  // Skipped during a running calculation, or when every record is already marked calculated.
  if (FRunning || (FCalculated != nullptr && FCalculated->IsAll(true))) return;
  const TNuvraTableQuietVisit visit(*table);
  for (int record = 0; record < table->RecordCount(); ++record) {
    table->SetCurrentRecordIndex(record);
    CalculateCurrent(record);
  }
}

// --- by event ---------------------------------------------------------------------------------------------

void TNuvraFieldCalcByEvent::Calculate() {
  Field().Clear();
  if (FOnCalc) FOnCalc(Field());
}

void TNuvraFieldCalcByEvent::CalculateAll() {
  // With a whole-column handler, a single guarded call fills the column and every record is then
  // marked. Otherwise the records are calculated one by one.
  if (!FOnCalcWholeColumn) return TNuvraCustomFieldCellCalc::CalculateAll();
  if (Running()) return;
  RunGuarded([&] { FOnCalcWholeColumn(Field()); });
  const int count = Field().GetHost()->RecordCount();
  for (int record = 0; record < count; ++record) SetCalculated(record, true);
}

// --- aggregate --------------------------------------------------------------------------------------------

void TNuvraFieldAggregate::Calculate() {
  for (TNuvraField* source : FSourceFields) {
    TVariant value = source->GetAsVariant();
    // The first non-null source in list order wins. With every source null, or no sources at all,
    // the field is cleared.
    if (!value.IsNull()) return Field().SetAsVariant(value);
  }
  Field().Clear();
}

// --- by formula -------------------------------------------------------------------------------------------

TNuvraFieldCalcByFormula::TNuvraFieldCalcByFormula(TNuvraField& AField, std::string AFormulaText)
    : TNuvraCustomFieldCellCalc(AField), FFormulaText(std::move(AFormulaText)) {}

TNuvraFieldCalcByFormula::~TNuvraFieldCalcByFormula() = default;

void TNuvraFieldCalcByFormula::Calculate() {
  if (!FFormula) FFormula = CompileFieldCalculation(FFormulaText, Field());
  Field().SetAsVariant(FFormula->Evaluate());
}

// --- lookup -----------------------------------------------------------------------------------------------

TNuvraFieldLookup::TNuvraFieldLookup(TNuvraField& AField, TNuvraFields AOwnKeyFields, TNuvraField* ARefToValueField,
                                     TNuvraFields ARefSearchFields)
    : TNuvraCustomFieldCellCalc(AField),
      FOwnKeyFields(std::move(AOwnKeyFields)),
      FRefToValueField(ARefToValueField),
      FRefSearchFields(std::move(ARefSearchFields)) {
  // Registering here and unregistering in the destructor stay balanced. After ForgetRefTable the
  // reference is null, so the destructor unregisters nothing.
  if (TNuvraFieldHost* table = RefTable()) table->RegisterReferencingLookupField(&Field());
}

TNuvraFieldLookup::~TNuvraFieldLookup() {
  if (TNuvraFieldHost* table = RefTable()) table->UnregisterReferencingLookupField(&Field());
}

TNuvraFieldHost* TNuvraFieldLookup::RefTable() const {
  return FRefToValueField != nullptr ? FRefToValueField->GetHost() : nullptr;
}

void TNuvraFieldLookup::ForgetRefTable() {
  FRefToValueField = nullptr;
  FRefSearchFields.clear();
}

int TNuvraFieldLookup::FindReferencedRecord() {
  // Only as many key pairs as the shorter list holds are compared: two own keys and three search
  // fields compare two.
  const std::size_t count = std::min(FOwnKeyFields.size(), FRefSearchFields.size());
  if (count == 0) return -1;
  std::vector<TVariant> keys;
  for (std::size_t index = 0; index < count; ++index) {
    keys.push_back(FOwnKeyFields[index]->GetAsVariant());
    if (keys.back().IsNull()) return -1;
  }
  // Candidates come from IndexOf on the first search field, each search resuming after the last
  // hit. The remaining fields must then equal their keys, and the first full match wins.
  for (int record = FRefSearchFields[0]->IndexOf(keys[0], 0); record >= 0;
       record = FRefSearchFields[0]->IndexOf(keys[0], record + 1)) {
    bool all = true;
    for (std::size_t index = 1; index < count && all; ++index)
      all = FRefSearchFields[index]->VariantAtRecord(record) == keys[index];
    if (all) return record;
  }
  return -1;
}

std::string TNuvraFieldLookup::JoinedValuesOf(const std::vector<TVariant>& AKeys) {
  std::string text;
  for (const TVariant& key : AKeys) {
    // Only the first search field is searched. Missing keys and null or array values are skipped,
    // so keys 1, 2, 3 with 2 missing might give "A, C".
    const int record = FRefSearchFields[0]->IndexOf(key, 0);
    if (record < 0) continue;
    const TVariant value = FRefToValueField->VariantAtRecord(record);
    if (value.IsNull() || value.IsArray()) continue;
    if (!text.empty()) text += ", ";
    text += value.AsString();
  }
  return text;
}

void TNuvraFieldLookup::Calculate() {
  Field().Clear();
  // The field stays cleared without a reference or keys, which is also the state after
  // ForgetRefTable.
  if (FRefToValueField == nullptr || FOwnKeyFields.empty() || FRefSearchFields.empty()) return;
  if (FOwnKeyFields.size() == 1) {
    const TVariant key = FOwnKeyFields[0]->GetAsVariant();
    // A single key holding an array yields the joined text of every matched value, not the value
    // of one record.
    if (key.IsArray()) return Field().SetAsVariant(TVariant(JoinedValuesOf(key.AsArray())));
  }
  const int record = FindReferencedRecord();
  if (record >= 0) Field().SetAsVariant(FRefToValueField->VariantAtRecord(record));
}

}  // namespace nuvra
