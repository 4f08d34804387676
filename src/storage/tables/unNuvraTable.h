#pragma once
// TNuvraTable: a data table. It owns the column store and the fields, keeps the current record through
// which every field value is read and written, brackets reads and updates, writes posted changes into the
// database's transaction and the user-action log, and tells listeners what changed. The operations are
// split by concept: unNuvraTable.cpp (construction, fields, records, notifications), unNuvraTableLocate.cpp
// (navigation and locating), unNuvraTableBrackets.cpp (references and brackets), unNuvraTableEditing.cpp
// (append, edit, post, cancel, delete), unNuvraTableForEach.cpp (walks, collections, actuality),
// unNuvraTableMarkFields.cpp (the marks table and its fields), unNuvraTableOwnerFields.cpp,
// unNuvraTableSortWeight.cpp, unNuvraTableEditors.cpp (standard fields), unNuvraTableNames.cpp (cached name
// lists) and unNuvraTableRights.cpp (the user's rights on records).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cuDateTime.h"
#include "cuID.h"
#include "cuTable.h"
#include "unMarksTableFactory.h"
#include "unModuleDepending.h"
#include "unNuvraFieldHost.h"
#include "unNuvraFieldOptions.h"
#include "unNuvraFieldsContainer.h"
#include "unNuvraRecordLink.h"
#include "unNuvraTableOptions.h"
#include "unNuvraTableRecordObserver.h"
#include "unRecordAccess.h"
#include "unTableDataBaseLink.h"
#include "unTableTriggers.h"

namespace nuvra {

struct TDatePeriod;
class TMarksTable;
class TNuvraField;
class TNuvraIDField;
class TNuvraIntegerField;
class TNuvraRefsField;
class TNuvraCustomRefField;
class TNuvraDateField;
class TNuvraTableLoader;
class TNuvraDateTimeFields;
class TNuvraTableVarLookupField;
class TNuvraRefField;
class TTableMacros;

// The part of a table that reads its data files: the loader (unNuvraTableLoading.h) derives from it. The
// database keeps the loaders of its tables; a table whose database keeps none holds its own through this base.
class TNuvraTableFilesPart {
 public:
  virtual ~TNuvraTableFilesPart() = default;
};
class TNuvraMemoField;
class TNuvraStringField;

// A callback run on the current record of a walk; setting ABreak ends the walk.
using TRecordProcess = std::function<void(bool& ABreak)>;
// A callback for an identifier a walk over identifiers did not find.
using TRecordProcessUnlocated = std::function<void(const TID& AID)>;

// A table of records identified by TID. Ownership: the table owns its column store and, as sub-nodes, its
// fields; the fields are freed before the column store.
class TNuvraTable : public TNuvraCustomFieldsContainer, public TNuvraFieldHost {
 public:
  // Notification codes sent to listeners: Notify(cTableChangedNotify, changes, 0) and
  // Notify(cFieldDestroyingNotify, field, 0).
  static constexpr std::intptr_t cTableChangedNotify = 1;
  static constexpr std::intptr_t cFieldDestroyingNotify = 4;
  // The deepest nesting of read brackets and update brackets.
  static constexpr int cMaxStackDepth = 512;

  // The char name of tables without a database.
  static constexpr std::string_view cIndependentCharName = "IndpTbl";

  // An independent table (no database, char name "IndpTbl"): it never loads files, writes no transactions
  // and no user-action log, and keeps full access.
  explicit TNuvraTable(std::string_view ATableName, TNuvraTableOptions AOptions = {});
  // A table of the database ADataBase (not owned; it outlives the table) that logs its changes.
  TNuvraTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
              TNuvraTableOptions AOptions);
  ~TNuvraTable() override;

