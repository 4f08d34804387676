// The wrong guesses of confirmation codes as the account's workers share them: what one worker counts the
// next one reads, codes no longer kept are forgotten, a damaged file loses counts but never fails, and a
// database without files counts in memory.

#include "unConfirmCheckCounts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"

namespace nuvra::test {
namespace {

TEST(ConfirmCheckCountsTest, WorkersOfOneAccountCountTogether) {
  const TTempFolder folder;
  TConfirmCheckCounts first(folder.Path().string());
  TConfirmCheckCounts second(folder.Path().string());
  first.AddWrongGuess("C1", {"C1", "C2"});
  second.AddWrongGuess("C1", {"C1", "C2"});
  second.AddWrongGuess("C2", {"C1", "C2"});
  EXPECT_EQ(first.Count("C1"), 2);
  EXPECT_EQ(first.Count("C2"), 1);
  first.Forget("C1");
  EXPECT_EQ(second.Count("C1"), 0);
  EXPECT_EQ(second.Count("C2"), 1);
  second.AddWrongGuess("C3", {"C3"});
  EXPECT_EQ(first.Count("C2"), 0) << "a code no longer kept is forgotten";
  EXPECT_EQ(first.Count("C3"), 1);
}

TEST(ConfirmCheckCountsTest, ADamagedFileLosesOnlyItsBadLines) {
  const TTempFolder folder;
  std::ofstream(folder.Path() / "ConfirmCodeGuesses.txt") << "C1 3\ngarbage\nC2 -4\nC3\n";
  TConfirmCheckCounts counts(folder.Path().string());
  EXPECT_EQ(counts.Count("C1"), 3);
  EXPECT_EQ(counts.Count("C2"), 0);
  counts.AddWrongGuess("C1", {"C1"});
  EXPECT_EQ(counts.Count("C1"), 4);
}

TEST(ConfirmCheckCountsTest, WithoutAFolderCountsInMemory) {
  TConfirmCheckCounts counts("");
  counts.AddWrongGuess("C1", {"C1"});
  counts.AddWrongGuess("C1", {"C1"});
  EXPECT_EQ(counts.Count("C1"), 2);
  counts.Forget("C1");
  EXPECT_EQ(counts.Count("C1"), 0);
}

}  // namespace
}  // namespace nuvra::test
