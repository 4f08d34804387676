#pragma once
// TOrdersItemIndex: the orders of each item by the days their stays may cover, so that the occupancy of a few
// items over a few days visits only the orders that may meet them, however many orders the account keeps.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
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
// it in place, any other change of records (clearing, loading, sorting) rebuilds it at its next use. It keeps
// about 8 bytes per order and item and the slots of each record's items: an edit, or the deletion of the last
// record, visits those slots only; the deletion of another record renumbers every entry (about a millisecond
// at a million orders).
class TOrdersItemIndex final : public TNuvraTableRecordObserver {
 public:
  explicit TOrdersItemIndex(TOrdersTable& ATable) : FTable(ATable) {}
  // The index attached to ATable, attached at the first call.
  static TOrdersItemIndex& Of(TOrdersTable& ATable);

  // The record indices, ascending and each once, of the orders that hold one of AItems and whose stay may
  // meet the moments from AFrom to ATo (0: open on that side): every order whose period, prolonged or not,
  // begins before ATo and ends after AFrom is among them.
  std::vector<int> Candidates(const TIDs& AItems, TDateTime AFrom, TDateTime ATo);
  // The record indices, ascending and each once, of the orders that hold an item and whose arrival and
  // departure moments (of `CurrentPeriod`) may fall on dates that meet the dates AFromDate to AToDate (0: open
  // on that side): every such order whose arrival date is at most AToDate and whose departure date is at
  // least AFromDate is among them.
  std::vector<int> CandidatesOfDates(TDateTime AFromDate, TDateTime AToDate);
  // The bytes the index holds (its arrays' capacities and its item map).
  std::size_t MemoryBytes() const;
  // How many times the index was built from every record of the table.
  int RebuildCount() const { return FRebuildCount; }

  void RecordPosted(int ARecord) override;
  void RecordRemoved(int ARecord) override;
  void RecordsReset() override { FStale = true; }

 private:
  // One order of an item in one bucket of days, with the days its stay may cover as offsets from the
  // bucket's first day, so that the orders of a bucket are tested without visiting them.
  struct TEntry {
    std::int32_t Record;
    std::int16_t StartOffset;
    std::int16_t FinishOffset;
  };
  // A bucket that holds entries of a slot, and where they begin.
  struct TBucketStart {
    std::int32_t Bucket;
    std::uint32_t Start;
  };
  // An order kept apart, with the days its stay may cover [StartDay, FinishDay).
  struct TWideOrder {
    std::int32_t Record;
    std::int32_t StartDay;
    std::int32_t FinishDay;
  };
  // The orders of one item: the bucketed entries grouped by bucket in ascending order and by record within a
  // bucket, each bucket that holds some and where its entries begin; and the orders kept apart.
  struct TSlot {
    std::vector<TEntry> Entries;
    std::vector<TBucketStart> Buckets;
    std::vector<TWideOrder> Wide;
  };
  // The days [StartDay, FinishDay) the stay of an order may cover, and whether it is kept apart.
  struct TStayDays {
    std::int32_t StartDay = 0;
    std::int32_t FinishDay = 0;
    bool Wide = false;
  };

  void EnsureCurrent();
  void Rebuild();
  // The days of the current record's stay.
  TStayDays CurrentStayDays() const;
  // Enters the current record, at index ARecord: its stay kept apart into its items' slots, or each of its
  // bucketed entries given to AAddEntry(slot, bucket, entry).
  template <typename TAddEntry>
  void EnterCurrent(int ARecord, TAddEntry AAddEntry);
  // Keeps ASlots, the distinct slots of record ARecord's items.
  void RememberSlots(int ARecord, const std::vector<std::int32_t>& ASlots);
  // The slots of record ARecord's items, forgotten; AShift: the records after it move down by one.
  std::vector<std::int32_t> ForgetSlots(int ARecord, bool AShift);
  // Drops every entry of record ARecord; AShift: the records after it move down by one.
  void Leave(int ARecord, bool AShift);
  // Drops the entries of record ARecord from ASlot; AShift: the records after it move down by one.
  static void LeaveSlot(TSlot& ASlot, int ARecord, bool AShift);
  std::int32_t SlotOf(const TID& AItem);
  // Adds the orders of ASlot that may meet the days [AFromDay, AToDay) to ARecords.
  static void CollectSlot(const TSlot& ASlot, std::int32_t AFromDay, std::int32_t AToDay, std::vector<int>& ARecords);
  // Inserts AEntry into bucket ABucket of ASlot, at its place by record.
  static void InsertEntry(TSlot& ASlot, std::int32_t ABucket, TEntry AEntry);

  TOrdersTable& FTable;
  bool FStale = true;
  int FRebuildCount = 0;
  int FRecordCount = 0;  // the records entered
  std::unordered_map<TID, std::int32_t> FSlotOfItem;
  std::vector<TSlot> FSlots;
  // By record: the slot of its only item, cNoSlot without items, cSeveralSlots with several (then in
  // FSeveralSlots: record and slot, ordered by record).
  std::vector<std::int32_t> FSlotOfRecord;
  std::vector<std::pair<std::int32_t, std::int32_t>> FSeveralSlots;
  static constexpr std::int32_t cNoSlot = -1;
  static constexpr std::int32_t cSeveralSlots = -2;
};

}  // namespace nuvra