  TNuvraTable* GetTable() const override { return const_cast<TNuvraTable*>(this); }
  TNuvraFieldHost* GetHost() const override { return const_cast<TNuvraTable*>(this); }
  // The class name shown in the misuse log lines ("TNuvraTable.Edit RecordIndex").
  virtual std::string ClassName() const { return "TNuvraTable"; }
  const std::string& TableName() const final { return FTableName; }
  const std::string& CharName() const { return FCharName; }
  TNuvraTableOptions Options() const { return FOptions; }
  bool HasOption(TNuvraTableOption AOption) const { return FOptions.Contains(AOption); }
  int TableVersion() const { return FTableVersion; }
  // Presentation texts and image.
  const std::string& TableCaption() const { return FTableCaption; }
  void SetTableCaption(std::string_view AValue) { FTableCaption = AValue; }
  const std::string& TableDescription() const { return FTableDescription; }
  void SetTableDescription(std::string_view AValue) { FTableDescription = AValue; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue) { FImageIndex = AValue; }
  TTableDataBaseLink* DataBase() const { return FDataBase; }
  bool IsIndependent() const { return FDataBase == nullptr; }
  bool LogChanges() const { return FLogChanges; }
  void SetLogChanges(bool AValue) { FLogChanges = AValue; }
  TNuvraTransactionPriority TransactionsPriority() const { return FTransactionsPriority; }
  void SetTransactionsPriority(TNuvraTransactionPriority AValue) { FTransactionsPriority = AValue; }
  // While > 0 the table is reading its files: no defaults, no transactions, no log.
  bool IsLoading() const { return FLoading > 0; }
  void BeginLoading() { ++FLoading; }
  // The last EndLoading frees the spare capacity the columns and the identifier index kept while they grew.
  void EndLoading() {
    if (FLoading > 0 && --FLoading == 0) TrimStorage();
  }
  bool IsSaving() const { return FSaving > 0; }
  bool IsImporting() const { return FImporting > 0; }
  bool IsDuplicating() const { return FDuplicating > 0; }
  // The column store. Fields add their columns to it; record operations go through the table so that the
  // identifier index stays right, and columns are freed only by the fields that made them.
  TTable& ColumnStore() final { return FTable; }

  // --- fields ---
  int FieldCount() const final { return static_cast<int>(FFields.size()); }
  TNuvraField* Fields(int AIndex) const final { return FFields[AIndex]; }
  int DataFieldCount() const { return static_cast<int>(FDataFields.size()); }
  TNuvraField* DataFields(int AIndex) const { return FDataFields[AIndex]; }
  int IndexOfField(const TNuvraField* AField) const final;
  // The field of that name (case-sensitive), or nullptr.
  TNuvraField* FindField(std::string_view AFieldName) const;
  TNuvraIDField* ID() const { return FID; }
  // Standard fields; nullptr unless the options or the table created them.
  TNuvraIntegerField* InArchive() const { return FInArchive; }
  TNuvraRefsField* Marks() const { return FMarks; }
  TNuvraRefsField* PrevMarks() const { return FPrevMarks; }
  TNuvraDateField* ActualFrom() const { return FActualFrom; }
  TNuvraDateField* ActualTo() const { return FActualTo; }
  // The field that names a record: the one set, else the field named "Name" (nullptr when neither).
  TNuvraField* DisplayNameField() const { return FDisplayNameField != nullptr ? FDisplayNameField : FindField("Name"); }
  void SetDisplayNameField(TNuvraField* AField) { FDisplayNameField = AField; }
  // The default sort of the presentation.
  const std::vector<TNuvraField*>& SortFieldsByDefault() const { return FSortFieldsByDefault; }
  void SetSortFieldsByDefault(std::vector<TNuvraField*> AFields) { FSortFieldsByDefault = std::move(AFields); }
  // The marks of the records (ntoUseMarksTable), given by the marks factory of the database: its registered
  // marks table of this table, or an in-memory one. A table whose database supplies no factory makes
  // in-memory marks through a factory of its own.
  TMarksTable* MarksTable() const { return FMarksTable; }
  // Moves AField to position AIndex among the fields (and among the data fields to the same relative place).
  void MoveField(TNuvraField* AField, int AIndex);
  const std::vector<TNuvraField*>& LookupFields() const { return FLookupFields; }
  const std::vector<TNuvraField*>& ReferencedByLookupFields() const { return FReferencedByLookupFields; }
  // Called by the fields as they are created and destroyed.
  void RegisterField(TNuvraField* AField) final;
  void UnregisterField(TNuvraField* AField) final;
  void RegisterLookupField(TNuvraField* AField) final;
  void RegisterReferencingLookupField(TNuvraField* AField) final;
  void UnregisterReferencingLookupField(TNuvraField* AField) final;
  bool HasModifiedFields() const { return FHasModifiedFields; }
  void SetHasModifiedFields(bool AValue) final { FHasModifiedFields = AValue; }

