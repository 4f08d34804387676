#pragma once
// TNuvraDataBase: the one open database of the process — an account's folder with its table files and
// transaction files. It creates every registered table, keeps them by name, loads each on its first
// reference, and collects the changes of its tables into transactions saved as transaction files.

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cuItfObject.h"
#include "unAccountWriteLock.h"
#include "unInMemoryMarksTables.h"
#include "unLoadedTransactions.h"
#include "unMarksTableFactory.h"
#include "unNuvraRecordLink.h"
#include "unTableDataBaseLink.h"
#include "unTableLoaders.h"
#include "unTableLoadingDataBase.h"
#include "unTableVars.h"

namespace nuvra {

class TGeneralValuesTable;
class TLogTable;
struct TUserActionEntry;
class TNuvraTableDescriptor;
class TNuvraTableDescriptors;

// The database. Ownership: owns its tables (and frees them from the last created to the first, emptying
// their table variables), their loaders, the in-memory marks tables it makes for them and the open
// transaction; uses the table registry it was created from, which must outlive it. While it exists,
// NuvraDataBase() returns it and its general values are the storage engine's general-values source. The
// settings tables "Gen", "WebBooking" and "GeneralValues" are referenced, and so read, during creation and stay
// referenced while the database is open.
class TNuvraDataBase : public TTableDataBaseLink, public TTableLoadingDataBase, public TMarksTableFactory {
 public:
  // Applies the transaction files of the data folder to a table after its data files were read; by default
  // every held file (ApplyListedTransactionFiles).
  using TTransactionFilesApplier = std::function<void(TNuvraDataBase& ADataBase, TNuvraTable& ATable)>;

  // Creates the database over the folder APath (table and transaction files in APath + ADataSubPath, created
  // when missing) and one table of every entry of ATableDescriptors (the process-wide registry when nullptr):
  // first the ntoLoadFirst tables, then the others. No table file is read here. A table that fails to
  // construct aborts the creation; the tables made so far are freed again.
  explicit TNuvraDataBase(std::string_view APath, std::string_view ADataSubPath = {},
                          TNuvraTableDescriptors* ATableDescriptors = nullptr, int ASkipLastTransactions = 0);
  ~TNuvraDataBase() override;
  TNuvraDataBase(const TNuvraDataBase&) = delete;
  TNuvraDataBase& operator=(const TNuvraDataBase&) = delete;

  // --- folders and settings ---
  // The database folder and the folder of table and transaction files, each with a trailing "/".
  const std::string& Path() const { return FPath; }
  const std::string& DataPath() const { return FDataPath; }
  const std::string& Account() const { return FAccount; }
  // Sets the account; a deprecated-format notice that waited for the account is sent now.
  void SetAccount(std::string_view AValue);
  int SkipLastTransactions() const { return FSkipLastTransactions; }
  bool BackupDataFiles() const { return FBackupDataFiles; }
  void SetBackupDataFiles(bool AValue) { FBackupDataFiles = AValue; }
  bool BackupTransactions() const { return FBackupTransactions; }
  void SetBackupTransactions(bool AValue) { FBackupTransactions = AValue; }
  // Path + "Backups/", created when missing.
  std::string NeedBackupsPath() const;

  // --- attached files of records ---
  // Path + table name + "Files/": the folder of the files attached to ATable's records.
  std::string AttachedFilesPath(const TNuvraTable& ATable) const;
  // The full name under which the file AFileName (a name without folder) is attached to ARecord of ATable:
  // the table's folder (created when missing) + ARecord + "-" + AFileName. A name or identifier that is
  // empty or holds a folder separator or a control character is refused (EInvalidOperation), so that no file
  // lands outside the folder.
  std::string AttachFileForRecordFileName(std::string_view AFileName, const TNuvraTable& ATable,
                                          const TID& ARecord) const;
  // Adds the full names of the files attached to ARecord of ATable (ARecord + "-*" in its folder), sorted;
  // none when the folder does not exist or ARecord is empty.
  void GetAttachedFiles(const TNuvraTable& ATable, const TID& ARecord, std::vector<std::string>& AFiles) const;
  // The name a file attached to ARecord is shown by: its file name without folder and without ARecord + "-".
  static std::string AttachedFileShortName(std::string_view AFullName, const TID& ARecord);
  bool Destroying() const { return FDestroying; }
  bool LoadedFormatIsDeprecated() const { return FLoadedFormatIsDeprecated; }
  // Advances with every data change of any table.
  int Version() const { return FVersion; }

