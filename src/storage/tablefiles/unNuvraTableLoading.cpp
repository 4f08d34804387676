// TNuvraTableLoader and the loading operations of TNuvraTable.

#include "unNuvraTableLoading.h"

#include <array>

#include "cuFileBytes.h"
#include "cuLog.h"
#include "cuScopeGuard.h"
#include "unNuvraField.h"
#include "unNuvraFieldDeferredBlocks.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unTableFileErrors.h"
#include "unTableLoaders.h"
#include "unTableLoadingDataBase.h"

namespace nuvra {

namespace {

// The class name of the format of AVersion, as the deprecation warning names it.
std::string_view FormatClassName(std::int64_t AVersion) {
  // Any version other than the three older ones falls to the V3 name; LoadFromStream asks only for
  // versions it found deprecated.
  switch (AVersion) {
    case cByRowsFormatVersion: return "TNuvraByRowsTableSaveFormat";
    case cByColumnsFormatVersion: return "TNuvraByColumnsTableSaveFormat";
    case cByColumnsV2FormatVersion: return "TNuvraByColumnsV2TableSaveFormat";
    default: return "TNuvraByColumnsV3TableSaveFormat";
  }
}

bool IsNewer(const TAppVersion& A, const TAppVersion& B) {
  // Minor decides only on an equal Major: 3.2 is newer than 3.1, while 3.1 is not newer than 3.1.
  return A.Major > B.Major || (A.Major == B.Major && A.Minor > B.Minor);
}

std::string FileNameWithoutFolder(std::string_view AFileName) {
  // Both separators count, so "C:\data\Orders.dax" and "data/Orders.dax" both give "Orders.dax".
  const std::size_t slash = AFileName.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? AFileName : AFileName.substr(slash + 1));
}

// A folder name ending with the path separator.
std::string WithTrailingSeparator(std::string AFolder) {
  // An empty folder stays empty, so the data files get an empty path and list nothing.
  if (!AFolder.empty() && AFolder.back() != '/' && AFolder.back() != '\\') AFolder += '/';
  return AFolder;
}

}  // namespace

// --- TNuvraTable ------------------------------------------------------------------------------------------

TNuvraTableLoader& TNuvraTable::Loader() {
  auto* loading = dynamic_cast<TTableLoadingDataBase*>(FDataBase);
  // A database that keeps loaders hands out the table's loader. Otherwise the table creates its
  // own on the first call and reuses it.
  if (TTableLoaders* loaders = loading != nullptr ? loading->Loaders() : nullptr) return loaders->Of(*this);
  if (!FOwnLoader) FOwnLoader = std::make_unique<TNuvraTableLoader>(*this);
  return static_cast<TNuvraTableLoader&>(*FOwnLoader);
}

void TNuvraTable::LoadFromLocalFiles() { Loader().LoadFromLocalFiles(); }

void TNuvraTable::NeedArchivesLoaded() { Loader().NeedArchivesLoaded(); }

// --- TNuvraTableLoader ------------------------------------------------------------------------------------

TNuvraTableLoader::TNuvraTableLoader(TNuvraTable& ATable) : FTable(ATable) {
  // Every change of the load options goes through LoadOptionsChanged.
  FLoadOptions.SetOnChanged([this] { LoadOptionsChanged(); });
}

TNuvraDataFiles& TNuvraTableLoader::DataFiles() {
  // Built once on first use, so the data folder and table name are read at that moment only.
  if (!FDataFiles) {
    const std::string folder = FTable.DataBase() != nullptr ? FTable.DataBase()->DataFolder() : std::string();
    FDataFiles = std::make_unique<TNuvraDataFiles>(WithTrailingSeparator(folder), FTable.TableName());
  }
  return *FDataFiles;
}

TTableLoadingDataBase* TNuvraTableLoader::LoadingDataBase() const {
  return dynamic_cast<TTableLoadingDataBase*>(FTable.DataBase());
}

void TNuvraTableLoader::LoadOptionsChanged() {
  // An unreferenced table, or one without a database, is left as it is here.
  if (FTable.RefCount() > 0 && FTable.DataBase() != nullptr) FTable.DataBase()->EnsureLoaded(FTable);
}

bool TNuvraTableLoader::IsWanted(TNuvraDataFile& AFile) {
  if (FLoadOptions.SkipLoad()) return false;
  // Data-file periods end on their last day, so the test is inclusive: a one-day file is never lost.
  return FLoadOptions.Period().IsFullInifinity() || AFile.Period().IntersectedNew(FLoadOptions.Period());
}

bool TNuvraTableLoader::IsLoadedAsAsked() {
  // A change of the archive switch alone makes the table out of date.
  if (!FLoadState.TransactionsLoaded || FLoadState.Archives != FLoadOptions.Archives()) return false;
  TNuvraDataFiles& files = DataFiles();
  for (int i = 0; i < files.Count(); ++i)
    if (files.Files(i).Loaded() != IsWanted(files.Files(i))) return false;
  return true;
}

