// The age filter of person lists: companies never stay, unknown ages by their flag, adults and children by
// whole years of 365.25 days on the reference day, exactly at the boundary.
#include "unPersonFilters.h"

#include <gtest/gtest.h>

#include <vector>

namespace nuvra {
namespace {

TEST(PersonFiltersTest, AgeFilterKeepsByItsFlags) {
  const TDateTime onDate = EncodeDate(2026, 12, 13) + 0.5;
  const TDateTime adultBirthday = onDate - 18 * 365.25;  // exactly 18 years of 365.25 days
  const TDateTime childBirthday = adultBirthday + 1;
  const TAgeFilter adults{false, true, false, 18, onDate};
  const TAgeFilter children{false, false, true, 18, onDate};
  const TAgeFilter unknown{true, false, false, 18, onDate};
  struct TCase {
    const char* Name;
    std::optional<TPersonAgeFacts> Person;
    bool Adults, Children, Unknown;
  };
  const std::vector<TCase> cases = {
      {"adult at the exact boundary", TPersonAgeFacts{false, adultBirthday}, true, false, false},
      {"a day younger is a child", TPersonAgeFacts{false, childBirthday}, false, true, false},
      {"a millisecond younger is a child", TPersonAgeFacts{false, adultBirthday + OneMillisecond}, false, true, false},
      {"no birthday", TPersonAgeFacts{false, 0}, false, false, true},
      {"no record", std::nullopt, false, false, true},
      {"a company never", TPersonAgeFacts{true, adultBirthday}, false, false, false},
  };
  for (const TCase& test : cases) {
    EXPECT_EQ(KeptByAgeFilter(test.Person, adults, 0), test.Adults) << test.Name;
    EXPECT_EQ(KeptByAgeFilter(test.Person, children, 0), test.Children) << test.Name;
    EXPECT_EQ(KeptByAgeFilter(test.Person, unknown, 0), test.Unknown) << test.Name;
  }
  // Without a reference day the filter counts on the day it is given as now.
  const TAgeFilter adultsToday{false, true, false, 18, 0};
  EXPECT_TRUE(KeptByAgeFilter(TPersonAgeFacts{false, adultBirthday}, adultsToday, onDate));
  EXPECT_FALSE(KeptByAgeFilter(TPersonAgeFacts{false, adultBirthday}, adultsToday, onDate - 1));
}

}  // namespace
}  // namespace nuvra
