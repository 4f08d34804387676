#pragma once
// TNuvraCustomDataCell: a field or a group of fields of a data table, with its module dependency, its
// active flags and the current user's access flags.

#include <memory>

#include "unModuleDepending.h"
#include "unNuvraFieldsContainer.h"

namespace nuvra {

// A field or a compound cell. Created under a table or another cell, which owns it as a sub-node. The
// compound behaviour of the base (null test, Clear, Copy, HideTheField) applies to the sub-cells in order.
class TNuvraCustomDataCell : public TNuvraCustomFieldsContainer {
 public:
  // Takes the table from AOwner and attaches the cell as AOwner's last sub-node.
  explicit TNuvraCustomDataCell(TNuvraCustomFieldsContainer* AOwner);
  ~TNuvraCustomDataCell() override;

  TNuvraTable* GetTable() const override { return FTable; }
  TNuvraFieldHost* GetHost() const override { return FHost; }

  // --- modules ---
  TModuleDepending* ModuleDepending() const { return FModuleDepending.get(); }
  TNuvraCustomDataCell* NeedModule(TModuleCode AModule);
  // These two are passed on to the sub-cells.
  TNuvraCustomDataCell* NeedModules(const TModuleCodes& AModules);
  TNuvraCustomDataCell* NeedAnyModule(const TModuleCodes& AModules);

  // --- active and access flags; every change reports ntcFieldAttribs to the table ---
  bool Active() const { return FActiveByModules && FCustomActive; }
  bool ActiveByModules() const { return FActiveByModules; }
  bool CustomActive() const { return FCustomActive; }
  void SetCustomActive(bool AValue);  // passed down to the sub-cells
  bool UserHasReadAccess() const { return FUserHasReadAccess; }
  bool UserHasWriteAccess() const { return FUserHasWriteAccess; }
  void DenyReadAccess();   // clears both flags here and in every sub-cell
  void DenyWriteAccess();  // clears the write flag here and in every sub-cell
  void DenyAccess(bool ADenyRead, bool ADenyWrite);

  // --- values ---
  bool IsNull() { return GetIsNull(); }
  bool HasValue() { return !GetIsNull(); }
  // A compound cell is null when every sub-cell is null.
  virtual bool GetIsNull();
  virtual void ModulesChanged() {}
  // ActiveByModules := the parent's flag and, with a module dependency, its test; passed down.
  virtual void UpdateActiveByModules(bool AParentActive, const TModuleCodes& AEnabledModules);
  virtual void Clear();
  // Takes the current values of the same cell of another table's current record.
  virtual void Copy(TNuvraCustomDataCell& ASource);
  virtual void HideTheField();

 protected:
  // The sub-nodes that are data cells, in order; AOnlyDataFields leaves out fields that are not stored.
  std::vector<TNuvraCustomDataCell*> SubCells(bool AOnlyDataFields) const;
  void ReportFieldAttribs() const;

 private:
  TModuleDepending& EnsureModuleDepending();
  void SetCustomActiveQuietly(bool AValue);
  void ClearAccessFlags(bool ARead);

  TNuvraTable* FTable;
  TNuvraFieldHost* FHost;
  std::unique_ptr<TModuleDepending> FModuleDepending;
  bool FActiveByModules = true;
  bool FCustomActive = true;
  bool FUserHasReadAccess = true;
  bool FUserHasWriteAccess = true;
};

}  // namespace nuvra