void TNuvraTableLoader::EnsureLoaded() {
  if (FTable.RefCount() > 0 && !IsLoadedAsAsked()) FTable.LoadFromLocalFiles();
}

void TNuvraTableLoader::MarkFilesNotLoaded() {
  TNuvraDataFiles& files = DataFiles();
  for (int i = 0; i < files.Count(); ++i) files.Files(i).SetLoaded(false);
}

void TNuvraTableLoader::LoadFromLocalFiles() {
  // Only the file flags are reset; the records already in the table are left untouched.
  if (FTable.RefCount() == 0) {
    MarkFilesNotLoaded();
    return;
  }
  WriteLog(FTable.TableName() + ".Loading");
  // A pending insert or edit is cancelled before the records are cleared and refilled.
  if (FTable.IsInserting() || FTable.IsEditing()) FTable.Cancel();
  TLoadedTableFile loaded;
  FTable.LockNotifies();
  FTable.BeginLoading();
  // Runs on success and on exception alike, so FilesLoaded hears the newest application version
  // and deprecation of the files read so far, and notifications are unlocked last.
  const TScopeExit end([&] {
    FTable.EndLoading();
    if (TTableLoadingDataBase* dataBase = LoadingDataBase())
      dataBase->FilesLoaded(FTable, loaded.AppVersion, loaded.Deprecated);
    if (!FTable.IsLoading()) FTable.FinishLoading();
    FTable.UnlockNotifies();
  });
  // A single-record table keeps its one record, which the files then edit.
  if (!FTable.HasOption(TNuvraTableOption::ntoSingleRecordTable)) FTable.Clear();
  FLoadState.Reset();
  MarkFilesNotLoaded();
  FLoadState.Archives = FLoadOptions.Archives();
  TNuvraDataFiles& files = DataFiles();
  for (int i = 0; i < files.Count(); ++i) {
    TNuvraDataFile& file = files.Files(i);
    if (!IsWanted(file)) continue;
    // e.g. files written by 2.5 and 3.1 give 3.1; a single deprecated file marks the whole load
    // deprecated.
    const TLoadedTableFile one = LoadFromFile(file.LocalFileName());
    if (IsNewer(one.AppVersion, loaded.AppVersion)) loaded.AppVersion = one.AppVersion;
    loaded.Deprecated = loaded.Deprecated || one.Deprecated;
    // Marked only after a successful read, so a file that throws stays not loaded.
    file.SetLoaded(true);
  }
  TTableLoadingDataBase* dataBase = LoadingDataBase();
  // Transaction files are applied even when no data file is wanted, unless SkipLoad is set.
  if (!FLoadOptions.SkipLoad() && dataBase != nullptr) dataBase->ApplyTransactionFiles(FTable);
  // Set only here, after every wanted file and the transaction files were read.
  FLoadState.TransactionsLoaded = true;
}

TLoadedTableFile TNuvraTableLoader::LoadFromFile(const std::string& AFileName) {
  WriteLog(FTable.TableName() + ".LoadFromFile " + FileNameWithoutFolder(AFileName));
  // The whole file is read into memory. Blocks kept through KeepFieldBlock are copied into their
  // items, so they do not depend on these bytes after the call.
  const std::string bytes = ReadFileBytes(AFileName);
  TCodecReader stream(bytes);
  return LoadFromStream(stream, AFileName);
}

TLoadedTableFile TNuvraTableLoader::LoadFromStream(TCodecReader& AStream, std::string_view) {
  // Too few bytes for a version number fails before anything is read.
  if (AStream.Remaining() < cFormatVersionSize) RaiseInvalidFileHeader();
  const std::int64_t version = ReadFormatVersion(AStream);
  const TNuvraTableSaveFormatClass* formatClass = TableSaveFormats().FindByVersion(version);
  std::unique_ptr<TNuvraTableSaveFormat> format =
      formatClass != nullptr ? CreateTableSaveFormat(version, FTable) : nullptr;
  // An unknown version and a known version without a format both fail as an invalid header.
  if (!format) RaiseInvalidFileHeader();
  TLoadedTableFile loaded;
  loaded.Deprecated = version != cByColumnsV3FormatVersion;
  if (loaded.Deprecated) WriteWarning("DeprecatedTableSaveFormat " + std::string(FormatClassName(version)));
  FTable.LockNotifies();
  FTable.BeginLoading();
  {
    // The IsLoading check leaves FinishLoading to an enclosing load, such as LoadFromLocalFiles.
    const TScopeExit end([&] {
      FTable.EndLoading();
      if (!FTable.IsLoading()) FTable.FinishLoading();
      FTable.UnlockNotifies();
    });
    WriteLogFmt("TableFormat %s", format->GetDescription());
    // The format writes the application version into loaded through the two references.
    format->LoadFromStream(AStream, loaded.AppVersion.Major, loaded.AppVersion.Minor);
    // Identifiers are read without the value protocol (the current identifier, walks, the identifier index
    // that transactions locate through), so their column is decoded at once.
    if (FTable.ID() != nullptr) FTable.ID()->DecodeDeferredData();
  }
  return loaded;
}

