// The cached lists of record names: sorted by the locale, dropped on every data change, and filled by date.

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "cuDateTime.h"
#include "unNuvraFieldKindsDateTime.h"

namespace nuvra::test {
namespace {

// A test table with validity dates.
class TDatedTable : public TTestTable {
 public:
  explicit TDatedTable(TTableDataBaseLink* ADataBase) : TTestTable(ADataBase) {
    AddActualFromField("Actual from", "");
    AddActualToField("Actual to", "");
  }
};

class TableNames : public ::testing::Test {
 protected:
  TApplicationSession FSession;
  TRecordingDataBase FDataBase;
  TDatedTable FTable{&FDataBase};
};

TEST_F(TableNames, NamesAreSortedWithoutCaseAndKeptUntilTheDataChange) {
  const TID b = FTable.AddPosted("beta");
  const TID a = FTable.AddPosted("Alpha");
  const TID c = FTable.AddPosted("Гамма");
  // The Russian locale orders Cyrillic before Latin letters.
  const TNuvraTable::TNamedRecords expected = {{"Гамма", c}, {"Alpha", a}, {"beta", b}};
  EXPECT_EQ(FTable.NamesAll(), expected);
  EXPECT_EQ(FTable.NamesAccessed(), expected);
  // The same list object until the data change.
  const TNuvraTable::TNamedRecords* cached = &FTable.NamesAll();
  FTable.First();
  EXPECT_EQ(&FTable.NamesAll(), cached);
  FTable.Edit();
  FTable.Name->SetValue("aardvark");
  FTable.Post();
  EXPECT_EQ(FTable.NamesAll(), (TNuvraTable::TNamedRecords{{"Гамма", c}, {"aardvark", b}, {"Alpha", a}}));
  FTable.Delete();
  EXPECT_EQ(FTable.NamesAll().size(), 2u);
  // Inside an update, where notifications are held, a list read after a change is already new.
  FTable.BeginUpdate();
  FTable.AddPosted("Delta");
  EXPECT_EQ(FTable.NamesAll().size(), 3u);
  FTable.EndUpdate(false);
}

TEST_F(TableNames, FillNamesWithADateTakesOnlyActualRecords) {
  const TDateTime today = Date();
  FTable.AddPosted("kept");
  FTable.Append();
  FTable.Name->SetValue("expired");
  FTable.ActualTo()->SetValue(today - 1);
  FTable.Post();
  TNuvraTable::TNamedRecords names;
  FTable.FillNames(names, false, today);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].Name, "kept");
  EXPECT_EQ(FTable.NamesAll().size(), 2u);
}

}  // namespace
}  // namespace nuvra::test
