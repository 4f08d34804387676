/*
 * The cleaning schedule table. The constructor builds the date, the kind, the ready flags and
 * lookups into the zones, rooms, cleaning types and cleaners. FinishCleaning marks a set of
 * records done. AfterEdit saves the ready state at the start of an edit into PrevReady, and
 * AfterPost compares it with the posted state to decide whether to raise the done event. AfterPost
 * also raises the assigned event for each inserted record.
 */
#include "unCleaning.h"

#include <fmt/printf.h>

#include "cuScopeGuard.h"
#include "unCleaningTables.h"
#include "unCompoundFieldFactories.h"
#include "unDomainTableVars.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unTableRegistry.h"
#include "unTableVarLookupField.h"
#include "unTriggerEvents.h"

namespace nuvra {

TCleaningTable::TCleaningTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                               TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions),
      FDate(AddDateField(this, "Date", "Дата")),
      FKind(AddEnumField(this, "Kind", "Способ назначения")),
      FCleaningZone(new TNuvraTableVarLookupField(this, &CleaningZonesTable, "CleaningZone", "Зона уборки")),
      FLocation(new TNuvraTableVarLookupField(this, &RoomsTable, "Location", "Позиция")),
      FCleaningType(new TNuvraTableVarLookupField(this, &CleaningTypesTable, "CleaningType", "Вид уборки")),
      FCleaner(new TNuvraTableVarLookupField(this, &CleanersTable, "CleanerPerson", "Горничная")),
      FReady(AddBooleanField(this, "Ready", "Выполнено")),
      FPrevReady(AddBooleanField(this, "PrevReady", "Было выполнено", {TNuvraFieldOption::foHidden})) {
  // This gives the table the caption, the access item and the module that every cleaning table
  // shares.
  MakeCleaningTable(*this, "Уборка");
  // Kind 0 means the cleaning was assigned by hand and 1 means it was assigned automatically; no
  // other values are defined here.
  FKind->Enum().Add(0, -1, "Назначено вручную");
  FKind->Enum().Add(1, -1, "Назначено автоматически");
  FSetDateTime = AddDateTimeFields(this, "Set", "Дата назначения", "Время назначения");
  SetTransactionsPriority(TNuvraTransactionPriority::ntpLow);
  // Records are sorted by date first, then by the location's name, then by the cleaning type's
  // name.
  SetSortFieldsByDefault({FDate, FLocation->Name(), FCleaningType->Name()});
}

void TCleaningTable::FinishCleaning(const TIDs& ACleaning, const TID& ACleaner) {
  // The first pass only checks the right to write each record, so a refusal stops the call before
  // any record has changed.
  ForEachRead(ACleaning, [this](bool&) { CurrentCheckWriteAccess(true); });
  ForEach(ACleaning, [this, &ACleaner](bool&) {
    if (FReady->Value()) return;
    Edit();
    // If setting a field or Post throws, this cancels the edit so the table does not stay in edit
    // mode.
    const TScopeFailure cancel([this] { Cancel(); });
    FReady->SetValue(true);
    FCleaner->ID()->SetValue(ACleaner);
    Post();
  });
}

std::string TCleaningTable::CurrentDisplayName() {
  // The place is the location's name when a location is set, otherwise the zone's name. For
  // example, an empty location with the zone "Холл" gives "<type> <date> в Холл".
  const std::string place =
      FLocation->ID()->Value().empty() ? FCleaningZone->Name()->Value() : FLocation->Name()->Value();
  return fmt::sprintf("%s %s в %s", FCleaningType->Name()->Value(), FDate->AsDisplayText(), place);
}

void TCleaningTable::AfterEdit() {
  TNuvraTable::AfterEdit();
  // PrevReady is not touched while loading, duplicating or importing, so those records keep the
  // value they carry.
  if (!IsLoading() && !IsDuplicating() && !IsImporting()) FPrevReady->SetValue(FReady->Value());
}

void TCleaningTable::AfterPost(int AInsertingIndex, int AEditingIndex) {
  TNuvraTable::AfterPost(AInsertingIndex, AEditingIndex);
  if (!RaisesEvents()) return;
  // A non-negative AInsertingIndex means this post inserted a new record.
  if (AInsertingIndex >= 0) CallTriggerForCurrent(cCleaningAssignedEvent, tepkAutomatic);
  // The done event fires only on a change from not done to done; saving a record that was already
  // done raises nothing.
  if (!FPrevReady->Value() && FReady->Value()) CallTriggerForCurrent(cCleaningDoneEvent, tepkAutomatic);
}

void InstallCleaningTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TCleaningTable>(ARegistry, "TCleaningTable");
}

}  // namespace nuvra
