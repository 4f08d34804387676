#include "unOrdersItemIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "unAscendingRecords.h"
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
  return AscendingOnce(std::move(records), FRecordCount);
}

// The days kept for an order begin at most at its arrival date and end at least at its departure date (its
// last day is the one before the end), so the dates are widened by a day on each side.
std::vector<int> TOrdersItemIndex::CandidatesOfDates(TDateTime AFromDate, TDateTime AToDate) {
  EnsureCurrent();
  const std::int32_t fromDay = AFromDate == 0 ? cOpenStartDay : FromDay(AFromDate - 1);
  const std::int32_t toDay = AToDate == 0 ? cOpenFinishDay : ToDay(AToDate + 1);
  std::vector<int> records;
  for (const TSlot& slot : FSlots) CollectSlot(slot, fromDay, toDay, records);
  return AscendingOnce(std::move(records), FRecordCount);
}

// An order in several buckets of the range is taken from the first of them only: from its own first bucket
// (where its start offset is not negative) or from the range's first bucket.
void TOrdersItemIndex::CollectSlot(const TSlot& ASlot, std::int32_t AFromDay, std::int32_t AToDay,
                                   std::vector<int>& ARecords) {
  for (const TWideOrder& order : ASlot.Wide)
    if (order.StartDay < AToDay && order.FinishDay > AFromDay) ARecords.push_back(order.Record);
  const std::int32_t firstBucket = BucketOf(AFromDay);
  const std::int32_t lastBucket = BucketOf(AToDay - 1);
  for (auto bucket = std::ranges::lower_bound(ASlot.Buckets, firstBucket, {}, &TBucketStart::Bucket);
       bucket != ASlot.Buckets.end() && bucket->Bucket <= lastBucket; ++bucket) {
    const std::int32_t firstDay = FirstDayOf(bucket->Bucket);
    const std::size_t end = bucket + 1 != ASlot.Buckets.end() ? (bucket + 1)->Start : ASlot.Entries.size();
    for (std::size_t i = bucket->Start; i < end; ++i) {
      const TEntry& entry = ASlot.Entries[i];
      if (firstDay + entry.StartOffset < AToDay && firstDay + entry.FinishOffset > AFromDay &&
          (entry.StartOffset >= 0 || bucket->Bucket == firstBucket))
        ARecords.push_back(entry.Record);
    }
  }
}

void TOrdersItemIndex::InsertEntry(TSlot& ASlot, std::int32_t ABucket, TEntry AEntry) {
  auto bucket = std::ranges::lower_bound(ASlot.Buckets, ABucket, {}, &TBucketStart::Bucket);
  if (bucket == ASlot.Buckets.end() || bucket->Bucket != ABucket) {
    const std::size_t start = bucket != ASlot.Buckets.end() ? bucket->Start : ASlot.Entries.size();
    bucket = ASlot.Buckets.insert(bucket, TBucketStart{ABucket, static_cast<std::uint32_t>(start)});
  }
  const auto first = ASlot.Entries.begin() + bucket->Start;
  const auto last =
      bucket + 1 != ASlot.Buckets.end() ? ASlot.Entries.begin() + (bucket + 1)->Start : ASlot.Entries.end();
  ASlot.Entries.insert(std::ranges::upper_bound(first, last, AEntry.Record, {}, &TEntry::Record), AEntry);
  for (auto later = bucket + 1; later != ASlot.Buckets.end(); ++later) ++later->Start;
}

std::size_t TOrdersItemIndex::MemoryBytes() const {
  std::size_t bytes = FSlots.capacity() * sizeof(TSlot) + FSlotOfRecord.capacity() * sizeof(std::int32_t) +
                      FSeveralSlots.capacity() * sizeof(FSeveralSlots[0]);
  for (const TSlot& slot : FSlots)
    bytes += slot.Entries.capacity() * sizeof(TEntry) + slot.Buckets.capacity() * sizeof(TBucketStart) +
             slot.Wide.capacity() * sizeof(TWideOrder);
  // The item map: a node with its key and value and a bucket pointer per entry.
  bytes += FSlotOfItem.size() * (sizeof(TID) + sizeof(std::int32_t) + 2 * sizeof(void*)) +
           FSlotOfItem.bucket_count() * sizeof(void*);
  return bytes;
}

