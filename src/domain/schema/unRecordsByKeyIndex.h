#pragma once
// TRecordsByKeyIndex: the records of a table grouped by the value of one reference field, so that the records
// of one key (the items of a category, the rows of an order) are found without scanning the table.

#include <string>
#include <unordered_map>
#include <vector>

#include "cuID.h"

namespace nuvra {

class TNuvraField;
class TNuvraTable;

// Record indices by key, each list in table order; rebuilt at first use after the table's data changed.
// Ownership: uses the table and its field, which outlive it.
class TRecordsByKeyIndex {
 public:
  TRecordsByKeyIndex(TNuvraTable& ATable, TNuvraField& AKey) : FTable(ATable), FKey(AKey) {}

  // The indices of the records whose key is AKey (empty: records without one), in table order.
  const std::vector<int>& Records(const TID& AKey);
  // Rebuilt at the next use: a record was posted or deleted inside an update, whose changes raise the
  // table's version only when the update ends.
  void Invalidate() { FRecordCount = -1; }

 private:
  bool IsStale() const;
  void Rebuild();

  TNuvraTable& FTable;
  TNuvraField& FKey;
  int FTableVersion = 0;
  int FRecordCount = -1;
  std::unordered_map<TID, std::vector<int>> FRecords;
};

}  // namespace nuvra