  // --- records and the current record ---
  int RecordCount() const final { return FTable.RecordCount(); }
  int CurrentRecordIndex() const final { return FCurrentRecordIndex; }
  bool IsRecordIndex(int AIndex) const final { return AIndex >= 0 && AIndex < RecordCount(); }
  // Moves the current record (-1: none) and notifies ntcCurrentIndex outside reads.
  void SetCurrentRecordIndex(int AIndex) final;
  bool Bof() const { return FBof; }
  bool Eof() const { return FEof; }
  int InsertingIndex() const { return FInsertingIndex; }
  bool IsInserting() const final { return FInsertingIndex >= 0; }
  // The records other than the one being appended (always the last) and not yet posted: those an observer
  // of posts has been told of.
  int PostedRecordCount() const { return RecordCount() - (IsInserting() ? 1 : 0); }
  int EditingIndex() const { return FEditingIndex; }
  bool IsEditing() const { return FEditingIndex >= 0; }
  int ReadLockCount() const { return FReadLockCount; }
  bool IsEmpty() const { return RecordCount() == 0; }
  // The identifier of the current record; empty when there is none.
  TID Cur() const;
  // Navigation; each takes a reference first when the table has none (CheckReferenced).
  void First();
  void Last();
  void Next();
  void Prior();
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
  bool IDIndexAllowed() const final;
  bool Locate(const TID& AID, TNuvraTableLocateOptions AOptions = {});
  // The record the reference field's (first) identifier names.
  bool Locate(TNuvraCustomRefField* ARefField, TNuvraTableLocateOptions AOptions = {});
  // The first record whose fields all equal their values (same count), with Locate's option rules.
  bool LocateEx(const std::vector<TNuvraField*>& AFindFields, const std::vector<TVariant>& AFindValues,
                TNuvraTableLocateOptions AOptions = {});
  bool Locate1(TNuvraField* AField, const TVariant& AValue, TNuvraTableLocateOptions AOptions = {});
  // The first of AIDs that is a record of the table, made current.
  bool LocateFirst(const TIDs& AIDs);
  // The value of AResultField in the record found, the current record left as it was; Null when none.
  TVariant Lookup(const TID& AID, TNuvraField* AResultField);
  TVariant LookupEx(const std::vector<TNuvraField*>& AFindFields, const std::vector<TVariant>& AFindValues,
                    TNuvraField* AResultField);
  // How many records have all the fields equal to their values.
  int CountOfEx(const std::vector<TNuvraField*>& AFields, const std::vector<TVariant>& AValues);

  // --- brackets ---
  // A read: notifications held, a reference taken and the current record restored by EndRead. Fails with
  // "Table read cycle error" when 512 reads are open.
  void BeginRead();
  void EndRead();
  // An update: one transaction around every post inside, notifications held, a reference taken. Fails with
  // "Table update cycle error" when 512 updates are open. EndUpdate(True) locates the record that was current.
  void BeginUpdate();
  void EndUpdate(bool ARestorePosition);
  int UpdateLockCount() const { return static_cast<int>(FIDStack.size()); }

  // --- changing data ---
  void Append();
  void AppendWithID(const TID& AID);
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Deletes every located record of AIDs (with its sub-records) inside one update.
  void DeleteRecords(const TIDs& AIDs);
  // Deletes the records that depend on the current one, then the record itself, in one transaction.
  void DeleteWithSubRecords();
  // Removes every record.
  void Clear() { ClearRecords(); }
  // While set, the editing of a record remembers no values for Cancel.
  bool NoCancelOnEdit() const { return FNoCancelOnEdit; }
  void SetNoCancelOnEdit(bool AValue) { FNoCancelOnEdit = AValue; }

