// TPeriods: adding, sorting, uniting overlapping and touching periods, and the free gaps of a window.

#include "unPeriods.h"

#include <gtest/gtest.h>

#include <vector>

namespace nuvra {
namespace {

TPeriods PeriodsOf(const std::vector<TDateTimePeriod>& AList) {
  TPeriods periods;
  for (const TDateTimePeriod& period : AList) periods.Add(period);
  return periods;
}

std::vector<TDateTimePeriod> ListOf(const TPeriods& APeriods) {
  std::vector<TDateTimePeriod> list;
  for (int index = 0; index < APeriods.Count(); ++index) list.push_back(APeriods.Items(index).Period);
  return list;
}

TEST(unPeriods, AddReturnsTheIndexAndClearEmpties) {
  TPeriods periods;
  EXPECT_EQ(periods.Add({1, 2}), 0);
  EXPECT_EQ(periods.Add({3, 4}), 1);
  EXPECT_EQ(periods.Count(), 2);
  EXPECT_EQ(periods.Items(1).Period, (TDateTimePeriod{3, 4}));
  periods.Clear();
  EXPECT_EQ(periods.Count(), 0);
}

TEST(unPeriods, SortIsAscendingByStartAndStable) {
  TPeriods periods = PeriodsOf({{5, 6}, {1, 9}, {5, 5.5}, {2, 3}});
  periods.Sort();
  EXPECT_EQ(ListOf(periods), (std::vector<TDateTimePeriod>{{1, 9}, {2, 3}, {5, 6}, {5, 5.5}}));
}

TEST(unPeriods, UnitePeriods) {
  struct TCase {
    std::vector<TDateTimePeriod> Source;
    std::vector<TDateTimePeriod> Expected;
  };
  const TCase cases[] = {
      {{{1, 3}, {3, 5}}, {{1, 5}}},          // touching periods unite
      {{{1, 3}, {4, 5}}, {{1, 3}, {4, 5}}},  // a gap keeps them apart
      {{{4, 6}, {1, 2}, {2, 4}}, {{1, 6}}},  // a later pass unites what the first made meet
      {{{1, 10}, {2, 3}, {12, 14}, {13, 20}}, {{1, 10}, {12, 20}}},
      {{{5, 8}, {1, 2}}, {{5, 8}, {1, 2}}},  // uniting does not sort
      {{}, {}},
  };
  for (const TCase& c : cases) {
    TPeriods periods = PeriodsOf(c.Source);
    periods.UnitePeriods();
    EXPECT_EQ(ListOf(periods), c.Expected) << c.Source.size() << " periods";
  }
}

TEST(unPeriods, FillByInvertedPeriods) {
  struct TCase {
    std::vector<TDateTimePeriod> Source;
    TDateTimePeriod Window;
    std::vector<TDateTimePeriod> Expected;
  };
  const TCase cases[] = {
      {{{1, 5}}, {0, 10}, {{0, 1}, {5, 10}}},
      {{{0, 4}}, {0, 10}, {{4, 10}}},                          // taken from the window's start
      {{{2, 4}, {6, 7}}, {0, 10}, {{0, 2}, {4, 6}, {7, 10}}},  // the last gap runs to the window's end
      {{{8, 10}}, {0, 10}, {{0, 8}, {10, 10}}},                // taken to the window's end: an empty last gap
      {{}, {3, 9}, {{3, 9}}},
  };
  for (const TCase& c : cases) {
    TPeriods periods;
    periods.Add({99, 100});
    periods.FillByInvertedPeriods(PeriodsOf(c.Source), c.Window);
    EXPECT_EQ(ListOf(periods), c.Expected)
        << c.Source.size() << " periods in " << c.Window.Start << ".." << c.Window.Finish;
  }
}

// As the booking commands use them: occupied periods united and sorted give the free intervals of a request.
TEST(unPeriods, OccupiedPeriodsGiveTheFreeIntervals) {
  TPeriods occupied = PeriodsOf({{6, 8}, {1, 3}, {3, 4}, {7, 9}});
  occupied.UnitePeriods();
  occupied.Sort();
  TPeriods free;
  free.FillByInvertedPeriods(occupied, {0, 10});
  EXPECT_EQ(ListOf(free), (std::vector<TDateTimePeriod>{{0, 1}, {4, 6}, {9, 10}}));
}

}  // namespace
}  // namespace nuvra