  // --- tables ---
  int TableCount() const { return static_cast<int>(FTables.size()); }
  TNuvraTable* Tables(int AIndex) const { return FTables.at(static_cast<std::size_t>(AIndex)).get(); }
  PNuvraTable TableVars(int AIndex) const { return FTableVars.at(static_cast<std::size_t>(AIndex)); }
  // The table of exactly that name (case-sensitive), or nullptr (also for an empty name).
  TNuvraTable* TableByName(std::string_view AName) const;
  PNuvraTable TableVarByName(std::string_view AName) const;
  // Positions in the table list, or -1 (also for empty arguments). Caption and char name: first exact match.
  int IndexOfTable(const TNuvraTable* ATable) const;
  int IndexOfTableByName(std::string_view ATableName) const;
  int IndexOfTableByCaption(std::string_view ATableCaption) const;
  int IndexOfTableByCharName(std::string_view ACharName) const;
  // Creates the table ADescriptor registers and puts it into its variable; a failure leaves the variable
  // empty and propagates.
  TNuvraTable* CreateTable(const TNuvraTableDescriptor& ADescriptor);
  // The table of ATableVar, created from its registry entry first when the variable is still empty (table
  // constructors call it for the tables they refer to). EInvalidOperation for an unregistered variable.
  TNuvraTable* CheckTableCreated(PNuvraTable ATableVar);
  // The created tables that are job tables, in creation order.
  int JobTableCount() const { return static_cast<int>(FJobTables.size()); }
  TNuvraTable* JobTables(int AIndex) const { return FJobTables.at(static_cast<std::size_t>(AIndex)); }
  // Whether a record of any table refers to one of AToRecords of AToTable. Without ALinks the first table
  // that does ends the search; with ALinks every table adds its links.
  bool HasLinksTo(const TNuvraTable& AToTable, const TIDs& AToRecords, TNuvraRecordLinks* ALinks,
                  bool AAddTargetRecords);

  // --- transactions ---
  // Nesting depth of BeginTransaction.
  int TransactionUpdateCount() const { return FTransactionUpdateCount; }
  TNuvraTransactionPriority TransactionPriority() const { return FTransactionPriority; }
  // A transaction of a priority other than ntpLow was saved.
  bool TransactionsToUploadExists() const { return FTransactionsToUploadExists; }
  // Drops the open transaction: nothing is written for it, also when it is ended at an outer level later.
  // The tables in memory keep the changes already made, so the caller must treat them as no longer
  // matching the files.
  void CancelTransaction_ReadMe();
  void SetTransactionFilesApplier(TTransactionFilesApplier AApplier) { FTransactionFilesApplier = std::move(AApplier); }
  // Whether the tables in memory may differ from the files: a save failed (its changes are in the tables but
  // not on disk), or a caller cancelled a change that had touched them. Nothing in this process brings them
  // back; a standing worker asks to be replaced after its query.
  bool TablesDiffer() const { return FTablesDiffer; }
  void MarkTablesDiffer();
  // From now on every transaction is saved under the account's write lock (AWait: how long it is waited
  // for). The caller takes the lock before the refresh that precedes a change (WriteLock()); a save that
  // finds it not held takes it then, and goes on only when no other process saved a transaction file since
  // the tables were brought up to date: otherwise the transaction is dropped and EAccountBusy is raised.
  void EnableWriteLock(std::chrono::microseconds AWait);
  // The account's write lock, or nullptr while it is not enabled.
  TAccountWriteLock* WriteLock() const { return FWriteLock.get(); }
  // Whether the data folder's transaction files differ from the held ones (another process saved or removed
  // one since the tables were brought up to date). EOSError when the folder cannot be listed.
  bool TransactionFilesChangedOnDisk();

