// TNuvraDataBase: creation and destruction, the table list, loading on first reference, the broadcasts to
// every table, modules and the deprecated-format notice. Transactions are in unNuvraDataBaseTransactions.cpp,
// reloading in unNuvraDataBaseReload.cpp, the user-action log in unNuvraDataBaseUserLog.cpp and attached
// files in unNuvraDataBaseFiles.cpp.

#include "unNuvraDataBase.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cuException.h"
#include "cuLog.h"
#include "cuPaths.h"
#include "cuSafeFileSave.h"
#include "cuScopeGuard.h"
#include "unApplicationSession.h"
#include "unEnabledModules.h"
#include "unGeneralValuesTable.h"
#include "unMakerNotice.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableLoading.h"
#include "unNuvraTableMarks.h"
#include "unNuvraTransaction.h"
#include "unTableRegistry.h"
#include "unTableSchema.h"
#include "unTransactionApply.h"

namespace nuvra {

namespace {

TNuvraDataBase* GDataBase = nullptr;

// A temporary file of a save that has not been moved into place after this long belongs to a saver that
// was killed.
constexpr std::chrono::hours cStaleTempFileAge{1};

constexpr std::string_view cDeprecatedFormatNoticeSource = "NuvraApartments.8.35.NuvraDataBase.";

// Whether a table's change notification (its bits in AParam1) says that records or data changed.
bool IsDataChangeNotify(std::intptr_t ANotify, std::intptr_t AParam1) {
  if (ANotify != TNuvraTable::cTableChangedNotify) return false;
  using enum TNuvraTableChange;
  const unsigned long long dataChanges = TNuvraTableChanges{ntcRecordCount, ntcCurrentRecordData, ntcData}.Bits();
  return (static_cast<unsigned long long>(AParam1) & dataChanges) != 0;
}

// A folder name ending with "/" ("" stays "").
std::string WithTrailingSeparator(std::string AFolder) {
  if (!AFolder.empty() && AFolder.back() != '/' && AFolder.back() != '\\') AFolder += '/';
  return AFolder;
}

}  // namespace

TNuvraDataBase* NuvraDataBase() { return GDataBase; }

TNuvraDataBase::TNuvraDataBase(std::string_view APath, std::string_view ADataSubPath,
                               TNuvraTableDescriptors* ATableDescriptors, int ASkipLastTransactions)
    : FPath(WithTrailingSeparator(std::string(APath))),
      FDataPath(ADataSubPath.empty() ? FPath : WithTrailingSeparator(FPath + std::string(ADataSubPath))),
      FDescriptors(ATableDescriptors != nullptr ? *ATableDescriptors : TableDescriptors()),
      FSkipLastTransactions(ASkipLastTransactions),
      FTransactionFilesApplier(ApplyListedTransactionFiles) {
  if (GDataBase != nullptr) throw EInvalidOperation("A database is already open");
  WriteLog("DataBase.Creating " + std::string(APath) + std::string(ADataSubPath));
  if (!FDataPath.empty()) std::filesystem::create_directories(FDataPath);
  GDataBase = this;
  {
    const TScopeFailure undo([this] {
      FOpeningFileNames.reset();
      ReleaseSettingsTables();
      FreeTables();
      GDataBase = nullptr;
    });
    // The tables read while the database is created find their files, and the transaction files, in one
    // listing of the data folder.
    std::error_code unreadable;  // an unreadable folder holds no files, as a table's own listing finds
    FOpeningFileNames = FolderFileNames(FDataPath, unreadable);
    CreateTables();
    ReferenceSettingsTables();
    // The tables hold the transaction files of this listing, whichever of them loads first.
    FLoadedTransactions.ListFrom(*FOpeningFileNames, FSkipLastTransactions);
    RemoveStaleTempFiles(FDataPath, *FOpeningFileNames, cStaleTempFileAge);
    FOpeningFileNames.reset();
    UpdateByGeneralValues();
  }
  WriteLog("DataBase.Created");
}

TNuvraDataBase::~TNuvraDataBase() {
  WriteLog("DataBase.Destroy.Begin");
  FDestroying = true;
  ReleaseSettingsTables();
  WriteLog("DataBase.Destroy.Tables " + std::to_string(FTables.size()));
  FreeTables();
  WriteLog("DataBase.Destroy.TablesDeleted");
  FTransaction.reset();
  WriteLog("DataBase.Destroy.FreeLoadedTransactions");
  ResetLoadedTransactions();
  GDataBase = nullptr;
  WriteLog("DataBase.Destroy.End");
}

void TNuvraDataBase::CreateTables() {
  WriteLog("DataBase.CreateTables " + std::to_string(FDescriptors.Count()));
  // Tables loaded first are created first; a table a constructor asks for is created on the spot, so a
  // variable may already be filled when its turn comes.
  for (const bool loadFirst : {true, false}) {
    for (int i = 0; i < FDescriptors.Count(); ++i) {
      const TNuvraTableDescriptor& descriptor = FDescriptors.Items(i);
      if (descriptor.Options().Contains(TNuvraTableOption::ntoLoadFirst) != loadFirst) continue;
      if (*descriptor.TableVar() == nullptr) CreateTable(descriptor);
    }
  }
}

void TNuvraDataBase::FreeTables() {
  while (!FTables.empty()) {
    *FTableVars.back() = nullptr;
    FTableVars.pop_back();
    FTables.pop_back();
  }
  FJobTables.clear();
  FTableIndexByName.clear();
}

void TNuvraDataBase::ReferenceSettingsTables() {
  FGeneralValues = dynamic_cast<TGeneralValuesTable*>(TableByName("GeneralValues"));
  FGen = TableByName("Gen");
  // Single-record tables hold their settings themselves and the general values are read for the settings,
  // so these tables are read now: a damaged file of theirs fails the opening.
  for (const std::string_view name : {"Gen", "WebBooking", "GeneralValues"}) {
    TNuvraTable* table = TableByName(name);
    if (table == nullptr) continue;
    ListOpeningFiles(*table);
    table->IncRefCount();
    FSettingsReferences.push_back(table);
  }
  if (FGeneralValues != nullptr) SetGeneralValuesSource(FGeneralValues);
  // Registered after the first reading, which the opening follows with one UpdateByGeneralValues.
  for (TNuvraTable* table : {static_cast<TNuvraTable*>(FGeneralValues), FGen})
    if (table != nullptr) table->RegisterListener(MakeNotifyEvent<&TNuvraDataBase::SettingsTableChanged>(this));
}

void TNuvraDataBase::ReleaseSettingsTables() {
  for (TNuvraTable* table : {static_cast<TNuvraTable*>(FGeneralValues), FGen})
    if (table != nullptr) table->UnregisterListener(MakeNotifyEvent<&TNuvraDataBase::SettingsTableChanged>(this));
  if (FGeneralValues != nullptr && GeneralValuesSource() == FGeneralValues) SetGeneralValuesSource(nullptr);
  while (!FSettingsReferences.empty()) {
    FSettingsReferences.back()->DecRefCount();
    FSettingsReferences.pop_back();
  }
  FGeneralValues = nullptr;
  FGen = nullptr;
}

void TNuvraDataBase::ListOpeningFiles(TNuvraTable& ATable) {
  if (FOpeningFileNames) ATable.Loader().DataFiles().ListFrom(*FOpeningFileNames);
}

TNuvraTable* TNuvraDataBase::CreateTable(const TNuvraTableDescriptor& ADescriptor) {
  std::unique_ptr<TNuvraTable> table = ADescriptor.TableClass().Create(ADescriptor, this);
  TNuvraTable* created = table.get();
  FTableIndexByName.emplace(ADescriptor.TableName(), static_cast<int>(FTables.size()));
  FTables.push_back(std::move(table));
  FTableVars.push_back(ADescriptor.TableVar());
  if (created->IsJobTable()) FJobTables.push_back(created);
  *ADescriptor.TableVar() = created;
  if (created->RefCount() > 0) {
    ListOpeningFiles(*created);
    EnsureLoaded(*created);
  }
  return created;
}

TNuvraTable* TNuvraDataBase::CheckTableCreated(PNuvraTable ATableVar) {
  if (*ATableVar != nullptr) return *ATableVar;
  const TNuvraTableDescriptor* descriptor = FDescriptors.Find(ATableVar);
  if (descriptor == nullptr) throw EInvalidOperation("CheckTableCreated: the table is not registered");
  return CreateTable(*descriptor);
}

TNuvraTable* TNuvraDataBase::TableByName(std::string_view AName) const {
  const int index = IndexOfTableByName(AName);
  return index < 0 ? nullptr : Tables(index);
}

TNuvraTable* TNuvraDataBase::RegisteredMarksTable(std::string_view AMarkedTableName) {
  const TNuvraTableDescriptor* descriptor = FDescriptors.FindMarksOf(AMarkedTableName);
  if (descriptor == nullptr) return nullptr;
  return *descriptor->TableVar() != nullptr ? *descriptor->TableVar() : CreateTable(*descriptor);
}

TMarksTable& TNuvraDataBase::MarksTableOf(TNuvraTable& AMarkedTable) {
  auto* registered = dynamic_cast<TMarksTable*>(RegisteredMarksTable(AMarkedTable.TableName()));
  if (registered == nullptr) return FInMemoryMarksTables.MarksTableOf(AMarkedTable);
  registered->SetOwnerTable(&AMarkedTable);
  return *registered;
}

void TNuvraDataBase::TableFreed(TNuvraTable& ATable) {
  FLoaders.Forget(ATable);
  if (!FInMemoryMarksTables.Forget(ATable) && ATable.MarksTable() != nullptr)
    ATable.MarksTable()->SetOwnerTable(nullptr);
}

std::string TNuvraDataBase::CaptionOfTable(std::string_view ATableName) const {
  const TNuvraTable* table = TableByName(ATableName);
  return table != nullptr ? table->TableCaption() : std::string();
}

PNuvraTable TNuvraDataBase::TableVarByName(std::string_view AName) const {
  const int index = IndexOfTableByName(AName);
  return index < 0 ? nullptr : TableVars(index);
}

int TNuvraDataBase::IndexOfTable(const TNuvraTable* ATable) const {
  if (ATable == nullptr) return -1;
  const auto found = std::find_if(FTables.begin(), FTables.end(), [&](const auto& t) { return t.get() == ATable; });
  return found == FTables.end() ? -1 : static_cast<int>(found - FTables.begin());
}

int TNuvraDataBase::IndexOfTableByName(std::string_view ATableName) const {
  const auto found = FTableIndexByName.find(std::string(ATableName));
  return found == FTableIndexByName.end() ? -1 : found->second;
}

int TNuvraDataBase::IndexOfTableByCaption(std::string_view ATableCaption) const {
  if (ATableCaption.empty()) return -1;
  for (int i = 0; i < TableCount(); ++i)
    if (Tables(i)->TableCaption() == ATableCaption) return i;
  return -1;
}

int TNuvraDataBase::IndexOfTableByCharName(std::string_view ACharName) const {
  if (ACharName.empty()) return -1;
  for (int i = 0; i < TableCount(); ++i)
    if (Tables(i)->CharName() == ACharName) return i;
  return -1;
}

std::string TNuvraDataBase::NeedBackupsPath() const {
  const std::string folder = FPath + "Backups/";
  std::filesystem::create_directories(folder);
  return folder;
}

void TNuvraDataBase::EnsureLoaded(TNuvraTable& ATable) {
  // A table referenced while it is still being constructed (a single-record table references its record)
  // loads once it is complete and in the list (CreateTable).
  if (IndexOfTable(&ATable) < 0) return;
  ATable.Loader().EnsureLoaded();
}

void TNuvraDataBase::DataChanged(TNuvraTable&) { ++FVersion; }

void TNuvraDataBase::ApplyTransactionFiles(TNuvraTable& ATable) {
  if (FOpeningFileNames) FLoadedTransactions.ListFrom(*FOpeningFileNames, FSkipLastTransactions);
  if (FTransactionFilesApplier) FTransactionFilesApplier(*this, ATable);
}

void TNuvraDataBase::AdoptDataBaseID(const TID& AID) { FDataBaseID = AID; }

void TNuvraDataBase::FilesLoaded(TNuvraTable&, TAppVersion, bool ADeprecated) {
  if (!ADeprecated || FLoadedFormatIsDeprecated) return;
  WriteError("DeprecatedFileFormat");
  // Set before sending, so that nothing the sending does can report the format a second time.
  FLoadedFormatIsDeprecated = true;
  if (FAccount.empty())
    FDeprecatedFormatNoticePending = true;
  else
    SendDeprecatedFormatNotice();
}

void TNuvraDataBase::SetAccount(std::string_view AValue) {
  FAccount = AValue;
  if (!FDeprecatedFormatNoticePending || FAccount.empty()) return;
  FDeprecatedFormatNoticePending = false;
  SendDeprecatedFormatNotice();
}

void TNuvraDataBase::SendDeprecatedFormatNotice() const {
  const TApplicationSession* session = ApplicationSession();
  const std::string machineID = session != nullptr ? session->MachineID() : std::string();
  SendMakerNotice(std::string(cDeprecatedFormatNoticeSource) + machineID, FAccount + " - DeprecatedFileFormat");
}

// --- broadcasts to every table ----------------------------------------------------------------------------

void TNuvraDataBase::SettingsTableChanged(TItfObject*, std::intptr_t ANotify, std::intptr_t AParam1, std::intptr_t) {
  if (!FDestroying && IsDataChangeNotify(ANotify, AParam1)) UpdateByGeneralValues();
}

void TNuvraDataBase::UpdateByGeneralValues() {
  WriteLog("UpdateByGeneralValues.Begin");
  {
    std::optional<TNuvraTableReadGuard> readGeneralValues;
    std::optional<TNuvraTableReadGuard> readGen;
    if (FGeneralValues != nullptr) readGeneralValues.emplace(*FGeneralValues);
    if (FGen != nullptr) readGen.emplace(*FGen);
    for (const auto& table : FTables) table->UpdateByGeneralValues();
  }
  WriteLog("UpdateByGeneralValues.End");
}

void TNuvraDataBase::UserDefined() {
  WriteLog("DataBase.UserDefined.Begin");
  for (const auto& table : FTables) table->UserDefined();
  WriteLog("DataBase.UserDefined.End");
}

bool TNuvraDataBase::HasLinksTo(const TNuvraTable& AToTable, const TIDs& AToRecords, TNuvraRecordLinks* ALinks,
                                bool AAddTargetRecords) {
  bool result = false;
  for (const auto& table : FTables) {
    if (!table->HasLinksTo(AToTable, AToRecords, ALinks, AAddTargetRecords)) continue;
    result = true;
    if (ALinks == nullptr) break;
  }
  return result;
}

void TNuvraDataBase::SetEnabledModules(const TModuleCodes& AValue) {
  WriteLog("DataBase.SetEnabledModules");
  FEnabledModules = AValue;
  for (const auto& table : FTables) table->UpdateActiveByModules(FEnabledModules);
}

bool TNuvraDataBase::ModuleEnabled(TModuleCode AModule) const {
  return std::find(FEnabledModules.begin(), FEnabledModules.end(), AModule) != FEnabledModules.end();
}

void TNuvraDataBase::SetEnabledModulesFromGeneralValues() {
  const std::string text =
      FGeneralValues != nullptr ? FGeneralValues->GetValues(cEnabledModulesGeneralValue) : std::string();
  WriteLog("EnabledModules " + text);
  SetEnabledModules(EnabledModulesFromText(text));
}

}  // namespace nuvra
