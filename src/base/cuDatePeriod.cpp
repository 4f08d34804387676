/*
 * Implements TDatePeriod's tests and set operations, each treating a zero Start or Finish as an
 * open side rather than as a date.
 */
#include "cuDatePeriod.h"

#include <algorithm>
#include <cmath>

namespace nuvra {

bool TDatePeriod::Contains(TDateTime ADate) const {
  return (Start == 0 || Start <= ADate) && (Finish == 0 || ADate <= Finish);
}

int TDatePeriod::DayCount() const {
  if (Start == 0 || Finish == 0) return InfiniteDayCount;
  // Rounds to the nearest whole day, so a time of day on either bound shifts the count only when
  // the bounds differ by half a day or more.
  return static_cast<int>(std::lround(Finish - Start));
}

TDatePeriod TDatePeriod::Intersection(const TDatePeriod& AOther) const {
  // An open bound (0) gives way to the other period's bound.
  const auto later = [](TDateTime A, TDateTime B) { return A == 0 ? B : B == 0 ? A : std::max(A, B); };
  const auto earlier = [](TDateTime A, TDateTime B) { return A == 0 ? B : B == 0 ? A : std::min(A, B); };
  return {later(Start, AOther.Start), earlier(Finish, AOther.Finish)};
}

// An open side never makes the period empty. A period whose Start equals its Finish counts as
// empty here.
bool TDatePeriod::IsEmpty() const { return Start != 0 && Finish != 0 && Start >= Finish; }

bool TDatePeriod::IntersectedOld(const TDatePeriod& AOther) const { return !Intersection(AOther).IsEmpty(); }

// Example [1,5] and [5,9]: IntersectedOld sees the intersection [5,5] as empty and answers false,
// while this test answers true.
bool TDatePeriod::IntersectedNew(const TDatePeriod& AOther) const {
  return !(Start != 0 && AOther.Finish != 0 && Start > AOther.Finish) &&
         (Finish == 0 || AOther.Start == 0 || Finish >= AOther.Start);
}

bool TDatePeriod::IsFullInifinity() const { return Start == 0 && Finish == 0; }

bool TDatePeriod::IsInifinity() const { return Start == 0 || Finish == 0; }

// A side that is open in either period stays open in the union.
TDatePeriod TDatePeriod::Union(const TDatePeriod& AOther) const {
  return {Start != 0 && AOther.Start != 0 ? std::min(Start, AOther.Start) : 0,
          Finish != 0 && AOther.Finish != 0 ? std::max(Finish, AOther.Finish) : 0};
}

}  // namespace nuvra