  // --- held transaction files and reloading (unNuvraDataBaseReload.cpp) ---
  // The transaction files of the data folder, listed at the opening; each file is read once and shared by
  // the tables until it is forgotten.
  TLoadedTransactions& LoadedTransactions() { return FLoadedTransactions; }
  void ResetLoadedTransactions() { FLoadedTransactions.Reset(); }
  // The transaction files the tables hold, sorted as listed: those of the opening listing (or of the last
  // full reload), the files applied by incremental reloads since and the files this process saved. A table
  // loads with exactly these, so the loaded tables and those that load later agree.
  const std::vector<std::string>& HeldTransactionFiles();
  // The number of held transaction files.
  int TransactionCount();
  // Brings the tables up to date after files changed on disk. AClear (or a full reload still pending):
  // every table loads again from a new listing of the folder (single-record tables first return to their
  // defaults). Otherwise the files of ANewTransactions that are not held yet are applied in name order to the
  // loaded tables they concern, and the other tables they concern reload at their next use; a file that
  // cannot be read ends the reload there: the files before it are applied and held, its error is raised,
  // and the next reload starts with it. A failure while applying or during a full reload leaves the full
  // reload pending. The skipping of the newest files ends with the first reload.
  void Reload(bool AClear, std::vector<std::string> ANewTransactions = {});
  // Whether the last reload failed partway, so that only a full reload makes the tables whole again.
  bool FullReloadPending() const { return FFullReloadPending; }
  // For the transaction brackets after this process saved the file AName: AName is held (its changes are in
  // the tables) and remembered as the process's own.
  void TransactionSaved(const std::string& AName);
  bool SavedByThisProcess(const std::string& AName) const { return FSavedTransactionNames.contains(AName); }

  // --- settings ---
  // The "GeneralValues" table and the "Gen" table, or nullptr when not registered.
  TGeneralValuesTable* GeneralValues() const { return FGeneralValues; }
  TNuvraTable* Gen() const { return FGen; }
  // Lets every table re-read what it takes from the general values, with both settings tables held for
  // reading. Runs at the opening and whenever the records or data of "Gen" or "GeneralValues" change.
  void UpdateByGeneralValues();
  // Lets every table recompute its rights from the user session; the opener calls it once the user is known.
  void UserDefined();

  // --- modules ---
  // Copies the list and lets every table recompute its active state.
  void SetEnabledModules(const TModuleCodes& AValue);
  bool ModuleEnabled(TModuleCode AModule) const;
  // Logs "EnabledModules " + general value "1007" and enables the modules it states (none without general
  // values).
  void SetEnabledModulesFromGeneralValues();

  // --- user-action log ---
  void LockLogging() { ++FLoggingLockCount; }
  void UnlockLogging();
  // Releases one lock, then logs the action.
  void UnlockLogging(int AAction, const TNuvraTable* ATable, const TID& AChangedRecord, std::string_view ACustomText);
  // Nothing while logging is locked. Otherwise logs "LogUserAction <action> <record>" and, when the user
  // session logs user actions and is not in god mode, adds a record to the "Log" table: through the table
  // when it has a data file loaded, otherwise as a "Log.Add" action of a low-priority transaction without
  // loading the table. Without a user session or a "Log" table no record is added. ATable may be nullptr
  // (actions of no table, such as a login).
  void LogUserAction(int AAction, const TNuvraTable* ATable, const TID& AChangedRecord, std::string_view ADetails);

  // --- TTableDataBaseLink ---
  void BeginTransaction(TNuvraTransactionPriority APriority) override;
  void EndTransaction() override;
  TNuvraTransaction& CurrentTransaction() override;
  void LogUserAction(int AAction, const TNuvraTable& ATable, const TID& AChangedRecord,
                     std::string_view ADetails) override {
    LogUserAction(AAction, &ATable, AChangedRecord, ADetails);
  }
  bool LoggingLocked() const override { return FLoggingLockCount > 0; }
  void EnsureLoaded(TNuvraTable& ATable) override;
  void DataChanged(TNuvraTable& ATable) override;
  std::string DataFolder() const override { return FDataPath; }
  TID DataBaseID() const override { return FDataBaseID; }
  TModuleCodes EnabledModules() const override { return FEnabledModules; }
  std::string CaptionOfTable(std::string_view ATableName) const override;
  TMarksTableFactory* MarksTables() override { return this; }
  // Frees the table's loader and its in-memory marks table, or lets go of its registered marks table.
  void TableFreed(TNuvraTable& ATable) override;

  // --- TTableLoadingDataBase ---
  void ApplyTransactionFiles(TNuvraTable& ATable) override;
  void AdoptDataBaseID(const TID& AID) override;
  void FilesLoaded(TNuvraTable& ATable, TAppVersion ANewestAppVersion, bool ADeprecated) override;
  TTableLoaders* Loaders() override { return &FLoaders; }

  // --- TMarksTableFactory ---
  // The registered table that keeps the marks of AMarkedTable, made now when it does not exist yet, else a
  // new in-memory one; both stay the database's.
  TMarksTable& MarksTableOf(TNuvraTable& AMarkedTable) override;

