#pragma once
// TNuvraTableLoader: the loading of a database's table from its data files — the list of files, what the
// load options ask for and what the load state says is loaded, the reading of each file through its
// format, the one-step appending of a file's records, and the field blocks kept undecoded.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cuCodecStream.h"
#include "cuColumnCodec.h"
#include "unDataFiles.h"
#include "unNuvraTable.h"
#include "unTableFileHeader.h"
#include "unTableLoadOptions.h"
#include "unTableSaveFormat.h"

namespace nuvra {

class TNuvraField;
class TNuvraFieldDeferredBlocks;
class TNuvraTable;
class TTableLoadingDataBase;

// What reading one table file reports.
struct TLoadedTableFile {
  TAppVersion AppVersion;
  bool Deprecated = false;  // the file is in an older format than "By columns v3"
};

// The loading side of one table. Kept by the table's database (TTableLoaders), or by the table when its
// database keeps no loaders; reached through TNuvraTable::Loader.
class TNuvraTableLoader final : public TNuvraTableFilesPart {
 public:
  explicit TNuvraTableLoader(TNuvraTable& ATable);

  TNuvraTableLoadOptions& LoadOptions() { return FLoadOptions; }
  const TNuvraTableLoadState& LoadState() const { return FLoadState; }
  TNuvraTableLoadState& LoadState() { return FLoadState; }
  // The table's data files: in the database's data folder under the table name; none for an independent
  // table.
  TNuvraDataFiles& DataFiles();

  // Reads the wanted data files, then lets the database apply the transaction files. A table without
  // references only marks its files not loaded.
  void LoadFromLocalFiles();
  // Whether the table holds what its load options ask for (loaded, same archive switch, the wanted files
  // and no others loaded).
  bool IsLoadedAsAsked();
  // LoadFromLocalFiles when the table does not hold what is asked; for the database's EnsureLoaded.
  void EnsureLoaded();
  // Reads one table file (AStream holds all of it; AFileName names it in the log).
  TLoadedTableFile LoadFromStream(TCodecReader& AStream, std::string_view AFileName);
  TLoadedTableFile LoadFromFile(const std::string& AFileName);
  // Whether the data file AFile is to be read under the load options.
  bool IsWanted(TNuvraDataFile& AFile);

  // The first record index of the file being read; -1 outside a read.
  int BinaryLoadingIndex() const { return FBinaryLoadingIndex; }
  // Appends ACount empty records at once (a single-record table uses its one record) for a file's records.
  void BeginRecordsBinaryReading(int ACount);
  void EndRecordsBinaryReading();

  // Keeps the field block ABlock of AField undecoded, to be opened by the format AFormat at first use.
  void KeepFieldBlock(TNuvraField& AField, std::int64_t AFormat, std::string_view ABlock,
                      const TBooleanArray* ARecordsToLoad,
                      std::unique_ptr<TNuvraDeferredFieldsTableSaveFormatMetadata> AMetadata, int ABeginIndex,
                      int ARecordCount);
  // Decodes the kept blocks of every data field that cover record ARecordIndex or later (all for -1).
  void DecodeDeferredDataFrom(int ARecordIndex);

  // Asks for the archived records: the table reloads at once when referenced, else at its next first
  // reference.
  void NeedArchivesLoaded();

 private:
  TTableLoadingDataBase* LoadingDataBase() const;
  void LoadOptionsChanged();
  // The wanted files in order; returns what they reported together.
  TLoadedTableFile LoadWantedFiles();
  void MarkFilesNotLoaded();

  TNuvraTable& FTable;
  TNuvraTableLoadOptions FLoadOptions;
  TNuvraTableLoadState FLoadState;
  std::unique_ptr<TNuvraDataFiles> FDataFiles;
  int FBinaryLoadingIndex = -1;
  // The kept blocks this loader gave each field; valid while the field still has deferred data.
  std::unordered_map<TNuvraField*, TNuvraFieldDeferredBlocks*> FKeptBlocks;
};

// The loader's BeginRecordsBinaryReading(ACount) now, EndRecordsBinaryReading at the end of the scope: the
// records a table file's field blocks are read into.
class TNuvraTableBinaryReading {
 public:
  TNuvraTableBinaryReading(TNuvraTable& ATable, int ACount);
  ~TNuvraTableBinaryReading();
  TNuvraTableBinaryReading(const TNuvraTableBinaryReading&) = delete;
  TNuvraTableBinaryReading& operator=(const TNuvraTableBinaryReading&) = delete;

 private:
  TNuvraTable& FTable;
};

}  // namespace nuvra
