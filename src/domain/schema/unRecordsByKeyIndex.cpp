#include "unRecordsByKeyIndex.h"

#include "unNuvraField.h"

#include "unNuvraTable.h"

namespace nuvra {

const std::vector<int>& TRecordsByKeyIndex::Records(const TID& AKey) {
  static const std::vector<int> cNone;
  if (IsStale()) Rebuild();
  const auto found = FRecords.find(AKey);
  return found == FRecords.end() ? cNone : found->second;
}

// Every data change raises the table's version; a change of record order without one shows in the count.
bool TRecordsByKeyIndex::IsStale() const {
  return FTable.TableVersion() != FTableVersion || FTable.RecordCount() != FRecordCount;
}

void TRecordsByKeyIndex::Rebuild() {
  FRecords.clear();
  FKey.BeforeAllValuesAccess();
  for (int record = 0; record < FTable.RecordCount(); ++record)
    FRecords[FKey.VariantAtRecord(record).AsString()].push_back(record);
  FTableVersion = FTable.TableVersion();
  FRecordCount = FTable.RecordCount();
}

}  // namespace nuvra
