#pragma once
// TDatePeriod: a span of dates whose bounds may be open (0), its finish inside; TDateTimePeriod: a span of
// moments whose finish is outside.

#include "cuDateTime.h"

namespace nuvra {

// Two dates Start and Finish; 0 on a side means the period is open on that side.
struct TDatePeriod {
  TDateTime Start = 0;
  TDateTime Finish = 0;

  static constexpr int InfiniteDayCount = 2147483647;

  // (Start = 0 or Start <= ADate) and (Finish = 0 or ADate <= Finish).
  bool Contains(TDateTime ADate) const;
  // Days from Start to Finish (rounded to whole days) when both are set, else InfiniteDayCount.
  int DayCount() const;
  // The later start and the earlier of the non-zero finishes (0 when both are 0).
  TDatePeriod Intersection(const TDatePeriod& AOther) const;
  // Both bounds set and Start >= Finish.
  bool IsEmpty() const;
  // The intersection with AOther is not empty.
  bool IntersectedOld(const TDatePeriod& AOther) const;
  // Not (Start set, AOther.Finish set and Start > AOther.Finish) and (Finish = 0 or AOther.Start = 0 or
  // Finish >= AOther.Start): touching bounds count as intersecting.
  bool IntersectedNew(const TDatePeriod& AOther) const;
  bool IsFullInifinity() const;  // both bounds open
  bool IsInifinity() const;      // either bound open
  // The earlier start when both are set, else 0; the later finish when both are set, else 0.
  TDatePeriod Union(const TDatePeriod& AOther) const;

  friend bool operator==(const TDatePeriod&, const TDatePeriod&) = default;
};

// Two moments Start and Finish: the span Start <= x < Finish. A zero Start is an open beginning, a zero
// Finish an open end.
struct TDateTimePeriod {
  TDateTime Start = 0;
  TDateTime Finish = 0;

  // (Start = 0 or Start <= AMoment) and (Finish = 0 or AMoment < Finish).
  bool Contains(TDateTime AMoment) const {
    return (Start == 0 || Start <= AMoment) && (Finish == 0 || AMoment < Finish);
  }

  friend bool operator==(const TDateTimePeriod&, const TDateTimePeriod&) = default;
};

}  // namespace nuvra