  // Edits and posts every record so that its automatic marks are calculated again, without user actions.
  void UpdateAutomaticMarksForAllRecords();

  // --- walks and collections ---
  // Visits every record that exists when the walk starts and still exists when its turn comes, once, inside
  // an update; records appended meanwhile are not visited. Returns whether the process broke the walk.
  bool ForEach(const TRecordProcess& ARecordProcess);
  bool ForEach(const TIDs& AIDs, const TRecordProcess& ARecordProcess,
               const TRecordProcessUnlocated& ARecordProcessUnlocated = {});
  // The same inside a read; with a non-zero AActualOnDate only records actual on that date.
  bool ForEachRead(const TRecordProcess& ARecordProcess, TDateTime AActualOnDate = 0);
  bool ForEachRead(const TIDs& AIDs, const TRecordProcess& ARecordProcess,
                   const TRecordProcessUnlocated& ARecordProcessUnlocated = {});
  TIDs CollectAll(TDateTime AActualOnDate = 0);
  TIDs CollectWithMarks(const TIDs& AMarks, TDateTime AActualOnDate = 0);
  TIDs CollectWithAnyOfMarks(const TIDs& AMarks, TDateTime AActualOnDate = 0);
  TIDs CollectWithoutAnyOfMarks(const TIDs& AMarks, TDateTime AActualOnDate = 0);

  // --- actuality ---
  bool CurrentIsActualOnDate(TDateTime ADate, bool AFutureAsActual = false);
  bool CurrentIsActualOnPeriod(TDateTime AFrom, TDateTime ATo);
  bool CurrentIsActualOnPeriod(const TDatePeriod& APeriod);
  int ActualRecordCount(TDateTime ADate);

  // --- display names ---
  // Empty for a single-record table; else the display text of DisplayNameField, or "ID " + identifier.
  virtual std::string CurrentDisplayName();
  std::string DisplayNameByID(const TID& AID);
  // The display names of the located records of AIDs, joined with ASeparator.
  std::string DisplayNameByIDs(const TIDs& AIDs, std::string_view ASeparator = ", ");
  // AIDs ordered by the sort values of AFields (text order without case), records not found last; equal
  // ones keep their order. Without fields the default sort of the table is used.
  TIDs SortIDs(const TIDs& AIDs, const std::vector<TNuvraField*>& AFields = {});

  // --- user-action log ---
  void LockLogging() { ++FLoggingLockCount; }
  void UnlockLogging();
  void UnlockLogging(int AAction, const TID& AChangedRecord, std::string_view ADetails);
  bool LoggingLocked() const;
  void LogUserAction(int AAction, const TID& AChangedRecord, std::string_view ADetails);

  // --- triggers ---
  // Inside a read: when AID is located, CallTriggerForCurrent.
  void CallTriggerFor(const TID& AID, int ATriggerEventID, int AProcessKind,
                      const TFillTriggerParamsProc& AFillTriggerParamsProc = {});
  void CallTriggerForCurrent(int ATriggerEventID, int AProcessKind,
                             const TFillTriggerParamsProc& AFillTriggerParamsProc = {});

  // --- references ---
  int RefCount() const final { return FRefCount; }
  // The first reference of a table of a database loads it; a failure leaves the count as it was.
  void IncRefCount();
  void DecRefCount();
  // Short forms kept for the field tests.
  void AddRef() { IncRefCount(); }
  void Release() { DecRefCount(); }
  // Takes a lasting reference (logged as misuse) when the table is used without one.
  void CheckReferenced();

  // --- notifications ---
  void NotifyChanges(TNuvraTableChanges AChanges) final;
  void LockNotifies() final { ++FNotifyLockCount; }
  // At the outermost unlock, ANotify sends the pending changes; otherwise they are discarded.
  void UnlockNotifies(bool ANotify = true) final;
  int NotifyLockCount() const { return FNotifyLockCount; }

