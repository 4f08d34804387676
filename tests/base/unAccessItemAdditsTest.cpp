// Record-level restrictions of an access item: what a knot holds and what is written back, the merge of a
// read entry into the write entry, and the first day of each creation window.
#include "unAccessItemAddits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cuKnot.h"

namespace nuvra {
namespace {

// The attributes of the root element are what LoadFromKnot reads; its name does not matter, as the
// cases below use Read, R and W alike.
TAccessItemAddits Loaded(std::string_view AKnotText) {
  TKnot knot;
  knot.SetAsText(AKnotText);
  TAccessItemAddits addits;
  addits.LoadFromKnot(knot);
  return addits;
}

// With no indents and no returns the knot is one element on one line, followed by a final "\r\n".
std::string Saved(const TAccessItemAddits& AAddits) {
  TKnot knot("Read");
  knot.SetTreeStyle({TKnotStyle::nsNoIndents, TKnotStyle::nsNoReturns});
  AAddits.SaveToKnot(knot);
  return knot.AsText();
}

TEST(AccessItemAdditsTest, KnotKeysLoadAndOnlyWhatIsSetIsWritten) {
  const TAccessItemAddits all = Loaded(
      "<Read UO=\"1\" LM=\"8\" EP=\"1\" EB=\"2\" EA=\"3\" MarkOnly=\"M1\" ExceptMark=\"M2\" OrMarks=\"M3,M4\"/>");
  EXPECT_TRUE(all.FOwnerOnly);
  EXPECT_EQ(all.FCreateDateOnly, 8);
  EXPECT_TRUE(all.FExecutionPeriod);
  EXPECT_EQ(all.FExecutionDaysBefore, 2);
  EXPECT_EQ(all.FExecutionDaysAfter, 3);
  EXPECT_EQ(all.FMarkOnly, "M1");
  EXPECT_EQ(all.FExceptMark, "M2");
  EXPECT_EQ(all.FOrMarks, (TIDs{"M3", "M4"}));
  EXPECT_FALSE(all.IsEmpty());
  // Saving, loading and saving again gives the same text, and the comma-joined OrMarks load back
  // as the same list.
  EXPECT_EQ(Loaded(Saved(all)).FOrMarks, all.FOrMarks);
  EXPECT_EQ(Saved(Loaded(Saved(all))), Saved(all));

  const TAccessItemAddits none = Loaded("<Read/>");
  EXPECT_TRUE(none.IsEmpty());
  // An empty set of restrictions saves as the bare element with no attributes.
  EXPECT_EQ(Saved(none), "<Read/>\r\n");

  // Day bounds without the period flag are not written.
  TAccessItemAddits bounds;
  bounds.FExecutionDaysBefore = 5;
  EXPECT_TRUE(bounds.IsEmpty());
  EXPECT_EQ(Saved(bounds), "<Read/>\r\n");
}

TEST(AccessItemAdditsTest, WriteEntryTakesOwnerWindowAndPeriodFromTheReadEntry) {
  struct TCase {
    const char* Name;
    const char* Read;
    const char* Write;
    bool OwnerOnly;
    int CreateDateOnly;
    bool ExecutionPeriod;
    int DaysBefore;
  };
  const std::vector<TCase> cases = {
      {"read owner-only only", "<R UO=\"1\"/>", "<W/>", true, 0, false, 0},
      {"write's own window stays", "<R LM=\"1\"/>", "<W LM=\"8\"/>", false, 8, false, 0},
      {"read window fills an empty one", "<R LM=\"10\"/>", "<W/>", false, 10, false, 0},
      {"period flag but own bounds", "<R EP=\"1\" EB=\"7\"/>", "<W EB=\"1\"/>", false, 0, true, 1},
      {"nothing to take", "<R MarkOnly=\"M\"/>", "<W/>", false, 0, false, 0},
  };
  for (const TCase& test : cases) {
    TAccessItemAddits write = Loaded(test.Write);
    write.MergeReadIntoWrite(Loaded(test.Read));
    EXPECT_EQ(write.FOwnerOnly, test.OwnerOnly) << test.Name;
    EXPECT_EQ(write.FCreateDateOnly, test.CreateDateOnly) << test.Name;
    EXPECT_EQ(write.FExecutionPeriod, test.ExecutionPeriod) << test.Name;
    EXPECT_EQ(write.FExecutionDaysBefore, test.DaysBefore) << test.Name;
    EXPECT_TRUE(write.FMarkOnly.empty()) << test.Name;
  }
}

TEST(AccessItemAdditsTest, EachCreationWindowCodeStartsOnItsDay) {
  // The time 0.75 of today is dropped: every start is a whole day. Code 0 gives 0, codes 1, 8, 10
  // and 11 give 2026-02-14, 2026-03-09, 2025-09-13 and 2025-03-15, and codes 2 and -1 give today's
  // date.
  const TDateTime today = EncodeDate(2026, 3, 15) + 0.75;
  const std::vector<std::pair<int, TDateTime>> cases = {
      {0, 0},
      {1, EncodeDate(2026, 2, 14)},
      {8, EncodeDate(2026, 3, 9)},
      {10, EncodeDate(2025, 9, 13)},
      {11, EncodeDate(2025, 3, 15)},
      {2, EncodeDate(2026, 3, 15)},
      {-1, EncodeDate(2026, 3, 15)},
  };
  for (const auto& [code, start] : cases) EXPECT_EQ(CreationWindowStart(code, today), start) << code;
}

}  // namespace
}  // namespace nuvra
