// The sort-weight standard fields.

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "cuDateTime.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"

namespace nuvra::test {
namespace {

// A test table with validity dates and a sort weight.
class TWeightedTable : public TTestTable {
 public:
  explicit TWeightedTable(TTableDataBaseLink* ADataBase) : TTestTable(ADataBase) {
    AddActualFromField("Actual from", "");
    AddActualToField("Actual to", "");
    // Adds both SortWeight and the derived SortWeightActual checked below.
    AddSortWeightField("Sort weight");
  }
};

class TableSortWeight : public ::testing::Test {
 protected:
  TApplicationSession FSession;
  TRecordingDataBase FDataBase;
  TWeightedTable FTable{&FDataBase};
};

TEST_F(TableSortWeight, FieldsAndMacro) {
  ASSERT_NE(FTable.SortWeight(), nullptr);
  EXPECT_EQ(FTable.SortWeight()->FieldName(), "SortWeight");
  EXPECT_EQ(FTable.SortWeightActual()->FieldName(), "SortWeightActual");
  // SortWeightActual is marked foNoStore: it is derived and never stored.
  EXPECT_TRUE(FTable.SortWeightActual()->HasOption(TNuvraFieldOption::foNoStore));
  TNuvraTable plain("Tests");
  EXPECT_EQ(plain.SortWeight(), nullptr);
  EXPECT_EQ(plain.SortWeightActual(), nullptr);
}

TEST_F(TableSortWeight, ActualWeightIsTheWeightOfRecordsActualToday) {
  const TDateTime today = Date();
  struct TCase {
    const char* Name;
    TDateTime ActualTo;
    bool HasWeight;
    bool ActualExpected;
  };
  // An ActualTo of 0 means no end date is set. "until tomorrow" is still actual today, while
  // "expired" and the record without a weight leave the actual weight null.
  const std::vector<TCase> cases = {
      {"open", 0, true, true},
      {"until tomorrow", today + 1, true, true},
      {"expired", today - 1, true, false},
      {"no weight", 0, false, false},
  };
  for (const TCase& c : cases) {
    FTable.Append();
    FTable.Name->SetValue(c.Name);
    if (c.ActualTo != 0) FTable.ActualTo()->SetValue(c.ActualTo);
    if (c.HasWeight) FTable.SortWeight()->SetValue(7);
    FTable.Post();
    // Read right after each Post, while the posted record is still the current one.
    EXPECT_EQ(!FTable.SortWeightActual()->IsNull(), c.ActualExpected) << c.Name;
    if (c.ActualExpected) {
      EXPECT_EQ(FTable.SortWeightActual()->Value(), 7) << c.Name;
    }
  }
  // A changed weight shows in the actual weight at once.
  FTable.First();
  FTable.Edit();
  // The first record, "open", is actual today, so its new weight of 3 shows in SortWeightActual as
  // soon as it is posted.
  FTable.SortWeight()->SetValue(3);
  FTable.Post();
  EXPECT_EQ(FTable.SortWeightActual()->Value(), 3);
}

}  // namespace
}  // namespace nuvra::test
