#pragma once
// TOrdersCreationIndex: the orders by the day they were created, so that the orders created within a few
// days are found without visiting the others, however many orders the account keeps.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "cuDateTime.h"
#include "unNuvraTableRecordObserver.h"

namespace nuvra {

class TOrdersTable;

// The orders by the day (in universal time) of their creation moment, that day's orders in record order.
// The creation date people see is the local one, which lies at most a day from it, so the index answers a
// superset of the orders created on some local dates: the caller tests each. Attached to its orders table
// (which owns it) and told of every record change: a post or a deletion updates it in place (a post that
// keeps the creation day changes nothing), any other change of records (clearing, loading, sorting) rebuilds
// it at its next use. It keeps 12 bytes per order; moving an order to another day, or deleting a record
// other than the last, moves or renumbers the entries of the orders after it (about a millisecond at a
// million orders).
class TOrdersCreationIndex final : public TNuvraTableRecordObserver {
 public:
  explicit TOrdersCreationIndex(TOrdersTable& ATable) : FTable(ATable) {}
  // The index attached to ATable, attached at the first call.
  static TOrdersCreationIndex& Of(TOrdersTable& ATable);

  // The record indices, ascending and each once, of the orders that may have been created on the local dates
  // AFromDate to AToDate (0: open on that side): every order whose local creation date (0 without a
  // creation moment) is at least AFromDate and at most AToDate is among them; none for dates given in
  // reverse.
  std::vector<int> CandidatesOfDates(TDateTime AFromDate, TDateTime AToDate);
  // How many records CandidatesOfDates gives for the same dates, found without gathering them.
  std::size_t CountOfDates(TDateTime AFromDate, TDateTime AToDate);
  // The bytes the index holds (its arrays' capacities).
  std::size_t MemoryBytes() const;
  // How many times the index was built from every record of the table.
  int RebuildCount() const { return FRebuildCount; }

  void RecordPosted(int ARecord) override;
  void RecordRemoved(int ARecord) override;
  void RecordsReset() override { FStale = true; }

 private:
  // One order on the day of its creation; the entries are ordered by day, then by record.
  struct TEntry {
    std::int32_t Day;
    std::int32_t Record;
    auto operator<=>(const TEntry&) const = default;
  };
  using TEntries = std::vector<TEntry>;

  void EnsureCurrent();
  void Rebuild();
  // The day of the current record's creation moment in universal time.
  std::int32_t CurrentCreationDay() const;
  // The entries of the orders created on the days of the local dates AFromDate to AToDate, and a day on
  // each side.
  std::pair<TEntries::const_iterator, TEntries::const_iterator> EntriesOfDates(TDateTime AFromDate, TDateTime AToDate);
  void Insert(TEntry AEntry);
  void Erase(TEntry AEntry);

  TOrdersTable& FTable;
  bool FStale = true;
  int FRebuildCount = 0;
  TEntries FEntries;
  std::vector<std::int32_t> FDayOfRecord;  // by record entered
};

}  // namespace nuvra
