/*
 * Keeps a vector of periods and offers four operations on it: appending, stable sorting by start,
 * merging periods that overlap or touch, and rebuilding the list as the gaps a source list leaves
 * inside a global period. UnitePeriods finds each merge partner through FirstEarlierMeeting.
 */
#include "unPeriods.h"

#include <algorithm>

namespace nuvra {

int TPeriods::Add(const TDateTimePeriod& APeriod) {
  FItems.push_back({APeriod});
  // Count is read after push_back, so the result is the index of the new last item.
  return Count() - 1;
}

void TPeriods::Sort() {
  std::ranges::stable_sort(FItems, [](const TPeriod& A, const TPeriod& B) { return A.Period.Start < B.Period.Start; });
}

int TPeriods::FirstEarlierMeeting(int AIndex) const {
  const TDateTimePeriod& later = FItems[AIndex].Period;
  for (int index = 0; index < AIndex; ++index) {
    const TDateTimePeriod& earlier = FItems[index].Period;
    // Both comparisons include equality, so touching periods count as meeting: [1,3] and [3,5]
    // meet.
    if (later.Start <= earlier.Finish && later.Finish >= earlier.Start) return index;
  }
  return -1;
}

void TPeriods::UnitePeriods() {
  bool changed = true;
  while (changed) {
    changed = false;
    // Erasing index shifts only later items, which this pass has already visited. A widened period
    // can start to meet others, so another pass follows.
    for (int index = Count() - 1; index >= 1; --index) {
      const int meeting = FirstEarlierMeeting(index);
      if (meeting < 0) continue;
      TDateTimePeriod& united = FItems[meeting].Period;
      const TDateTimePeriod& later = FItems[index].Period;
      united = {std::min(united.Start, later.Start), std::max(united.Finish, later.Finish)};
      FItems.erase(FItems.begin() + index);
      changed = true;
    }
  }
}

void TPeriods::FillByInvertedPeriods(const TPeriods& ASource, const TDateTimePeriod& AGlobalPeriod) {
  Clear();
  int current = Add(AGlobalPeriod);
  for (const TPeriod& source : ASource.FItems) {
    // Global [0,10] with source [2,4],[6,8] gives [0,2],[4,6],[8,10]. A source starting at 0 only
    // moves the open gap's start to its finish.
    if (source.Period.Start > FItems[current].Period.Start) {
      FItems[current].Period.Finish = source.Period.Start;
      current = Add({source.Period.Finish, AGlobalPeriod.Finish});
    } else {
      FItems[current].Period.Start = source.Period.Finish;
    }
  }
}

}  // namespace nuvra
