/*
 * Implements what all data cells share: module requirements, active and access flags, and compound
 * operations that walk the sub-cells in sibling order. The flag setters change the whole subtree
 * quietly and then send a single ntcFieldAttribs report to the host. UpdateActiveByModules carries
 * the parent's result down, so an inactive cell makes every cell below it inactive.
 */
#include "unNuvraDataCell.h"

#include "unNuvraField.h"
#include "unNuvraFieldHost.h"

namespace nuvra {

// FTable and FHost are copied from the owner before SetOwner, so GetTable and GetHost answer from
// this cell's own fields from the start.
TNuvraCustomDataCell::TNuvraCustomDataCell(TNuvraCustomFieldsContainer* AOwner)
    : FTable(AOwner->GetTable()), FHost(AOwner->GetHost()) {
  SetOwner(AOwner);
}

TNuvraCustomDataCell::~TNuvraCustomDataCell() = default;

// The dependency object is made only on first need; a cell that never needs a module keeps a null
// pointer, which UpdateActiveByModules reads as no restriction.
TModuleDepending& TNuvraCustomDataCell::EnsureModuleDepending() {
  if (!FModuleDepending) FModuleDepending = std::make_unique<TModuleDepending>();
  return *FModuleDepending;
}

// Unlike NeedModules and NeedAnyModule, this requirement stays on this cell alone; each of the
// three returns this for chaining.
TNuvraCustomDataCell* TNuvraCustomDataCell::NeedModule(TModuleCode AModule) {
  EnsureModuleDepending().NeedModule(AModule);
  return this;
}

TNuvraCustomDataCell* TNuvraCustomDataCell::NeedModules(const TModuleCodes& AModules) {
  EnsureModuleDepending().NeedModules(AModules);
  for (TNuvraCustomDataCell* cell : SubCells(false)) cell->NeedModules(AModules);
  return this;
}

TNuvraCustomDataCell* TNuvraCustomDataCell::NeedAnyModule(const TModuleCodes& AModules) {
  EnsureModuleDepending().NeedAnyModule(AModules);
  for (TNuvraCustomDataCell* cell : SubCells(false)) cell->NeedAnyModule(AModules);
  return this;
}

// Recursion without reporting, so SetCustomActive sends one ntcFieldAttribs for the whole subtree
// instead of one per cell.
void TNuvraCustomDataCell::SetCustomActiveQuietly(bool AValue) {
  FCustomActive = AValue;
  for (TNuvraCustomDataCell* cell : SubCells(false)) cell->SetCustomActiveQuietly(AValue);
}

void TNuvraCustomDataCell::SetCustomActive(bool AValue) {
  SetCustomActiveQuietly(AValue);
  ReportFieldAttribs();
}

// Write access is cleared in either case, so withdrawing read access also withdraws write access.
void TNuvraCustomDataCell::ClearAccessFlags(bool ARead) {
  if (ARead) FUserHasReadAccess = false;
  FUserHasWriteAccess = false;
  for (TNuvraCustomDataCell* cell : SubCells(false)) cell->ClearAccessFlags(ARead);
}

void TNuvraCustomDataCell::DenyReadAccess() {
  ClearAccessFlags(true);
  ReportFieldAttribs();
}

void TNuvraCustomDataCell::DenyWriteAccess() {
  ClearAccessFlags(false);
  ReportFieldAttribs();
}

// Read denial wins: with both flags set only DenyReadAccess runs, and it clears write access too.
void TNuvraCustomDataCell::DenyAccess(bool ADenyRead, bool ADenyWrite) {
  if (ADenyRead) {
    DenyReadAccess();
  } else if (ADenyWrite) {
    DenyWriteAccess();
  }
}

// A cell with no data sub-cells counts as null.
bool TNuvraCustomDataCell::GetIsNull() {
  for (TNuvraCustomDataCell* cell : SubCells(false))
    if (!cell->GetIsNull()) return false;
  return true;
}

void TNuvraCustomDataCell::UpdateActiveByModules(bool AParentActive, const TModuleCodes& AEnabledModules) {
  FActiveByModules = AParentActive && (!FModuleDepending || FModuleDepending->ActiveForEnabledModules(AEnabledModules));
  for (TNuvraCustomDataCell* cell : SubCells(false)) cell->UpdateActiveByModules(FActiveByModules, AEnabledModules);
}

void TNuvraCustomDataCell::Clear() {
  for (TNuvraCustomDataCell* cell : SubCells(true)) cell->Clear();
}

// Cells are paired by position; the extra cells of the longer list are left untouched.
void TNuvraCustomDataCell::Copy(TNuvraCustomDataCell& ASource) {
  const std::vector<TNuvraCustomDataCell*> targets = SubCells(true);
  const std::vector<TNuvraCustomDataCell*> sources = ASource.SubCells(true);
  for (std::size_t index = 0; index < targets.size() && index < sources.size(); ++index)
    targets[index]->Copy(*sources[index]);
}

void TNuvraCustomDataCell::HideTheField() {
  for (TNuvraCustomDataCell* cell : SubCells(true)) cell->HideTheField();
}

std::vector<TNuvraCustomDataCell*> TNuvraCustomDataCell::SubCells(bool AOnlyDataFields) const {
  std::vector<TNuvraCustomDataCell*> result;
  for (TNode* node = FirstSub(); node != nullptr; node = node->NextSibling()) {
    auto* cell = dynamic_cast<TNuvraCustomDataCell*>(node);
    if (cell == nullptr) continue;
    if (AOnlyDataFields) {
      auto* field = dynamic_cast<TNuvraField*>(cell);
      if (field != nullptr && !field->IsDataField()) continue;
    }
    result.push_back(cell);
  }
  return result;
}

void TNuvraCustomDataCell::ReportFieldAttribs() const { FHost->NotifyChanges({TNuvraTableChange::ntcFieldAttribs}); }

}  // namespace nuvra
