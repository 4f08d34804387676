#pragma once
// TNuvraTable: a data table. It owns the column store and the fields, keeps the current record through
// which every field value is read and written, and tells listeners what changed. This unit holds what the
// fields rely on: field lists, the current record, record operations that keep the identifier index
// right, notifications and Locate.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cuID.h"
#include "cuTable.h"
#include "unModuleDepending.h"
#include "unNuvraFieldsContainer.h"
#include "unNuvraTableOptions.h"

namespace nuvra {

class TNuvraField;
class TNuvraIDField;

// A table of records identified by TID. Ownership: the table owns its column store and, as sub-nodes, its
// fields; the fields are freed before the column store.
class TNuvraTable : public TNuvraCustomFieldsContainer {
 public:
  // Notification codes sent to listeners: Notify(cTableChangedNotify, changes, 0) and
  // Notify(cFieldDestroyingNotify, field, 0).
  static constexpr std::intptr_t cTableChangedNotify = 1;
  static constexpr std::intptr_t cFieldDestroyingNotify = 4;
  // The deepest nesting of read brackets and update brackets.
  static constexpr int cMaxStackDepth = 512;

  // Creates the column store and the standard identifier field "ID".
  explicit TNuvraTable(std::string_view ATableName, TNuvraTableOptions AOptions = {});
  ~TNuvraTable() override;

  TNuvraTable* GetTable() const override { return const_cast<TNuvraTable*>(this); }
  const std::string& TableName() const { return FTableName; }
  TNuvraTableOptions Options() const { return FOptions; }
  int TableVersion() const { return FTableVersion; }
  // The column store. Fields add their columns to it; record operations go through the table so that the
  // identifier index stays right, and columns are freed only by the fields that made them.
  TTable& ColumnStore() { return FTable; }

  // --- fields ---
  int FieldCount() const { return static_cast<int>(FFields.size()); }
  TNuvraField* Fields(int AIndex) const { return FFields[AIndex]; }
  int DataFieldCount() const { return static_cast<int>(FDataFields.size()); }
  TNuvraField* DataFields(int AIndex) const { return FDataFields[AIndex]; }
  int IndexOfField(const TNuvraField* AField) const;
  // The field of that name (case-sensitive), or nullptr.
  TNuvraField* FindField(std::string_view AFieldName) const;
  TNuvraIDField* ID() const { return FID; }
  const std::vector<TNuvraField*>& LookupFields() const { return FLookupFields; }
  const std::vector<TNuvraField*>& ReferencedByLookupFields() const { return FReferencedByLookupFields; }
  // Called by the fields as they are created and destroyed.
  void RegisterField(TNuvraField* AField);
  void UnregisterField(TNuvraField* AField);
  void RegisterLookupField(TNuvraField* AField);
  void RegisterReferencingLookupField(TNuvraField* AField);
  void UnregisterReferencingLookupField(TNuvraField* AField);
  bool HasModifiedFields() const { return FHasModifiedFields; }
  void SetHasModifiedFields(bool AValue) { FHasModifiedFields = AValue; }

  // --- records and the current record ---
  int RecordCount() const { return FTable.RecordCount(); }
  int CurrentRecordIndex() const { return FCurrentRecordIndex; }
  bool IsRecordIndex(int AIndex) const { return AIndex >= 0 && AIndex < RecordCount(); }
  // Moves the current record (-1: none) and notifies ntcCurrentIndex outside reads.
  void SetCurrentRecordIndex(int AIndex);
  bool Bof() const { return FBof; }
  bool Eof() const { return FEof; }
  int InsertingIndex() const { return FInsertingIndex; }
  bool IsInserting() const { return FInsertingIndex >= 0; }
  int EditingIndex() const { return FEditingIndex; }
  bool IsEditing() const { return FEditingIndex >= 0; }
  int ReadLockCount() const { return FReadLockCount; }
  // Adds records at the end; returns the index of the first.
  int AddRecords(int ACount = 1);
  void InsertRecords(int AIndex, int ACount = 1);
  // Deletes one record; the identifier index follows, the current record keeps pointing at the same record
  // or, when that was the deleted one, at the index it had (the last record when it was the last).
  void DeleteRecordAt(int AIndex);
  void ExchangeRecords(int AIndex1, int AIndex2);
  void MoveRecord(int ACurIndex, int ANewIndex);
  void SortRecords(const TCompareRecordsFunc& ACompare);
  // Removes every record; the identifier index is dropped.
  void ClearRecords();

  // --- locating ---
  // Whether the identifier field may keep its bucket index (not for "Log", single-record tables, or while
  // the table is being cleared).
  bool IDIndexAllowed() const;
  bool Locate(const TID& AID, TNuvraTableLocateOptions AOptions = {});

  // --- references ---
  int RefCount() const { return FRefCount; }
  void AddRef() { ++FRefCount; }
  void Release();

  // --- notifications ---
  void NotifyChanges(TNuvraTableChanges AChanges);
  void LockNotifies() { ++FNotifyLockCount; }
  // At the outermost unlock, ANotify sends the pending changes; otherwise they are discarded.
  void UnlockNotifies(bool ANotify = true);
  int NotifyLockCount() const { return FNotifyLockCount; }

  // --- modules ---
  TModuleDepending* ModuleDepending() const { return FModuleDepending.get(); }
  TNuvraTable* NeedModule(TModuleCode AModule);
  TNuvraTable* NeedAnyModule(const TModuleCodes& AModules);
  bool Active() const { return FActive; }
  // Sets the table's active flag by its dependency, passes it on to the cells, then tells every field
  // (ModulesChanged).
  void UpdateActiveByModules(const TModuleCodes& AEnabledModules);

 protected:
  // After a data change: resets the cached values of lookup fields of other tables reading this one.
  virtual void DataChanged();

 private:
  // Decodes deferred field data and drops the identifier index before records change their order.
  void BeforeRecordOrderChange();
  void ClampCurrentRecordIndex();

  TTable FTable;
  std::string FTableName;
  TNuvraTableOptions FOptions;
  std::vector<TNuvraField*> FFields;
  std::vector<TNuvraField*> FDataFields;
  std::vector<TNuvraField*> FLookupFields;
  std::vector<TNuvraField*> FReferencedByLookupFields;
  TNuvraIDField* FID = nullptr;
  bool FHasModifiedFields = false;
  int FTableVersion = 1;
  TNuvraTableChanges FChanges;
  int FNotifyLockCount = 0;
  bool FDataChanging = false;
  std::unique_ptr<TModuleDepending> FModuleDepending;
  bool FActive = true;
  int FRefCount = 0;
  int FCurrentRecordIndex = -1;
  bool FBof = true;
  bool FEof = true;
  int FInsertingIndex = -1;
  int FEditingIndex = -1;
  int FReadLockCount = 0;
  int FClearing = 0;
  bool FDestroying = false;
};

}  // namespace nuvra