void TNuvraTableLoader::BeginRecordsBinaryReading(int ACount) {
  const bool singleRecord = FTable.HasOption(TNuvraTableOption::ntoSingleRecordTable);
  // Both checks only log an error and carry on.
  if (FTable.ReadLockCount() > 0) WriteError(FTable.ClassName() + ".BeginRecordsBinaryReading ReadLockCount");
  if (singleRecord && !FTable.IsRecordIndex(FTable.CurrentRecordIndex()))
    WriteError(FTable.ClassName() + ".BeginRecordsBinaryReading RecordIndex");
  FTable.CheckReferenced();
  FTable.LockNotifies();
  // Every field starts the read unmodified.
  for (int i = 0; i < FTable.FieldCount(); ++i) FTable.Fields(i)->SetModified(false);
  if (singleRecord) {
    FBinaryLoadingIndex = FTable.CurrentRecordIndex();
  } else {
    FBinaryLoadingIndex = FTable.AddRecords(ACount);
    // e.g. a table of 10 records reading 5 ends with 15 records and the current record at index
    // 14. With ACount 0 the current record is left alone.
    if (ACount > 0) FTable.SetCurrentRecordIndex(FTable.RecordCount() - 1);
  }
  FTable.NotifyChanges({TNuvraTableChange::ntcState});
  FTable.UnlockNotifies();
}

void TNuvraTableLoader::EndRecordsBinaryReading() {
  FTable.LockNotifies();
  // -1 tells callers of BinaryLoadingIndex that no read is under way.
  FBinaryLoadingIndex = -1;
  FTable.NotifyChanges({TNuvraTableChange::ntcState});
  FTable.UnlockNotifies();
}

void TNuvraTableLoader::KeepFieldBlock(TNuvraField& AField, std::int64_t AFormat, std::string_view ABlock,
                                       const TBooleanArray* ARecordsToLoad,
                                       std::unique_ptr<TNuvraDeferredFieldsTableSaveFormatMetadata> AMetadata,
                                       int ABeginIndex, int ARecordCount) {
  const auto kept = FKeptBlocks.find(&AField);
  // Appends to this loader's blocks of the field while they are still pending, so one field
  // collects the blocks of several files.
  if (AField.HasDeferredData() && kept != FKeptBlocks.end()) {
    kept->second->Add(AFormat, ABlock, ARecordsToLoad, std::move(AMetadata), ABeginIndex, ARecordCount);
    return;
  }
  auto blocks = std::make_unique<TNuvraFieldDeferredBlocks>();
  blocks->Add(AFormat, ABlock, ARecordsToLoad, std::move(AMetadata), ABeginIndex, ARecordCount);
  FKeptBlocks[&AField] = blocks.get();
  // The field's other pending deferred data is decoded before SetDeferredData hands the field the
  // new blocks that the map now points into.
  AField.DecodeDeferredData();
  AField.SetDeferredData(std::move(blocks));
}

void TNuvraTableLoader::DecodeDeferredDataFrom(int ARecordIndex) {
  for (int i = 0; i < FTable.DataFieldCount(); ++i) {
    TNuvraField* field = FTable.DataFields(i);
    const auto kept = FKeptBlocks.find(field);
    if (!field->HasDeferredData() || kept == FKeptBlocks.end()) continue;
    // e.g. blocks ending at record 149 are decoded for ARecordIndex 120 but kept for 150; a
    // negative index decodes every field with kept blocks.
    if (ARecordIndex < 0 || ARecordIndex <= kept->second->LastRecordIndex()) field->DecodeDeferredData();
  }
}

void TNuvraTableLoader::NeedArchivesLoaded() {
  WriteLog(FTable.TableName() + ".NeedArchivesLoaded");
  FLoadOptions.SetArchives(true);
}

// --- TNuvraTableBinaryReading -----------------------------------------------------------------------------

TNuvraTableBinaryReading::TNuvraTableBinaryReading(TNuvraTable& ATable, int ACount) : FTable(ATable) {
  FTable.Loader().BeginRecordsBinaryReading(ACount);
}

TNuvraTableBinaryReading::~TNuvraTableBinaryReading() {
  // Wrapped in RunOrLog under the table name, because an exception leaving a destructor, noexcept
  // by default, would end the program.
  RunOrLog(FTable.TableName(), ".EndRecordsBinaryReading", [this] { FTable.Loader().EndRecordsBinaryReading(); });
}

}  // namespace nuvra
