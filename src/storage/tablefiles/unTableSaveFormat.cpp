/*
 * Holds what all table file formats share: the content identifier through the format registry, the
 * read-only failure, and the reading of per-field blocks in deferred-field formats.
 * ReadFieldBlocks walks the names in file order and reads each block. A single-record table
 * decodes each block at once; any other table hands it to its loader to keep undecoded.
 */
#include "unTableSaveFormat.h"

#include "cuException.h"
#include "unNuvraField.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableLoading.h"
#include "unStoredFields.h"
#include "unTableFileContentID.h"
#include "unTableFileErrors.h"

namespace nuvra {

std::string TNuvraTableSaveFormat::GetContentIDFromFile(const std::string& AFileName) {
  // The registry is searched by this object's own version, and a version it does not list fails as
  // an invalid format.
  const TNuvraTableSaveFormatClass* Format = TableSaveFormats().FindByVersion(GetVersion());
  if (Format == nullptr) RaiseInvalidFileFormat();
  return nuvra::GetContentIDFromFile(AFileName, *Format);
}

void TNuvraTableSaveFormat::RaiseFormatIsReadOnly() const {
  throw Exception("Writing table files of the format " + GetDescription() + " is not supported");
}

void TNuvraDeferredFieldsTableSaveFormat::ReadFieldBlocks(TCodecReader& AStream, const std::vector<std::string>& ANames,
                                                          int ARecordCount, const TFieldBlocksOfFile& AFile) {
  TNuvraTable& table = Table();
  const TNuvraTableBinaryReading reading(table, ARecordCount);
  TNuvraTableLoader& loader = table.Loader();
  // The new records are taken to run from the loader's binary loading index to the table's last
  // record, and recordCount is their number.
  const int beginIndex = loader.BinaryLoadingIndex();
  const int recordCount = table.RecordCount() - beginIndex;
  const bool decodeNow = table.HasOption(TNuvraTableOption::ntoSingleRecordTable);
  for (const std::string& name : ANames) {
    // Each name's block is read even when its field is unknown, so the stream stays in step with
    // the next block.
    const std::string_view block = AFile.ReadBlock(AStream);
    TNuvraField* field = FindStoredField(table, name);
    if (field == nullptr) continue;
    std::unique_ptr<TNuvraDeferredFieldsTableSaveFormatMetadata> metadata;
    // A fresh metadata object is made per block and moved into the kept block, so no two kept
    // blocks share one.
    if (AFile.NewMetadata) metadata = AFile.NewMetadata();
    if (decodeNow) {
      DecodeFieldBlockNow(*field, block, metadata.get(), beginIndex, recordCount, AFile);
    } else {
      loader.KeepFieldBlock(*field, GetVersion(), block, AFile.RecordsToLoad, std::move(metadata), beginIndex,
                            recordCount);
    }
  }
}

void TNuvraDeferredFieldsTableSaveFormat::DecodeFieldBlockNow(
    TNuvraField& AField, std::string_view ABlock, const TNuvraDeferredFieldsTableSaveFormatMetadata* AMetadata,
    int ABeginIndex, int ARecordCount, const TFieldBlocksOfFile& AFile) {
  AField.DecodeDeferredData();
  if (ABlock.empty()) return;
  std::string column;
  TTextArray strings;
  ExtractFieldValues(ABlock, AMetadata, column, strings);
  if (column.empty() && AFile.PassOverEmptyColumnData) return;
  TCodecReader columnReader(column);
  AField.LoadColumnValues(ABeginIndex, ARecordCount, AFile.RecordsToLoad, strings, columnReader);
}

}  // namespace nuvra