  // --- record observers ---
  // Attaches AObserver, which the table owns from now on and tells of every record change.
  void AttachRecordObserver(std::unique_ptr<TNuvraTableRecordObserver> AObserver);
  // The attached observer of class T, or nullptr.
  template <class T>
  T* FindRecordObserver() const {
    for (const std::unique_ptr<TNuvraTableRecordObserver>& observer : FRecordObservers)
      if (auto* found = dynamic_cast<T*>(observer.get())) return found;
    return nullptr;
  }

  // --- modules ---
  TModuleDepending* ModuleDepending() const { return FModuleDepending.get(); }
  TNuvraTable* NeedModule(TModuleCode AModule);
  TNuvraTable* NeedAnyModule(const TModuleCodes& AModules);
  bool Active() const { return FActive; }
  // Sets the table's active flag by its dependency, passes it on to the cells, then tells every field
  // (ModulesChanged).
  void UpdateActiveByModules(const TModuleCodes& AEnabledModules);

  // --- what the database asks of every table (unNuvraTableDataBaseHooks.cpp) ---
  // Re-reads what the table takes from the general values; the base applies the general value that
  // describes each group of user-defined fields of the table.
  virtual void UpdateByGeneralValues();
  // Recomputes the table's rights from the user session (the opener calls it once the user is known): read
  // and write access to the table's access item. Independent tables, and every table while there is no user
  // session, keep full rights.
  virtual void UserDefined();
  bool UserHasReadAccess() const { return FUserHasReadAccess; }
  bool UserHasWriteAccess() const { return FUserHasWriteAccess; }
  // The record-level restrictions of the user on this table, taken by UserDefined (empty: none).
  const TAccessItemAddits& UserReadAccessItemAddits() const { return FUserReadAccessItemAddits; }
  const TAccessItemAddits& UserWriteAccessItemAddits() const { return FUserWriteAccessItemAddits; }

  // --- the user's rights on records (unNuvraTableRights.cpp) ---
  // Whether the user may read / change the current record: the table-level right, then the record checks of
  // the user's restrictions. A refusal raises its message when ARaiseException, else answers false. A table
  // that is independent or loading, or while there is no user session, allows everything. Editing and
  // deleting check the write right themselves, appending the table-level one, so no refused change is ever
  // written.
  virtual bool CurrentCheckReadAccess(bool ARaiseException);
  virtual bool CurrentCheckWriteAccess(bool ARaiseException);
  // Whether the current record may be deleted: by default whether it may be changed.
  virtual bool CurrentCheckDeleteAccess(bool ARaiseException) { return CurrentCheckWriteAccess(ARaiseException); }
  // The table-level write right alone, with the same answer rules.
  bool CheckTableWriteAccess(bool ARaiseException);
  // The access item of the user rights: the table name unless the table sets another.
  const std::string& TableUserAccessItemName() const { return FTableUserAccessItemName; }
  void SetTableUserAccessItemName(std::string_view AValue) { FTableUserAccessItemName = AValue; }
  // Whether the table is a job table (an order table); none of the tables built so far is one.
  virtual bool IsJobTable() const { return false; }
  // Whether a record of this table refers to one of AToRecords of AToTable through a reference field. Without
  // ALinks the answer comes at the first such record; with ALinks every referring record is added (one link
  // per referred record when AAddTargetRecords, else one per referring record with an empty target).
  virtual bool HasLinksTo(const TNuvraTable& AToTable, const TIDs& AToRecords, TNuvraRecordLinks* ALinks,
                          bool AAddTargetRecords);

  // --- loading from data files: these three are defined with the loader (unNuvraTableLoading.cpp) ---
  // The table's data files, load options and load state, and the reading of its files; made at first use
  // and kept by the database (by the table itself when its database keeps no loaders).
  TNuvraTableLoader& Loader();
  // Reads the data files the load options ask for, then the transaction files (called by EnsureLoaded).
  void LoadFromLocalFiles();
  // Asks for the archived records: a referenced table reloads at once, another at its next first reference.
  void NeedArchivesLoaded();
  // How many records a written data file holds at most.
  virtual int MaxRecordsPerFile() const { return 10000; }
  // The day that decides the data file of the current record: by default its create date (the field with
  // the macro "CREATEDATE"), 0 when the table has none.
  virtual TDateTime CurrentDataFileDate();
  // Runs when the outermost load of the table ends (recalculations).
  virtual void FinishLoading() {}