 private:
  void CreateTables();
  void FreeTables();
  void ReferenceSettingsTables();
  // The registered table that keeps the marks of the table AMarkedTableName, made now when it does not exist
  // yet; nullptr when that table's marks live in memory only.
  TNuvraTable* RegisteredMarksTable(std::string_view AMarkedTableName);
  // While the database is being created: ATable's data files from the one listing of the folder.
  void ListOpeningFiles(TNuvraTable& ATable);
  void ReleaseSettingsTables();
  // Listener of "Gen" and "GeneralValues": a change of records or data runs UpdateByGeneralValues.
  void SettingsTableChanged(TItfObject* ASender, std::intptr_t ANotify, std::intptr_t AParam1, std::intptr_t AParam2);
  void AddUserActionRecord(TLogTable& ALog, const TUserActionEntry& AEntry);
  // The notice to the product's maker that this process read a table file of a deprecated format.
  void SendDeprecatedFormatNotice() const;
  void SaveTransaction(const TNuvraTransaction& ATransaction);
  // Before a save whose change was not announced by taking the write lock: takes the lock and raises
  // EAccountBusy when the tables are no longer current. Returns whether it took the lock, which the caller
  // then releases after the save.
  bool TakeWriteLockForUnannouncedSave();
  void TouchChanger() const;
  void ReloadAll();
  // AFolderFiles: the names of the data folder's files, listed once for every table.
  void ReloadTables(bool ALoadFirst, const std::vector<std::string>& AFolderFiles);
  void ReloadTable(TNuvraTable& ATable, const std::vector<std::string>& AFolderFiles);
  void ReloadWith(std::vector<std::string> ANewTransactions);
  // The names of the data folder's files; EOSError when it cannot be listed.
  std::vector<std::string> ListDataFolder() const;
  // Reads (and caches) the files of ANames that some of ATables needs, in order, up to the first that cannot
  // be read, whose error goes to AUnreadable. Returns the names before it.
  std::vector<std::string> ReadTransactionFiles(const std::vector<std::string>& ANames,
                                                const std::vector<TNuvraTable*>& ATables,
                                                std::exception_ptr& AUnreadable);
  // Applies ANames to the tables of ALoaded among AConcerned, marks the other concerned tables for a reload
  // at their next use, and holds the names.
  void ApplyToTables(const std::vector<std::string>& ANames, const std::vector<TNuvraTable*>& AConcerned,
                     const std::vector<TNuvraTable*>& ALoaded);

  std::string FPath;
  std::string FDataPath;
  std::string FAccount;
  TNuvraTableDescriptors& FDescriptors;
  int FSkipLastTransactions = 0;
  bool FBackupDataFiles = true;
  bool FBackupTransactions = true;
  bool FDestroying = false;
  bool FLoadedFormatIsDeprecated = false;
  // A deprecated format was read before the account was known (the settings tables are read while the
  // database is created): the notice goes out once the account is set.
  bool FDeprecatedFormatNoticePending = false;
  int FVersion = 0;
  TID FDataBaseID;

  // What the database keeps for its tables; declared before them, so that it outlives them.
  TTableLoaders FLoaders;
  TInMemoryMarksTables FInMemoryMarksTables;
  // In creation order; FTableVars and the name index run parallel to FTables.
  std::vector<std::unique_ptr<TNuvraTable>> FTables;
  std::vector<PNuvraTable> FTableVars;
  std::vector<TNuvraTable*> FJobTables;
  std::unordered_map<std::string, int> FTableIndexByName;

  std::unique_ptr<TNuvraTransaction> FTransaction;
  TNuvraTransactionPriority FTransactionPriority = TNuvraTransactionPriority::ntpNormal;
  int FTransactionUpdateCount = 0;
  bool FTransactionCancelled = false;
  bool FTransactionsToUploadExists = false;
  TTransactionFilesApplier FTransactionFilesApplier;
  TLoadedTransactions FLoadedTransactions;
  std::unordered_set<std::string> FSavedTransactionNames;
  bool FFullReloadPending = false;
  bool FTablesDiffer = false;
  std::unique_ptr<TAccountWriteLock> FWriteLock;

  TGeneralValuesTable* FGeneralValues = nullptr;
  TNuvraTable* FGen = nullptr;
  // The settings tables this database holds a reference to.
  std::vector<TNuvraTable*> FSettingsReferences;
  // The files of the data folder while the database is being created, listed once for the tables read then
  // and for the transaction files; absent afterwards, when each table lists the folder at its first load.
  std::optional<std::vector<std::string>> FOpeningFileNames;

  TModuleCodes FEnabledModules;
  int FLoggingLockCount = 0;
};

// The process's open database, or nullptr.
TNuvraDataBase* NuvraDataBase();

}  // namespace nuvra
