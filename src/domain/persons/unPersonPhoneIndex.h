#pragma once
// TPersonPhoneIndex: the records of a person table by their phone reduced for comparison, so that a search
// by phone does not read every record.

#include <string>
#include <string_view>
#include <unordered_map>

#include "cuID.h"

namespace nuvra {

class TCustomPersonsTable;

// An index of one person table (not owned; it owns the index and outlives it). Built at the first search
// after a change of the table's data, it lists each phone's records in table order.
class TPersonPhoneIndex {
 public:
  explicit TPersonPhoneIndex(TCustomPersonsTable& ATable) : FTable(ATable) {}
  // The records whose phone reduces (NormalizePhone of its display text) to APhone, in table order.
  const TIDs& RecordsWithPhone(std::string_view APhone);

 private:
  void Build();

  TCustomPersonsTable& FTable;
  int FBuiltForVersion = 0;  // the table version the index was built for; 0: never built
  std::unordered_map<std::string, TIDs> FRecords;
};

}  // namespace nuvra
