#pragma once
// TOrderKeysIndex: which six-digit order keys the orders hold, so that a new order's key is checked against
// every order without reading them all.

#include <cstdint>
#include <string_view>
#include <vector>

#include "unNuvraTableRecordObserver.h"

namespace nuvra {

class TNuvraField;
class TNuvraTable;

// The number of orders holding each key of exactly six decimal digits (the only keys a generated key can
// equal). Attached to its orders table (which owns it) and told of every record change: a post or a deletion
// updates it in place, any other change of records rebuilds it at its next use. About 4 MB for the counts
// plus 4 bytes per order.
class TOrderKeysIndex final : public TNuvraTableRecordObserver {
 public:
  static constexpr int cKeyCount = 1000000;

  TOrderKeysIndex(TNuvraTable& ATable, TNuvraField& AKey) : FTable(ATable), FKey(AKey) {}
  // The index attached to ATable for its key field AKey, attached at the first call.
  static TOrderKeysIndex& Of(TNuvraTable& ATable, TNuvraField& AKey);

  // Whether an order holds the key AKey.
  bool Taken(std::string_view AKey);

  void RecordPosted(int ARecord) override;
  void RecordRemoved(int ARecord) override;
  void RecordsReset() override { FStale = true; }

 private:
  // The six-digit number of AKey, or -1 for any other text.
  static std::int32_t KeyNumber(std::string_view AKey);
  std::int32_t RecordKeyNumber(int ARecord) const;
  void Count(std::int32_t ANumber, int ADelta);
  void Rebuild();

  TNuvraTable& FTable;
  TNuvraField& FKey;
  bool FStale = true;
  std::vector<std::uint32_t> FOrdersByKey;  // cKeyCount counters once built
  std::vector<std::int32_t> FKeyOfRecord;   // the key number of each record, -1 for none
};

}  // namespace nuvra
