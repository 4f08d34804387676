// Enabled modules read from the text of general value "1007".

#include "unEnabledModules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CaseText.h"

namespace nuvra {
namespace {

// Pairs each input text with the module codes EnabledModulesFromText should return; PrintTo quotes
// the text in failure output.
struct TTextCase {
  std::string Text;
  TModuleCodes Codes;
  friend void PrintTo(const TTextCase& ACase, std::ostream* AOut) { test::PrintQuoted(ACase.Text, *AOut); }
};

class TEnabledModulesTextTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(TEnabledModulesTextTest, ReadsTheCommaTextOfCodes) {
  EXPECT_EQ(EnabledModulesFromText(GetParam().Text), GetParam().Codes);
}

INSTANTIATE_TEST_SUITE_P(Texts, TEnabledModulesTextTest,
                         ::testing::Values(TTextCase{"", {}}, TTextCase{"   ", {}}, TTextCase{"16", {16}},
                                           TTextCase{"16,26", {16, 26}}, TTextCase{"16 26", {16, 26}},
                                           TTextCase{" 16 , 26 ", {16, 26}}, TTextCase{"\"16\",x", {16, 0}},
                                           TTextCase{"1,,2", {1, 0, 2}}, TTextCase{"1,", {1, 0}}, TTextCase{"abc", {0}},
                                           TTextCase{"12abc", {0}}, TTextCase{"99999999999", {0}},
                                           TTextCase{"-5,+7", {-5, 7}}, TTextCase{"\"1 6\"", {0}},
                                           TTextCase{"recommended", {0}}));

TEST(EnabledModulesTest, RecommendedEnablesExactlyTheRecommendedModules) {
  TModuleCodes codes = EnabledModulesFromText("Recommended");
  // Sorted because the order of the expanded codes is not part of the contract.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (TModuleCodes{16, 26, 16777216, 1073741824}));
}

}  // namespace
}  // namespace nuvra
