#pragma once
// TPeriods: a list of date-time periods that the booking commands unite and turn into the free gaps of a
// requested period.

#include <vector>

#include "cuDatePeriod.h"

namespace nuvra {

// One period of a TPeriods list.
struct TPeriod {
  TDateTimePeriod Period;
};

// An ordered list of periods. Ownership: the list owns its periods.
class TPeriods {
 public:
  // Appends a copy of APeriod; returns its index.
  int Add(const TDateTimePeriod& APeriod);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  TPeriod& Items(int AIndex) { return FItems[AIndex]; }
  const TPeriod& Items(int AIndex) const { return FItems[AIndex]; }
  // Ascending by Start; periods with the same Start keep their order.
  void Sort();
  // Repeats passes until one changes nothing: from the last period down to the second, the first earlier
  // period that overlaps or touches it takes in its span, and the later one goes.
  void UnitePeriods();
  // The gaps of AGlobalPeriod not covered by ASource, which must be sorted by Start, free of overlaps and
  // inside AGlobalPeriod.
  void FillByInvertedPeriods(const TPeriods& ASource, const TDateTimePeriod& AGlobalPeriod);

 private:
  // The index of the first period before AIndex that overlaps or touches period AIndex; -1 when none.
  int FirstEarlierMeeting(int AIndex) const;

  std::vector<TPeriod> FItems;
};

}  // namespace nuvra