  // --- standard fields: owner, sort weight, editors (unNuvraTableOwnerFields.cpp, unNuvraTableSortWeight.cpp,
  // unNuvraTableEditors.cpp) and cached name lists (unNuvraTableNames.cpp) ---
  // The owner fields of ntoRecordsOwning: "CR" date and time (universal time), "OWID"/"OW" (employee),
  // "OWPID"/"OWP" (partner, module 32) and "OwnerName"; nullptr without the option.
  TNuvraDateTimeFields* CreateDateTime() const { return FCreateDateTime; }
  // The moment a record is created, in universal time: from the clock object when there is one.
  static TDateTime CreationMoment();
  TNuvraTableVarLookupField* OwnerEmployee() const { return FOwnerEmployee; }
  TNuvraTableVarLookupField* OwnerPartner() const { return FOwnerPartner; }
  TNuvraStringField* OwnerName() const { return FOwnerName; }
  TNuvraIntegerField* SortWeight() const { return FSortWeight; }
  TNuvraIntegerField* SortWeightActual() const { return FSortWeightActual; }
  TNuvraRefsField* Editors() const { return FEditors; }
  TNuvraRefField* LastEditor() const { return FLastEditor; }
  // While locked, posting an edit leaves the editors list alone.
  void LockEditors() { ++FEditorsLockCount; }
  void UnlockEditors() {
    if (FEditorsLockCount > 0) --FEditorsLockCount;
  }
  // A record's display name with its identifier.
  struct TNamedRecord {
    std::string Name;
    TID ID;
    friend bool operator==(const TNamedRecord&, const TNamedRecord&) = default;
  };
  using TNamedRecords = std::vector<TNamedRecord>;
  // The display names of all records / of the records the user may read, sorted by name; kept until the next
  // data change.
  const TNamedRecords& NamesAll();
  const TNamedRecords& NamesAccessed();
  // Adds the display name of every record (actual on AActualOnDate when not 0; readable ones only with
  // ACheckReadAccess) and sorts the list by name without case.
  virtual void FillNames(TNamedRecords& ANames, bool ACheckReadAccess, TDateTime AActualOnDate);
  // The identifier FillNames keeps with the current record's name: by default the record's own.
  virtual TID CurrentNamedID() { return Cur(); }

  // Adds the macros of the current record to AMacros: by default every active field with a macro name,
  // described by its caption under its macro descriptions path (unNuvraTableMacros.cpp).
  virtual void CurrentFillMacros(TTableMacros& AMacros);

 protected:
  // After a data change: resets the cached values of lookup fields of other tables reading this one.
  virtual void DataChanged();
  // Hooks of the record life cycle, in the order they run.
  virtual void BeforeAppend() {}
  virtual void InitNewRecord();
  virtual void BeforeEdit();
  virtual void AfterEdit();
  virtual void BeforePost(int AInsertingIndex, int AEditingIndex);
  virtual void AfterPost(int AInsertingIndex, int AEditingIndex);
  virtual void BeforeDelete();
  virtual void AfterDelete();
  // Runs when the marks of an edited record changed (trigger events).
  virtual void MarksChanged() {}
  // Deletes the records of other tables that depend on the current one; domain tables know them.
  virtual void DeleteSubRecords() {}
  // The default of AField in a new record; Null for none.
  virtual TVariant GetNewRecordFieldValue(TNuvraField* AField);
  // The texts of a change in the user-action details: the new text and, for an edit, the old text. The base
  // gives the display texts, and none for Boolean fields (their caption alone says it).
  virtual void FormatChangeForLog(TNuvraField* AField, bool AIsEdit, std::string& ANewText, std::string& AOldText);
  // What the current record shows of itself to the record checks: its marks, whether the session's user owns
  // it, its creation date, as far as the table has them. A table whose records have an execution period adds
  // it.
  virtual TRecordAccessFacts CurrentRecordAccessFacts();
  // Whether the user's rights apply to this table now (not independent, not loading, a session exists).
  bool UserRightsApply() const;
  // Raises AMessage when ARaiseException; answers false.
  static bool Refuse(bool ARaiseException, const std::string& AMessage);

