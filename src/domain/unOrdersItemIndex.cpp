#include "unOrdersItemIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "unNuvraFieldHost.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unOrdersTable.h"

namespace nuvra {

namespace {

constexpr std::int32_t cOpenStartDay = std::numeric_limits<std::int32_t>::min() / 2;
constexpr std::int32_t cOpenFinishDay = std::numeric_limits<std::int32_t>::max() / 2;
constexpr std::int32_t cBucketDays = 16;
// A stay of more days than two years is kept apart rather than entered into every bucket it covers.
constexpr std::int32_t cMaxBucketedDays = 731;
// A slot keeps where its buckets begin while they span at most this many buckets (about 180 years).
constexpr std::int64_t cMaxIndexedBuckets = 4096;
// A bucketed stay's days, as offsets from any of its buckets, fit an entry's 16-bit offsets.
static_assert(cMaxBucketedDays + cBucketDays <= std::numeric_limits<std::int16_t>::max());

std::int32_t BucketOf(std::int32_t ADay) {
  return ADay >= 0 ? ADay / cBucketDays : -((cBucketDays - 1 - ADay) / cBucketDays);
}

std::int32_t ClampedDay(double ADay) {
  return static_cast<std::int32_t>(std::clamp(ADay, double(cOpenStartDay), double(cOpenFinishDay)));
}

// The days of the moments AFrom to ATo, each bound widened to whole days; 0 is open.
std::int32_t FromDay(TDateTime AFrom) { return AFrom == 0 ? cOpenStartDay : ClampedDay(std::floor(AFrom)); }
std::int32_t ToDay(TDateTime ATo) { return ATo == 0 ? cOpenFinishDay : ClampedDay(std::ceil(ATo)); }

std::int32_t FirstDayOf(std::int32_t ABucket) { return ABucket * cBucketDays; }

}  // namespace

std::int32_t TOrdersItemIndex::TEntry::StartDay() const { return FirstDayOf(Bucket) + StartOffset; }
std::int32_t TOrdersItemIndex::TEntry::FinishDay() const { return FirstDayOf(Bucket) + FinishOffset; }

TOrdersItemIndex& TOrdersItemIndex::Of(TOrdersTable& ATable) {
  if (auto* attached = ATable.FindRecordObserver<TOrdersItemIndex>()) return *attached;
  auto made = std::make_unique<TOrdersItemIndex>(ATable);
  TOrdersItemIndex& index = *made;
  ATable.AttachRecordObserver(std::move(made));
  return index;
}

std::vector<int> TOrdersItemIndex::Candidates(const TIDs& AItems, TDateTime AFrom, TDateTime ATo) {
  EnsureCurrent();
  const std::int32_t fromDay = FromDay(AFrom);
  const std::int32_t toDay = ToDay(ATo);
  std::vector<int> records;
  for (const TID& item : AItems) {
    const auto slot = FSlotOfItem.find(item);
    if (slot != FSlotOfItem.end()) CollectSlot(FSlots[slot->second], fromDay, toDay, records);
  }
  std::ranges::sort(records);
  records.erase(std::unique(records.begin(), records.end()), records.end());
  return records;
}

// An order in several buckets of the range is taken from the first of them only.
void TOrdersItemIndex::CollectSlot(TSlot& ASlot, std::int32_t AFromDay, std::int32_t AToDay,
                                   std::vector<int>& ARecords) {
  for (const std::int32_t serial : ASlot.Wide)
    if (Meets(FOrders[serial], AFromDay, AToDay)) ARecords.push_back(FOrders[serial].Record);
  const std::int32_t firstBucket = BucketOf(AFromDay);
  const std::int32_t lastBucket = BucketOf(AToDay - 1);
  for (auto entry = FirstEntryFrom(ASlot, firstBucket); entry != ASlot.Entries.end() && entry->Bucket <= lastBucket;
       ++entry) {
    const std::int32_t startDay = entry->StartDay();
    if (startDay < AToDay && entry->FinishDay() > AFromDay &&
        entry->Bucket == std::max(BucketOf(startDay), firstBucket))
      ARecords.push_back(FOrders[entry->Serial].Record);
  }
}

std::vector<TOrdersItemIndex::TEntry>::const_iterator TOrdersItemIndex::FirstEntryFrom(TSlot& ASlot,
                                                                                       std::int32_t ABucket) {
  if (!ASlot.BucketStartsCurrent) IndexBucketStarts(ASlot);
  const std::vector<TEntry>& entries = ASlot.Entries;
  if (ASlot.BucketStarts.empty())
    return std::lower_bound(entries.begin(), entries.end(), TEntry{ABucket, std::numeric_limits<std::int32_t>::min()});
  const std::int64_t offset = std::int64_t(ABucket) - ASlot.FirstBucket;
  if (offset <= 0) return entries.begin();
  if (offset >= std::int64_t(ASlot.BucketStarts.size())) return entries.end();
  return entries.begin() + ASlot.BucketStarts[offset];
}

void TOrdersItemIndex::IndexBucketStarts(TSlot& ASlot) {
  ASlot.BucketStartsCurrent = true;
  ASlot.BucketStarts.clear();
  const std::vector<TEntry>& entries = ASlot.Entries;
  if (entries.empty() || std::int64_t(entries.back().Bucket) - entries.front().Bucket >= cMaxIndexedBuckets) {
    ASlot.BucketStarts.shrink_to_fit();
    return;
  }
  ASlot.FirstBucket = entries.front().Bucket;
  ASlot.BucketStarts.resize(entries.back().Bucket - ASlot.FirstBucket + 1);
  std::size_t entry = 0;
  for (std::size_t bucket = 0; bucket < ASlot.BucketStarts.size(); ++bucket) {
    while (entries[entry].Bucket < ASlot.FirstBucket + std::int32_t(bucket)) ++entry;
    ASlot.BucketStarts[bucket] = static_cast<std::uint32_t>(entry);
  }
}

std::size_t TOrdersItemIndex::MemoryBytes() const {
  std::size_t bytes = FOrders.capacity() * sizeof(TOrder) + FFreeSerials.capacity() * sizeof(std::int32_t) +
                      FSerialOfRecord.capacity() * sizeof(std::int32_t) + FItemSlots.capacity() * sizeof(std::int32_t) +
                      FSlots.capacity() * sizeof(TSlot);
  for (const TSlot& slot : FSlots)
    bytes += slot.Entries.capacity() * sizeof(TEntry) + slot.Wide.capacity() * sizeof(std::int32_t) +
             slot.BucketStarts.capacity() * sizeof(std::uint32_t);
  // The item map: a node with its key and value and a bucket pointer per entry.
  bytes += FSlotOfItem.size() * (sizeof(TID) + sizeof(std::int32_t) + 2 * sizeof(void*)) +
           FSlotOfItem.bucket_count() * sizeof(void*);
  return bytes;
}

void TOrdersItemIndex::RecordPosted(int ARecord) {
  if (FStale) return;
  const auto known = static_cast<int>(FSerialOfRecord.size());
  if (ARecord > known) {
    FStale = true;
    return;
  }
  const TNuvraTableQuietVisit visit(FTable);
  if (ARecord == known) {
    FSerialOfRecord.push_back(NewSerial());
  } else {
    Leave(FSerialOfRecord[ARecord]);
  }
  FTable.SetCurrentRecordIndex(ARecord);
  Enter(FSerialOfRecord[ARecord], ARecord, true);
}

void TOrdersItemIndex::RecordRemoved(int ARecord) {
  // A record appended and never posted was never entered.
  if (FStale || ARecord >= static_cast<int>(FSerialOfRecord.size())) return;
  const std::int32_t serial = FSerialOfRecord[ARecord];
  Leave(serial);
  FOrders[serial].Record = -1;
  FFreeSerials.push_back(serial);
  FSerialOfRecord.erase(FSerialOfRecord.begin() + ARecord);
  for (auto record = static_cast<std::size_t>(ARecord); record < FSerialOfRecord.size(); ++record)
    FOrders[FSerialOfRecord[record]].Record = static_cast<std::int32_t>(record);
}

// Records not told one by one (a record being appended, values set without a post) show as a count that
// differs from the records entered.
void TOrdersItemIndex::EnsureCurrent() {
  if (FStale || static_cast<int>(FSerialOfRecord.size()) != FTable.RecordCount()) Rebuild();
}

void TOrdersItemIndex::Rebuild() {
  FSlotOfItem.clear();
  FSlots.clear();
  FOrders.clear();
  FFreeSerials.clear();
  FItemSlots.clear();
  const int count = FTable.RecordCount();
  FOrders.resize(count);
  FSerialOfRecord.resize(count);
  {
    const TNuvraTableQuietVisit visit(FTable);
    for (int record = 0; record < count; ++record) {
      FSerialOfRecord[record] = record;
      FTable.SetCurrentRecordIndex(record);
      Enter(record, record, false);
    }
  }
  for (TSlot& slot : FSlots) {
    std::sort(slot.Entries.begin(), slot.Entries.end());
    slot.Entries.shrink_to_fit();
  }
  FItemSlots.shrink_to_fit();
  FStale = false;
  ++FRebuildCount;
}

std::int32_t TOrdersItemIndex::NewSerial() {
  if (!FFreeSerials.empty()) {
    const std::int32_t serial = FFreeSerials.back();
    FFreeSerials.pop_back();
    return serial;
  }
  FOrders.emplace_back();
  return static_cast<std::int32_t>(FOrders.size() - 1);
}

std::int32_t TOrdersItemIndex::SlotOf(const TID& AItem) {
  const auto [found, added] = FSlotOfItem.try_emplace(AItem, static_cast<std::int32_t>(FSlots.size()));
  if (added) FSlots.emplace_back();
  return found->second;
}

// The stay covers at most the days from its arrival date (less a negative arrival time) to the day after its
// departure date (or later for a departure time past a day). An order that may prolong itself (the
// auto-prolongation flag, whatever the modules, in a state other than cancelled or checked out, without a
// following part) has no end here.
void TOrdersItemIndex::Enter(std::int32_t ASerial, int ARecord, bool ASorted) {
  TOrder& order = FOrders[ASerial];
  order = {ARecord, 0, 0, 0, 0, false};
  const TIDs items = FTable.Locations()->Values();
  if (items.empty()) return;
  const TDateTime dateFrom = FTable.DateFrom()->Value();
  const TDateTime dateTo = FTable.DateTo()->Value();
  const int state = FTable.State()->Value();
  const bool prolongs = FTable.AutoProlong()->Value() && state != osCancelled && state != osCheckedOut &&
                        FTable.BindToOrderID()->Value().empty();
  order.StartDay =
      dateFrom == 0 ? cOpenStartDay : ClampedDay(std::floor(dateFrom + std::min(0.0, FTable.TimeFrom()->Value())));
  order.FinishDay = dateTo == 0 || prolongs ? cOpenFinishDay
                                            : ClampedDay(std::ceil(dateTo + std::max(1.0, FTable.TimeTo()->Value())));
  order.Wide = order.StartDay == cOpenStartDay || order.FinishDay == cOpenFinishDay ||
               order.FinishDay <= order.StartDay || order.FinishDay - order.StartDay > cMaxBucketedDays;
  // An edit appends the order's slots anew; the old ones stay unused until the index is rebuilt.
  order.SlotsOffset = static_cast<std::uint32_t>(FItemSlots.size());
  order.SlotCount = static_cast<std::uint16_t>(std::min<std::size_t>(items.size(), 65535));
  for (std::size_t i = 0; i < order.SlotCount; ++i) {
    const std::int32_t slotIndex = SlotOf(items[i]);
    FItemSlots.push_back(slotIndex);
    TSlot& slot = FSlots[slotIndex];
    slot.BucketStartsCurrent = false;
    if (order.Wide) {
      slot.Wide.push_back(ASerial);
      continue;
    }
    for (std::int32_t bucket = BucketOf(order.StartDay); bucket <= BucketOf(order.FinishDay - 1); ++bucket) {
      const TEntry entry{bucket, ASerial, static_cast<std::int16_t>(order.StartDay - FirstDayOf(bucket)),
                         static_cast<std::int16_t>(order.FinishDay - FirstDayOf(bucket))};
      if (ASorted) {
        slot.Entries.insert(std::lower_bound(slot.Entries.begin(), slot.Entries.end(), entry), entry);
      } else {
        slot.Entries.push_back(entry);
      }
    }
  }
}

void TOrdersItemIndex::Leave(std::int32_t ASerial) {
  TOrder& order = FOrders[ASerial];
  for (std::uint32_t i = 0; i < order.SlotCount; ++i) {
    TSlot& slot = FSlots[FItemSlots[order.SlotsOffset + i]];
    slot.BucketStartsCurrent = false;
    if (order.Wide) {
      const auto found = std::ranges::find(slot.Wide, ASerial);
      if (found != slot.Wide.end()) slot.Wide.erase(found);
      continue;
    }
    for (std::int32_t bucket = BucketOf(order.StartDay); bucket <= BucketOf(order.FinishDay - 1); ++bucket) {
      const auto found = std::lower_bound(slot.Entries.begin(), slot.Entries.end(), TEntry{bucket, ASerial});
      if (found != slot.Entries.end() && *found == TEntry{bucket, ASerial}) slot.Entries.erase(found);
    }
  }
  order.SlotCount = 0;
}

}  // namespace nuvra
