// TDaysTable: the week day of a date, overridden by the record of that date.

#include "unDaysTable.h"

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "TempFolder.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unTableVars.h"

namespace nuvra::test {
namespace {

class TDaysTableTest : public ::testing::Test {
 protected:
  TDaysTableTest() : FDataBase(FFolder.Path().string()), FDays(dynamic_cast<TDaysTable&>(*DaysTable)) {
    FDays.AddRef();
  }
  ~TDaysTableTest() override { FDays.Release(); }

  void AddDay(TDateTime ADate, int AOverride) {
    FDays.Append();
    FDays.Date()->SetValue(ADate);
    if (AOverride != 0) FDays.OverrideWeekDay()->SetValue(AOverride);
    FDays.Post();
  }

  TApplicationSession FSession;
  TLogCapture FLog;
  TTempFolder FFolder;
  TNuvraDataBase FDataBase;
  TDaysTable& FDays;
};

struct TDayCase {
  TDateTime Asked;
  int Expected;
};

TEST_F(TDaysTableTest, TheRecordOfADateOverridesItsWeekDay) {
  const TDateTime saturday = EncodeDate(2026, 12, 12);
  AddDay(saturday, 1);
  AddDay(saturday + 1, 0);  // a record without an override
  AddDay(saturday + 2, 9);  // not a week day: ignored
  const TDayCase cases[] = {
      {saturday, 1},     {saturday + 0.75, 1},  // the time of day does not matter
      {saturday + 1, 7}, {saturday + 2, 1},     // Sunday, Monday by themselves
      {saturday + 3, 2}, {saturday - 5, 1},     // no record
  };
  for (const TDayCase& c : cases) {
    SCOPED_TRACE(c.Asked);
    EXPECT_EQ(FDays.GetDayOfTheWeek(c.Asked), c.Expected);
  }
}

TEST_F(TDaysTableTest, WithoutRecordsEveryDateHasItsOwnWeekDay) {
  const TDateTime monday = EncodeDate(2024, 1, 1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(FDays.GetDayOfTheWeek(monday + i), i + 1);
}

}  // namespace
}  // namespace nuvra::test
