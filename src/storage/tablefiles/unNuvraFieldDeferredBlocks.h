#pragma once
// TNuvraFieldDeferredBlocks: the field blocks of table files that a field keeps undecoded, each with what it
// needs to be decoded on the field's first use.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cuColumnCodec.h"
#include "unNuvraField.h"
#include "unTableSaveFormat.h"

namespace nuvra {

// One kept block: the format that read it, the block's bytes as the file stored them, the records-to-load
// mask, the format's metadata (owned; null for formats without one) and the records the block fills.
struct TNuvraFieldDeferredDataItem {
  std::int64_t Format = 0;  // the version number of the format that read the block
  std::string Data;
  std::optional<TBooleanArray> RecordsToLoad;
  std::unique_ptr<TNuvraDeferredFieldsTableSaveFormatMetadata> Metadata;
  int BeginIndex = 0;
  int RecordCount = 0;
};

// The kept blocks of one field, decoded in order into the field by DecodeInto. Owned by the field.
class TNuvraFieldDeferredBlocks : public TNuvraFieldDeferredData {
 public:
  // Copies ASrcData into a new item and raises LastRecordIndex to the last record the block fills.
  void Add(std::int64_t AFormat, std::string_view ASrcData, const TBooleanArray* ARecordsToLoad,
           std::unique_ptr<TNuvraDeferredFieldsTableSaveFormatMetadata> AMetadata, int ABeginIndex, int ARecordCount);
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  const TNuvraFieldDeferredDataItem& Items(int AIndex) const { return FItems.at(static_cast<std::size_t>(AIndex)); }
  // The highest record index any item covers; -1 when empty.
  int LastRecordIndex() const { return FLastRecordIndex; }

  // Each item in order: its format's ExtractFieldValues, then the field's LoadColumnValues.
  void DecodeInto(TNuvraField& AField) override;

 private:
  std::vector<TNuvraFieldDeferredDataItem> FItems;
  int FLastRecordIndex = -1;
};

}  // namespace nuvra