  // Sets the source of a trigger event: this table and the current identifier.
  virtual void FillTriggerParams(TTriggerEventParams& AParams);
  // Called when the last reference is released: drops the caches of the table's lookup fields.
  virtual void ReferencesReleased();

  // Standard fields a table may add: "ActualFrom" and "ActualTo" (the validity of records), "Name" (the
  // display name, macro "NAME") and "Notes" (memo, macro "NOTES").
  TNuvraDateField* AddActualFromField(std::string_view ACaption, std::string_view ADescription);
  TNuvraDateField* AddActualToField(std::string_view ACaption, std::string_view ADescription);
  TNuvraStringField* AddNameField(std::string_view ACaption);
  TNuvraMemoField* AddNotesField(std::string_view ACaption, std::string_view ADescription);
  // "SortWeight" (integer) and the calculated "SortWeightActual": the weight of records
  // actual today, none for the others.
  TNuvraIntegerField* AddSortWeightField(std::string_view ACaption);
  // "Editors" (the employees who edited the record, oldest first, macro "EDITORS") and the calculated
  // "LastEditor" (the last of them, macro "LASTEDITOR").
  TNuvraRefsField* AddEditorsField(std::string_view ACaption, std::string_view ALastEditorCaption);
  // The employee of the current user when the user is an employee outside god mode; empty otherwise.
  virtual TID CurrentUserEmployee() const;
  // The standard create date and time fields ("CRDate", "CRTime"; universal time, macros "CREATEDATE" and
  // "CREATETIME") and the owner employee and partner fields ("OWID", "OWPID"), for a table that declares
  // them itself; ntoRecordsOwning creates them with the owner name.
  void AddCreateDateTimeFields(TNuvraFieldOptions ATimeIncludeOptions = {});
  void AddOwnerPersonFields();
  // Gives the one record of a database's single-record table the fixed identifier AID, set as read (no
  // transaction, no log); a table file that stores another identifier replaces it when read.
  void NameSingleRecord(std::string_view AID);

 private:
  void CreateStandardFields();
  // The marks table from the factory, and the fields "MR", "MRN" and "PMRN" the options ask for.
  void CreateMarksFields();
  // The marks factory of the database, else one of the table's own making in-memory marks.
  TMarksTableFactory& MarksTableFactory();
  // Owner fields (ntoRecordsOwning); they stay after every field the table declares.
  void CreateOwnerFields();
  // A new record's creation moment and owner.
  void FillNewOwnerFields();
  // Appends the current user's employee to the editors of an edited record.
  void UpdateEditorsBeforePost(int AEditingIndex);
  void DropNames();
  // Where a newly declared field goes in AList: before the owner fields, which stay the last fields.
  std::vector<TNuvraField*>::iterator PlaceBeforeOwnerFields(std::vector<TNuvraField*>& AList);
  // Writes the "Add" or "Edit" action of the posted record and logs the user action.
  void WritePostedRecord(int AInsertingIndex, int AEditingIndex);
  std::vector<TNuvraField*> FieldsToWrite(bool AIsAdd);
  std::string ChangeDetails(const std::vector<TNuvraField*>& AFields, bool AIsEdit);
  void ResetModified();
  // The record that becomes current after record AIndex left the table.
  void SetCurrentAfterRemoval(int AIndex);
  void RemoveInsertedRecord();
  void RestoreEditedValues();
  bool WalkRecordsByID(const TIDs& AIDs, const TRecordProcess& ARecordProcess,
                       const TRecordProcessUnlocated& ARecordProcessUnlocated);
  // The record of AID searched near AHint first (a walk's next record), then through Locate; -1 when gone.
  int FindForWalk(const TID& AID, int AHint);
  // How the marks of a record are compared with given marks: the same set, any in common, none in common
  // (every record when no marks are given).
  enum class TMarksMatch : std::uint8_t { mmSame, mmAny, mmNone };
  bool CurrentMarksMatch(const TIDs& AMarks, TMarksMatch AMatch);
  TIDs CollectMatching(const TIDs& AMarks, TMarksMatch AMatch, TDateTime AActualOnDate);
  bool ShouldWriteTransactions() const { return FDataBase != nullptr && !IsLoading(); }
  void LogMisuseWithClass(std::string_view AOperation) const;
  // Logs table name + ".RecordNotFound " + AWhat and raises the localized not-found error.
  [[noreturn]] void RaiseRecordNotFound(std::string_view AWhat) const;

