/*
 * Keeps a field's column blocks undecoded and later decodes them into the field. Add copies each
 * block with its format version, records mask, metadata and record range. DecodeInto replays the
 * blocks in the order they were added, creating a deferred format per block to extract the values,
 * and then clears itself.
 */
#include "unNuvraFieldDeferredBlocks.h"

#include <algorithm>

#include "cuException.h"
#include "unNuvraTable.h"

namespace nuvra {

void TNuvraFieldDeferredBlocks::Add(std::int64_t AFormat, std::string_view ASrcData,
                                    const TBooleanArray* ARecordsToLoad,
                                    std::unique_ptr<TNuvraDeferredFieldsTableSaveFormatMetadata> AMetadata,
                                    int ABeginIndex, int ARecordCount) {
  TNuvraFieldDeferredDataItem item;
  item.Format = AFormat;
  item.Data.assign(ASrcData);
  if (ARecordsToLoad != nullptr) item.RecordsToLoad = *ARecordsToLoad;
  item.Metadata = std::move(AMetadata);
  item.BeginIndex = ABeginIndex;
  item.RecordCount = ARecordCount;
  FItems.push_back(std::move(item));
  // e.g. BeginIndex 100 with 50 records raises it to 149.
  FLastRecordIndex = std::max(FLastRecordIndex, ABeginIndex + ARecordCount - 1);
}

void TNuvraFieldDeferredBlocks::Clear() {
  FItems.clear();
  FLastRecordIndex = -1;
}

void TNuvraFieldDeferredBlocks::DecodeInto(TNuvraField& AField) {
  TNuvraTable& table = *AField.GetTable();
  for (const TNuvraFieldDeferredDataItem& item : FItems) {
    const std::unique_ptr<TNuvraTableSaveFormat> format = CreateTableSaveFormat(item.Format, table);
    auto* deferredFormat = dynamic_cast<TNuvraDeferredFieldsTableSaveFormat*>(format.get());
    // An exception here or while decoding leaves the items kept, because Clear runs only after
    // every item has been decoded.
    if (deferredFormat == nullptr) throw Exception("Invalid deferred field data");
    std::string fieldData;
    TTextArray strings;
    deferredFormat->ExtractFieldValues(item.Data, item.Metadata.get(), fieldData, strings);
    // An empty block holds no values: the records keep theirs.
    if (fieldData.empty()) continue;
    TCodecReader reader(fieldData);
    // An item without a mask passes null, and the field loads every record of its range.
    AField.LoadColumnValues(item.BeginIndex, item.RecordCount, item.RecordsToLoad ? &*item.RecordsToLoad : nullptr,
                            strings, reader);
  }
  Clear();
}

}  // namespace nuvra