void TOrdersItemIndex::RecordPosted(int ARecord) {
  if (FStale) return;
  if (ARecord > FRecordCount) {
    FStale = true;
    return;
  }
  const TNuvraTableQuietVisit visit(FTable);
  if (ARecord == FRecordCount) {
    ++FRecordCount;
  } else {
    Leave(ARecord, false);
  }
  FTable.SetCurrentRecordIndex(ARecord);
  EnterCurrent(ARecord, [this](std::int32_t ASlot, std::int32_t ABucket, TEntry AEntry) {
    InsertEntry(FSlots[ASlot], ABucket, AEntry);
  });
}

void TOrdersItemIndex::RecordRemoved(int ARecord) {
  // A record appended and never posted was never entered.
  if (FStale || ARecord >= FRecordCount) return;
  Leave(ARecord, true);
  --FRecordCount;
}

// Records not told one by one (values set without a post) show as a count that differs from the records
// entered; a record being appended is entered at its post.
void TOrdersItemIndex::EnsureCurrent() {
  if (FStale || FRecordCount != FTable.PostedRecordCount()) Rebuild();
}

// The entries are gathered per slot in record order and then grouped by bucket, keeping that order.
void TOrdersItemIndex::Rebuild() {
  struct TPending {
    std::int32_t Bucket;
    TEntry Entry;
  };
  FSlotOfItem.clear();
  FSlots.clear();
  FRecordCount = FTable.PostedRecordCount();
  FSlotOfRecord.assign(FRecordCount, cNoSlot);
  FSeveralSlots.clear();
  std::vector<std::vector<TPending>> pending;
  {
    const TNuvraTableQuietVisit visit(FTable);
    for (int record = 0; record < FRecordCount; ++record) {
      FTable.SetCurrentRecordIndex(record);
      EnterCurrent(record, [&pending](std::int32_t ASlot, std::int32_t ABucket, TEntry AEntry) {
        if (pending.size() <= static_cast<std::size_t>(ASlot)) pending.resize(static_cast<std::size_t>(ASlot) + 1);
        pending[ASlot].push_back({ABucket, AEntry});
      });
    }
  }
  for (std::size_t slotIndex = 0; slotIndex < pending.size(); ++slotIndex) {
    std::vector<TPending>& entries = pending[slotIndex];
    std::ranges::stable_sort(entries, {}, &TPending::Bucket);
    TSlot& slot = FSlots[slotIndex];
    slot.Entries.reserve(entries.size());
    for (const TPending& entry : entries) {
      if (slot.Buckets.empty() || slot.Buckets.back().Bucket != entry.Bucket)
        slot.Buckets.push_back({entry.Bucket, static_cast<std::uint32_t>(slot.Entries.size())});
      slot.Entries.push_back(entry.Entry);
    }
    std::vector<TPending>().swap(entries);
  }
  FSlotOfRecord.shrink_to_fit();
  FSeveralSlots.shrink_to_fit();
  for (TSlot& slot : FSlots) {
    slot.Buckets.shrink_to_fit();
    slot.Wide.shrink_to_fit();
  }
  FStale = false;
  ++FRebuildCount;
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
TOrdersItemIndex::TStayDays TOrdersItemIndex::CurrentStayDays() const {
  const TDateTime dateFrom = FTable.DateFrom()->Value();
  const TDateTime dateTo = FTable.DateTo()->Value();
  const int state = FTable.State()->Value();
  const bool prolongs = FTable.AutoProlong()->Value() && state != osCancelled && state != osCheckedOut &&
                        FTable.BindToOrderID()->Value().empty();
  TStayDays days;
  days.StartDay =
      dateFrom == 0 ? cOpenStartDay : ClampedDay(std::floor(dateFrom + std::min(0.0, FTable.TimeFrom()->Value())));
  days.FinishDay = dateTo == 0 || prolongs ? cOpenFinishDay
                                           : ClampedDay(std::ceil(dateTo + std::max(1.0, FTable.TimeTo()->Value())));
  days.Wide = days.StartDay == cOpenStartDay || days.FinishDay == cOpenFinishDay || days.FinishDay <= days.StartDay ||
              days.FinishDay - days.StartDay > cMaxBucketedDays;
  return days;
}

template <typename TAddEntry>
void TOrdersItemIndex::EnterCurrent(int ARecord, TAddEntry AAddEntry) {
  const TIDs items = FTable.Locations()->Values();
  std::vector<std::int32_t> slots;
  for (const TID& item : items) {
    const std::int32_t slot = SlotOf(item);
    if (std::ranges::find(slots, slot) == slots.end()) slots.push_back(slot);
  }
  RememberSlots(ARecord, slots);
  if (items.empty()) return;
  const TStayDays days = CurrentStayDays();
  for (const TID& item : items) {
    const std::int32_t slot = FSlotOfItem.at(item);
    if (days.Wide) {
      FSlots[slot].Wide.push_back({ARecord, days.StartDay, days.FinishDay});
      continue;
    }
    for (std::int32_t bucket = BucketOf(days.StartDay); bucket <= BucketOf(days.FinishDay - 1); ++bucket)
      AAddEntry(slot, bucket,
                TEntry{ARecord, static_cast<std::int16_t>(days.StartDay - FirstDayOf(bucket)),
                       static_cast<std::int16_t>(days.FinishDay - FirstDayOf(bucket))});
  }
}

void TOrdersItemIndex::RememberSlots(int ARecord, const std::vector<std::int32_t>& ASlots) {
  if (FSlotOfRecord.size() <= static_cast<std::size_t>(ARecord)) FSlotOfRecord.resize(ARecord + 1, cNoSlot);
  FSlotOfRecord[ARecord] = ASlots.empty() ? cNoSlot : ASlots.size() == 1 ? ASlots.front() : cSeveralSlots;
  if (ASlots.size() < 2) return;
  auto place = std::lower_bound(FSeveralSlots.begin(), FSeveralSlots.end(), std::pair(ARecord + 1, cNoSlot));
  for (const std::int32_t slot : ASlots) place = FSeveralSlots.insert(place, {ARecord, slot}) + 1;
}

std::vector<std::int32_t> TOrdersItemIndex::ForgetSlots(int ARecord, bool AShift) {
  std::vector<std::int32_t> slots;
  const std::int32_t slot = FSlotOfRecord[ARecord];
  if (slot == cSeveralSlots) {
    const auto first = std::lower_bound(FSeveralSlots.begin(), FSeveralSlots.end(), std::pair(ARecord, cNoSlot));
    const auto last = std::lower_bound(first, FSeveralSlots.end(), std::pair(ARecord + 1, cNoSlot));
    for (auto each = first; each != last; ++each) slots.push_back(each->second);
    FSeveralSlots.erase(first, last);
  } else if (slot != cNoSlot) {
    slots.push_back(slot);
  }
  if (!AShift) return slots;
  FSlotOfRecord.erase(FSlotOfRecord.begin() + ARecord);
  for (auto& [record, each] : FSeveralSlots)
    if (record > ARecord) --record;
  return slots;
}

void TOrdersItemIndex::Leave(int ARecord, bool AShift) {
  const std::vector<std::int32_t> slots = ForgetSlots(ARecord, AShift);
  if (AShift && ARecord < static_cast<int>(FSlotOfRecord.size())) {
    for (TSlot& each : FSlots) LeaveSlot(each, ARecord, true);
    return;
  }
  for (const std::int32_t slot : slots) LeaveSlot(FSlots[slot], ARecord, false);
}

// The entries of each bucket are compacted in place; a bucket left without entries is dropped.
void TOrdersItemIndex::LeaveSlot(TSlot& ASlot, int ARecord, bool AShift) {
  const auto moved = [ARecord, AShift](std::int32_t ARecordOfEntry) {
    return AShift && ARecordOfEntry > ARecord ? ARecordOfEntry - 1 : ARecordOfEntry;
  };
  std::erase_if(ASlot.Wide, [ARecord](const TWideOrder& AOrder) { return AOrder.Record == ARecord; });
  for (TWideOrder& order : ASlot.Wide) order.Record = moved(order.Record);
  std::size_t kept = 0;
  std::size_t bucketsKept = 0;
  for (std::size_t bucket = 0; bucket < ASlot.Buckets.size(); ++bucket) {
    const TBucketStart start = ASlot.Buckets[bucket];
    const std::size_t end = bucket + 1 < ASlot.Buckets.size() ? ASlot.Buckets[bucket + 1].Start : ASlot.Entries.size();
    const std::size_t keptStart = kept;
    for (std::size_t i = start.Start; i < end; ++i) {
      TEntry entry = ASlot.Entries[i];
      if (entry.Record == ARecord) continue;
      entry.Record = moved(entry.Record);
      ASlot.Entries[kept++] = entry;
    }
    if (kept > keptStart) ASlot.Buckets[bucketsKept++] = {start.Bucket, static_cast<std::uint32_t>(keptStart)};
  }
  ASlot.Entries.resize(kept);
  ASlot.Buckets.resize(bucketsKept);
}

}  // namespace nuvra
