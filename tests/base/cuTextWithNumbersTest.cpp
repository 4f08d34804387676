#include "cuTextWithNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cuText.h"

namespace nuvra {
namespace {

struct TOrderCase {
  const char* A;
  const char* B;
  int Expected;  // sign of the comparison
};

int Sign(int AValue) { return (AValue > 0) - (AValue < 0); }

TEST(CompareTextWithNumbers, Order) {
  const TOrderCase cases[] = {
      {"2 floor", "10 floor", -1},
      {"Room 9", "Room 10", -1},
      {"Room5", "Room", -1},    // a missing trailing number counts as the largest
      {"room 5", "ROOM 5", 0},  // middle texts compare without case
      {"Room 5", "Room5", 1},   // the middle text keeps its space
      {"10", "9", 1},
      {"007", "7", 0},
      {"3 a 9", "3 a 10", -1},
      {"3 b", "3 a", 1},
      {"комната 2", "Комната 10", -1},
      {"Комната", "комната", 0},
      {"a\u0663", "a10", -1},                                     // ARABIC-INDIC DIGIT THREE is a decimal digit
      {"99999999999999999999 x", "100000000000000000000 x", -1},  // no overflow
      {"Room 2147483648", "Room", 1},
      {"", "", 0},
      {"", "a", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(CompareTextWithNumbers(c.A, c.B)), c.Expected) << c.A << " vs " << c.B;
    EXPECT_EQ(Sign(CompareTextWithNumbers(c.B, c.A)), -c.Expected) << c.B << " vs " << c.A;
  }
}

TEST(CompareTextWithNumbers, OneLeadingNumberComparesTheWholeTexts) {
  for (const auto& [a, b] : {std::pair{"12", "Room"}, {"5 Room", "Room 1"}, {"Zed", "1 a"}})
    EXPECT_EQ(Sign(CompareTextWithNumbers(a, b)), Sign(CompareText(a, b))) << a << " vs " << b;
}

TEST(CompareTextWithNumbers, SortsAListNaturally) {
  std::vector<std::string> rooms{"Room 10", "Room", "room 2", "Room 1", "Hall 3"};
  std::sort(rooms.begin(), rooms.end(), TTextWithNumbersLess{});
  // "Room" has the middle text "Room", which sorts before the "Room " of the numbered rooms.
  EXPECT_EQ(rooms, (std::vector<std::string>{"Hall 3", "Room", "Room 1", "room 2", "Room 10"}));
  std::vector<std::string> joined{"Room", "Room10", "Room9"};
  std::sort(joined.begin(), joined.end(), TTextWithNumbersLess{});
  EXPECT_EQ(joined, (std::vector<std::string>{"Room9", "Room10", "Room"}));
}

}  // namespace
}  // namespace nuvra
