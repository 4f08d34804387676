#include "unOrdersCreationIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "unAscendingRecords.h"
#include "unDateTimeGroup.h"
#include "unNuvraFieldHost.h"
#include "unOrdersTable.h"

namespace nuvra {

namespace {

constexpr std::int32_t cFirstDay = std::numeric_limits<std::int32_t>::min() / 2;
constexpr std::int32_t cLastDay = std::numeric_limits<std::int32_t>::max() / 2;

std::int32_t ClampedDay(double ADay) {
  return static_cast<std::int32_t>(std::clamp(ADay, double(cFirstDay), double(cLastDay)));
}

// The days of the local dates AFromDate to AToDate (0: open on that side) widened by a day on each side,
// since the local time differs from the universal one by at most a day. A date is a whole day, so the
// first day taken is the first whole day at or after AFromDate and the last the last at or before AToDate.
std::int32_t FirstDayOf(TDateTime AFromDate) {
  return AFromDate == 0 ? cFirstDay : ClampedDay(std::ceil(AFromDate) - 1);
}
std::int32_t LastDayOf(TDateTime AToDate) { return AToDate == 0 ? cLastDay : ClampedDay(std::floor(AToDate) + 1); }

}  // namespace

TOrdersCreationIndex& TOrdersCreationIndex::Of(TOrdersTable& ATable) {
  if (auto* attached = ATable.FindRecordObserver<TOrdersCreationIndex>()) return *attached;
  auto made = std::make_unique<TOrdersCreationIndex>(ATable);
  TOrdersCreationIndex& index = *made;
  ATable.AttachRecordObserver(std::move(made));
  return index;
}

std::vector<int> TOrdersCreationIndex::CandidatesOfDates(TDateTime AFromDate, TDateTime AToDate) {
  const auto [first, last] = EntriesOfDates(AFromDate, AToDate);
  std::vector<int> records;
  records.reserve(static_cast<std::size_t>(last - first));
  for (auto entry = first; entry != last; ++entry) records.push_back(entry->Record);
  return AscendingOnce(std::move(records), static_cast<int>(FDayOfRecord.size()));
}

std::size_t TOrdersCreationIndex::CountOfDates(TDateTime AFromDate, TDateTime AToDate) {
  const auto [first, last] = EntriesOfDates(AFromDate, AToDate);
  return static_cast<std::size_t>(last - first);
}

std::pair<TOrdersCreationIndex::TEntries::const_iterator, TOrdersCreationIndex::TEntries::const_iterator>
TOrdersCreationIndex::EntriesOfDates(TDateTime AFromDate, TDateTime AToDate) {
  EnsureCurrent();
  // No date lies between dates given in reverse.
  if (AFromDate != 0 && AToDate != 0 && std::ceil(AFromDate) > std::floor(AToDate))
    return {FEntries.cend(), FEntries.cend()};
  const auto first = std::ranges::lower_bound(FEntries, FirstDayOf(AFromDate), {}, &TEntry::Day);
  const auto last = std::ranges::upper_bound(first, FEntries.cend(), LastDayOf(AToDate), {}, &TEntry::Day);
  return {first, last};
}

std::size_t TOrdersCreationIndex::MemoryBytes() const {
  return FEntries.capacity() * sizeof(TEntry) + FDayOfRecord.capacity() * sizeof(std::int32_t);
}

void TOrdersCreationIndex::RecordPosted(int ARecord) {
  if (FStale) return;
  const auto known = static_cast<int>(FDayOfRecord.size());
  if (ARecord > known) {
    FStale = true;
    return;
  }
  const TNuvraTableQuietVisit visit(FTable);
  FTable.SetCurrentRecordIndex(ARecord);
  const std::int32_t day = CurrentCreationDay();
  if (ARecord == known) {
    FDayOfRecord.push_back(day);
  } else {
    if (FDayOfRecord[ARecord] == day) return;
    Erase({FDayOfRecord[ARecord], ARecord});
    FDayOfRecord[ARecord] = day;
  }
  Insert({day, ARecord});
}

void TOrdersCreationIndex::RecordRemoved(int ARecord) {
  // A record appended and never posted was never entered.
  if (FStale || ARecord >= static_cast<int>(FDayOfRecord.size())) return;
  Erase({FDayOfRecord[ARecord], ARecord});
  FDayOfRecord.erase(FDayOfRecord.begin() + ARecord);
  if (ARecord == static_cast<int>(FDayOfRecord.size())) return;
  for (TEntry& entry : FEntries)
    if (entry.Record > ARecord) --entry.Record;
}

// Records not told one by one (values set without a post) show as a count that differs from the records
// entered; a record being appended is entered at its post.
void TOrdersCreationIndex::EnsureCurrent() {
  if (FStale || static_cast<int>(FDayOfRecord.size()) != FTable.PostedRecordCount()) Rebuild();
}

void TOrdersCreationIndex::Rebuild() {
  const int count = FTable.PostedRecordCount();
  FDayOfRecord.resize(count);
  FEntries.clear();
  FEntries.reserve(count);
  {
    const TNuvraTableQuietVisit visit(FTable);
    for (int record = 0; record < count; ++record) {
      FTable.SetCurrentRecordIndex(record);
      FDayOfRecord[record] = CurrentCreationDay();
      FEntries.push_back({FDayOfRecord[record], record});
    }
  }
  // Orders are mostly appended as they are created: then the entries are in order already.
  if (!std::ranges::is_sorted(FEntries)) std::ranges::sort(FEntries);
  FDayOfRecord.shrink_to_fit();
  FEntries.shrink_to_fit();
  FStale = false;
  ++FRebuildCount;
}

std::int32_t TOrdersCreationIndex::CurrentCreationDay() const {
  return ClampedDay(DateOf(FTable.CreateDateTime()->Value()));
}

void TOrdersCreationIndex::Insert(TEntry AEntry) {
  FEntries.insert(std::ranges::upper_bound(FEntries, AEntry), AEntry);
}

void TOrdersCreationIndex::Erase(TEntry AEntry) {
  const auto found = std::ranges::lower_bound(FEntries, AEntry);
  if (found != FEntries.end() && *found == AEntry) FEntries.erase(found);
}

}  // namespace nuvra
