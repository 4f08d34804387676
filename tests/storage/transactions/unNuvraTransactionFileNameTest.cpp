// Transaction file names: the time-ordered name, the char-name part read back from a name, and the
// containment test that decides which tables a file concerns.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "CaseText.h"
#include "cuDateTime.h"
#include "unNuvraTransaction.h"
#include "unTransactionFileName.h"

namespace nuvra {
namespace {

TEST(TransactionFileNameTest, NameIsGMTTimeWithMillisecondsCharNamesAndMachine) {
  const TDateTime time = EncodeDateTime(2024, 1, 31, 23, 59, 59, 123);
  // The time is written as yyyymmdd_hhnnsszzz, then the char names in braces, the machine name and
  // ".ts".
  EXPECT_EQ(TransactionFileName(time, "OO1", "WEB"), "20240131_235959123{OO1}WEB.ts");
  // Milliseconds are padded to three digits (8 becomes "008"), and empty char names still give
  // "{}".
  EXPECT_EQ(TransactionFileName(EncodeDateTime(2025, 3, 4, 5, 6, 7, 8), "", "WEB"), "20250304_050607008{}WEB.ts");
}

TEST(TransactionFileNameTest, NamesSortInTimeOrder) {
  const TDateTime first = EncodeDateTime(2024, 12, 31, 23, 59, 59, 999);
  const TDateTime second = EncodeDateTime(2025, 1, 1, 0, 0, 0, 0);
  // Fixed-width time digits make plain string order follow time. The char names come after the
  // time, so "Z" against "A" cannot change the order.
  EXPECT_LT(TransactionFileName(first, "Z", "WEB"), TransactionFileName(second, "A", "WEB"));
}

struct TCharNamePartCase {
  std::string_view FileName;
  std::optional<std::string_view> CharNames;
  // Prints only the file name, so failing cases show which name was read.
  friend void PrintTo(const TCharNamePartCase& C, std::ostream* AOut) { *AOut << C.FileName; }
};

class TransactionFileCharNamesTest : public testing::TestWithParam<TCharNamePartCase> {};

TEST_P(TransactionFileCharNamesTest, ReadsThePartBetweenTheFirstBraces) {
  EXPECT_EQ(TransactionFileCharNames(GetParam().FileName), GetParam().CharNames);
}

// Only the first '{' and the first '}' after it count. A missing brace, or a '}' that comes before
// the '{', gives std::nullopt, and with two pairs the first one wins. In a path only the file name
// is searched, so "{x}" in a folder name is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, TransactionFileCharNamesTest,
                         testing::Values(TCharNamePartCase{"20240131_235959123{OO1}WEB.ts", "OO1"},
                                         TCharNamePartCase{"20240131_235959123{}WEB.ts", ""},
                                         TCharNamePartCase{"20240131_235959123WEB.ts", std::nullopt},
                                         TCharNamePartCase{"20240131_235959123{OO1WEB.ts", std::nullopt},
                                         TCharNamePartCase{"20240131_235959123}O{WEB.ts", std::nullopt},
                                         TCharNamePartCase{"a{O}b{C1}.ts", "O"},
                                         TCharNamePartCase{"/data/{x}/20240131_235959123{C1}WEB.ts", "C1"},
                                         TCharNamePartCase{"/data/{x}/20240131_235959123WEB.ts", std::nullopt}));

struct TContainCase {
  std::string_view CharNames;
  std::string_view CharName;
  bool Contained;
  friend void PrintTo(const TContainCase& C, std::ostream* AOut) {
    test::PrintQuoted(C.CharName, *AOut);
    *AOut << " in ";
    test::PrintQuoted(C.CharNames, *AOut);
  }
};

class CharNamesContainTest : public testing::TestWithParam<TContainCase> {};

TEST_P(CharNamesContainTest, FollowsTheLetterAndDigitRule) {
  const TContainCase& c = GetParam();
  // CharNames is the concatenated char-name text of a file and CharName the name of one table.
  EXPECT_EQ(CharNamesContain(c.CharNames, c.CharName), c.Contained) << c.CharNames << " / " << c.CharName;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharNamesContainTest,
    testing::Values(TContainCase{"", "L", true}, TContainCase{"O", "L", true},  // the log: always
                    TContainCase{"", "O", false}, TContainCase{"O", "O", true},
                    TContainCase{"O1", "O", false},  // a letter followed by a digit is another char name
                    TContainCase{"O1O", "O", true},  // ... unless it occurs again at the end
                    TContainCase{"OC", "O", true},   // followed by a letter
                    TContainCase{"O12C", "O", false}, TContainCase{"OO1", "O1", true}, TContainCase{"O", "O1", false},
                    TContainCase{"C12", "C1", true},  // substring rule
                    TContainCase{"o", "O", false}));  // case matters

TEST(TransactionFileNameTest, AFileConcernsTheTablesItsNameMentionsAndTheLogOnlyWhenEmpty) {
  EXPECT_TRUE(TransactionFileConcerns("20240131_235959123{OO1}WEB.ts", "O"));
  EXPECT_TRUE(TransactionFileConcerns("20240131_235959123{OO1}WEB.ts", "O1"));
  EXPECT_FALSE(TransactionFileConcerns("20240131_235959123{OO1}WEB.ts", "C"));
  // Empty braces mean the file holds log actions only, so it concerns "L" and no other table.
  EXPECT_FALSE(TransactionFileConcerns("20240131_235959123{}WEB.ts", "O"));
  EXPECT_TRUE(TransactionFileConcerns("20240131_235959123{}WEB.ts", "L"));
  // A name without braces concerns every table.
  EXPECT_TRUE(TransactionFileConcerns("20240131_235959123WEB.ts", "O"));  // no part: every table
}

struct TCharNamesOrderCase {
  std::vector<std::string_view> Used;
  std::string_view CharNames;
  friend void PrintTo(const TCharNamesOrderCase& C, std::ostream* AOut) { *AOut << C.CharNames; }
};

class AddTableCharNameUsedTest : public testing::TestWithParam<TCharNamesOrderCase> {};

TEST_P(AddTableCharNameUsedTest, AppendsEachCharNameOnceInOrderOfUse) {
  TNuvraTransaction transaction;
  // Char names are recorded in the order their tables were used.
  for (std::string_view charName : GetParam().Used) transaction.AddTableCharNameUsed(charName);
  EXPECT_EQ(transaction.CharNames(), GetParam().CharNames);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddTableCharNameUsedTest,
                         testing::Values(TCharNamesOrderCase{{"O", "O1", "O"}, "OO1"},
                                         TCharNamesOrderCase{{"O1", "O"}, "O1O"}, TCharNamesOrderCase{{"L", "L"}, ""},
                                         TCharNamesOrderCase{{"O", "L", "C1", "O1", "C1"}, "OC1O1"},
                                         TCharNamesOrderCase{{"C1", "C"}, "C1C"}, TCharNamesOrderCase{{}, ""}));

}  // namespace
}  // namespace nuvra
