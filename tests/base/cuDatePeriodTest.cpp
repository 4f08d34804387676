/*
 * Checks TDatePeriod and TDateTimePeriod, periods held as Start and Finish day numbers where a
 * zero bound means no limit on that side. A date period includes its finish value and a date-time
 * period excludes it. The tests cover membership, day counts, emptiness, intersection, union, and
 * the two overlap tests IntersectedOld and IntersectedNew, which disagree on periods that share a
 * bound.
 */
#include "cuDatePeriod.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

// The four dates are ten days apart and far from zero, so none of them is mistaken for an open
// bound.
constexpr TDateTime D1 = 45000, D2 = 45010, D3 = 45020, D4 = 45030;

TEST(cuDatePeriod, ContainsWithOpenBounds) {
  struct TCase {
    TDatePeriod Period;
    TDateTime Date;
    bool Expected;
  };
  // The finish is compared as a value, not as a whole day: D3 itself is inside but D3 + 0.5 is
  // not. A zero Start admits even the negative day -5.
  const TCase cases[] = {{{D1, D3}, D1, true},      {{D1, D3}, D3, true}, {{D1, D3}, D3 + 0.5, false},
                         {{D1, D3}, D1 - 1, false}, {{0, D3}, -5, true},  {{D1, 0}, D4, true},
                         {{0, 0}, D2, true},        {{D2, 0}, D1, false}};
  for (const TCase& c : cases)
    EXPECT_EQ(c.Period.Contains(c.Date), c.Expected) << c.Period.Start << ".." << c.Period.Finish << " " << c.Date;
}

TEST(cuDatePeriod, DayCountAndEmptiness) {
  // DayCount is Finish minus Start, 10 here, and a span of 2.5 days counts as 3. An open finish
  // gives InfiniteDayCount and an open start gives the int32 maximum.
  EXPECT_EQ((TDatePeriod{D1, D2}).DayCount(), 10);
  EXPECT_EQ((TDatePeriod{D1, D1 + 2.5}).DayCount(), 3);
  EXPECT_EQ((TDatePeriod{D1, 0}).DayCount(), TDatePeriod::InfiniteDayCount);
  EXPECT_EQ((TDatePeriod{0, D1}).DayCount(), 2147483647);
  // A period is empty when Start is not before Finish, so D1 to D1 is empty, while D2 with an open
  // finish is not.
  EXPECT_TRUE((TDatePeriod{D2, D1}).IsEmpty());
  EXPECT_TRUE((TDatePeriod{D1, D1}).IsEmpty());
  EXPECT_FALSE((TDatePeriod{D1, D2}).IsEmpty());
  EXPECT_FALSE((TDatePeriod{D2, 0}).IsEmpty());
  EXPECT_TRUE((TDatePeriod{0, 0}).IsFullInifinity());
  EXPECT_FALSE((TDatePeriod{D1, 0}).IsFullInifinity());
  EXPECT_TRUE((TDatePeriod{D1, 0}).IsInifinity());
  EXPECT_TRUE((TDatePeriod{0, D1}).IsInifinity());
  EXPECT_FALSE((TDatePeriod{D1, D2}).IsInifinity());
}

TEST(cuDatePeriod, IntersectionAndUnion) {
  struct TCase {
    TDatePeriod A, B, Intersection, Union;
  };
  // Disjoint periods intersect to Start D3 after Finish D2 rather than to a fixed empty value, and
  // an open side of either input leaves the union open there. Negative days are real bounds, so
  // -3..-1 with 0..-2 intersects to -3..-2.
  const TCase cases[] = {
      {{D1, D3}, {D2, D4}, {D2, D3}, {D1, D4}}, {{D1, D2}, {D3, D4}, {D3, D2}, {D1, D4}},
      {{0, D3}, {D2, 0}, {D2, D3}, {0, 0}},     {{D1, 0}, {D2, D4}, {D2, D4}, {D1, 0}},
      {{0, 0}, {D2, D3}, {D2, D3}, {0, 0}},     {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{-3, -1}, {0, -2}, {-3, -2}, {0, -1}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.A.Intersection(c.B), c.Intersection) << c.A.Start << ".." << c.A.Finish;
    // Intersection is checked in both orders because its result must not depend on which period
    // calls it.
    EXPECT_EQ(c.B.Intersection(c.A), c.Intersection) << c.A.Start << ".." << c.A.Finish;
    EXPECT_EQ(c.A.Union(c.B), c.Union) << c.A.Start << ".." << c.A.Finish;
  }
}

TEST(cuDatePeriod, OldAndNewIntersectionTestsDifferOnTouchingBounds) {
  struct TCase {
    TDatePeriod A, B;
    bool Old, New;
  };
  // IntersectedOld needs the periods to share more than a bound, while IntersectedNew also counts
  // periods that meet on one day. D2 with an open finish against an open start ending at D2 is
  // such a touch.
  const TCase cases[] = {
      {{D1, D3}, {D2, D4}, true, true},   {{D1, D2}, {D2, D3}, false, true},  // touching: the new test counts it
      {{D2, D3}, {D1, D2}, false, true},  {{D2, D2}, {D2, D2}, false, true},  // a one-day period against itself
      {{D1, D2}, {D3, D4}, false, false}, {{D3, D4}, {D1, D2}, false, false}, {{0, 0}, {D1, D2}, true, true},
      {{D3, 0}, {0, D2}, false, false},   {{D2, 0}, {0, D2}, false, true},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.A.IntersectedOld(c.B), c.Old) << c.A.Start << ".." << c.A.Finish << " / " << c.B.Start;
    EXPECT_EQ(c.A.IntersectedNew(c.B), c.New) << c.A.Start << ".." << c.A.Finish << " / " << c.B.Start;
  }
}

// The finish of a date-time period lies outside it; a zero bound is open on its side.
TEST(cuDatePeriod, DateTimePeriodContainsHalfOpen) {
  struct TCase {
    TDateTimePeriod Period;
    TDateTime Moment;
    bool Expected;
  };
  const TCase cases[] = {{{D1, D3}, D1, true},          {{D1, D3}, D3, false},      {{D1, D3}, D3 - 0.001, true},
                         {{D1, D3}, D1 - 0.001, false}, {{0, D3}, D1 - 100, true},  {{0, D3}, D3, false},
                         {{D1, 0}, D4 + 1000, true},    {{D1, 0}, D1 - 0.5, false}, {{0, 0}, D2, true}};
  for (const TCase& c : cases)
    EXPECT_EQ(c.Period.Contains(c.Moment), c.Expected) << c.Period.Start << ".." << c.Period.Finish << " " << c.Moment;
}

}  // namespace
}  // namespace nuvra