  // Decodes deferred field data and drops the identifier index before records change their order.
  void BeforeRecordOrderChange();
  void TellRecordPosted(int ARecord);
  void TellRecordRemoved(int ARecord);
  void TellRecordsReset();
  void ClampCurrentRecordIndex();
  // Frees the spare capacity of the columns and, when they were trimmed, of the identifier index.
  void TrimStorage();

  TTable FTable;
  std::string FTableName;
  std::string FCharName;
  std::string FTableCaption;
  std::string FTableDescription;
  int FImageIndex = -1;
  TNuvraTableOptions FOptions;
  TTableDataBaseLink* FDataBase = nullptr;
  bool FLogChanges = false;
  TNuvraTransactionPriority FTransactionsPriority = TNuvraTransactionPriority::ntpNormal;
  TNuvraIntegerField* FInArchive = nullptr;
  TNuvraRefsField* FMarks = nullptr;
  TNuvraRefsField* FPrevMarks = nullptr;
  TNuvraDateField* FActualFrom = nullptr;
  TNuvraDateField* FActualTo = nullptr;
  TNuvraField* FDisplayNameField = nullptr;
  std::vector<TNuvraField*> FSortFieldsByDefault;
  TMarksTable* FMarksTable = nullptr;
  // The factory of the in-memory marks table when the database supplies none; owns that marks table.
  std::unique_ptr<TMarksTableFactory> FOwnMarksTables;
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
  std::vector<int> FPositionStack;
  std::vector<TID> FIDStack;
  // Per open update: whether it began a transaction that its EndUpdate must end.
  std::vector<bool> FUpdateTransactions;
  int FLoggingLockCount = 0;
  int FLoading = 0;
  int FSaving = 0;
  int FImporting = 0;
  int FDuplicating = 0;
  bool FNoCancelOnEdit = false;
  // Whether the open edit remembered the values Cancel takes back.
  bool FEditRemembered = false;
  TID FSavedDeletingID;
  std::string FSavedDeletingDisplayName;
  int FClearing = 0;
  bool FDestroying = false;
  // The loader when the database keeps no loaders (an independent table, a test database).
  std::unique_ptr<TNuvraTableFilesPart> FOwnLoader;
  // Standard fields of owners, sort weight and editors; sub-nodes, owned as such.
  TNuvraDateTimeFields* FCreateDateTime = nullptr;
  // The first owner field once all of them exist; fields declared later are placed before it.
  TNuvraField* FFirstOwnerField = nullptr;
  TNuvraTableVarLookupField* FOwnerEmployee = nullptr;
  TNuvraTableVarLookupField* FOwnerPartner = nullptr;
  TNuvraStringField* FOwnerName = nullptr;
  TNuvraIntegerField* FSortWeight = nullptr;
  TNuvraIntegerField* FSortWeightActual = nullptr;
  TNuvraRefsField* FEditors = nullptr;
  TNuvraRefField* FLastEditor = nullptr;
  int FEditorsLockCount = 0;
  std::string FTableUserAccessItemName;
  bool FUserHasReadAccess = true;
  bool FUserHasWriteAccess = true;
  TAccessItemAddits FUserReadAccessItemAddits;
  TAccessItemAddits FUserWriteAccessItemAddits;
  // Cached name lists, dropped on every data change.
  std::unique_ptr<TNamedRecords> FNamesAll;
  std::unique_ptr<TNamedRecords> FNamesAccessed;
  std::vector<std::unique_ptr<TNuvraTableRecordObserver>> FRecordObservers;
};

}  // namespace nuvra
