#pragma once
// TOrdersItemIndex: the orders of each item by the days their stays may cover, so that the occupancy of a few
// items over a few days visits only the orders that may meet them, however many orders the account keeps.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cuDateTime.h"
#include "cuID.h"
#include "unNuvraTableRecordObserver.h"

namespace nuvra {

class TOrdersTable;

// The orders by item and by 16-day buckets of the days their stay may cover; orders whose stay has no end (no
// departure date, or one that may prolong itself), no arrival date or a very long span are kept apart per
// item and always tested. It answers a superset of the orders that meet a period: the caller tests each.
// Attached to its orders table (which owns it) and told of every record change: a post or a deletion updates
// it in place, any other change of records (clearing, loading, sorting) rebuilds it at its next use.
class TOrdersItemIndex final : public TNuvraTableRecordObserver {
 public:
  explicit TOrdersItemIndex(TOrdersTable& ATable) : FTable(ATable) {}
  // The index attached to ATable, attached at the first call.
  static TOrdersItemIndex& Of(TOrdersTable& ATable);

  // The record indices, ascending and each once, of the orders that hold one of AItems and whose stay may
  // meet the moments from AFrom to ATo (0: open on that side): every order whose period, prolonged or not,
  // begins before ATo and ends after AFrom is among them.
  std::vector<int> Candidates(const TIDs& AItems, TDateTime AFrom, TDateTime ATo);
  // The bytes the index holds (its arrays' capacities and its item map).
  std::size_t MemoryBytes() const;
  // How many times the index was built from every record of the table.
  int RebuildCount() const { return FRebuildCount; }

  void RecordPosted(int ARecord) override;
  void RecordRemoved(int ARecord) override;
  void RecordsReset() override { FStale = true; }

 private:
  // One order of an item in one bucket of days, with the days its stay may cover as offsets from the
  // bucket's first day, so that the orders of a bucket are tested without visiting them. Ordered by bucket and
  // serial.
  struct TEntry {
    std::int32_t Bucket;
    std::int32_t Serial;
    std::int16_t StartOffset = 0;
    std::int16_t FinishOffset = 0;
    std::int32_t StartDay() const;
    std::int32_t FinishDay() const;
    friend bool operator<(const TEntry& A, const TEntry& B) {
      return A.Bucket != B.Bucket ? A.Bucket < B.Bucket : A.Serial < B.Serial;
    }
    friend bool operator==(const TEntry& A, const TEntry& B) { return A.Bucket == B.Bucket && A.Serial == B.Serial; }
  };
  // The orders of one item: bucketed ones sorted by bucket and serial, and the ones kept apart; and where the
  // entries of each bucket begin, made at the first question after a change (none when the buckets span too
  // many days: then a bucket is searched for).
  struct TSlot {
    std::vector<TEntry> Entries;
    std::vector<std::int32_t> Wide;
    std::vector<std::uint32_t> BucketStarts;  // of the buckets from FirstBucket on
    std::int32_t FirstBucket = 0;
    bool BucketStartsCurrent = false;
  };
  // An indexed order under a serial that stays while records move: its record, the days its stay may
  // cover [StartDay, FinishDay) and its items' slots in FItemSlots.
  struct TOrder {
    std::int32_t Record = -1;
    std::int32_t StartDay = 0;
    std::int32_t FinishDay = 0;
    std::uint32_t SlotsOffset = 0;
    std::uint16_t SlotCount = 0;
    bool Wide = false;
  };

  void EnsureCurrent();
  void Rebuild();
  // Reads record ARecord of the table into the order of ASerial and enters it into its items' slots;
  // ASorted: keep the slots' entries sorted (else the caller sorts them).
  void Enter(std::int32_t ASerial, int ARecord, bool ASorted);
  void Leave(std::int32_t ASerial);
  std::int32_t NewSerial();
  std::int32_t SlotOf(const TID& AItem);
  // Adds the orders of ASlot that may meet the days [AFromDay, AToDay) to ARecords.
  void CollectSlot(TSlot& ASlot, std::int32_t AFromDay, std::int32_t AToDay, std::vector<int>& ARecords);
  // The first entry of ASlot in bucket ABucket or a later one.
  static std::vector<TEntry>::const_iterator FirstEntryFrom(TSlot& ASlot, std::int32_t ABucket);
  static void IndexBucketStarts(TSlot& ASlot);
  bool Meets(const TOrder& AOrder, std::int32_t AFromDay, std::int32_t AToDay) const {
    return AOrder.StartDay < AToDay && AOrder.FinishDay > AFromDay;
  }

  TOrdersTable& FTable;
  bool FStale = true;
  int FRebuildCount = 0;
  std::unordered_map<TID, std::int32_t> FSlotOfItem;
  std::vector<TSlot> FSlots;
  std::vector<TOrder> FOrders;                // by serial
  std::vector<std::int32_t> FFreeSerials;     // serials of removed orders, taken again first
  std::vector<std::int32_t> FSerialOfRecord;  // by record index
  std::vector<std::int32_t> FItemSlots;       // the slots of every order, at its SlotsOffset
};

}  // namespace nuvra
