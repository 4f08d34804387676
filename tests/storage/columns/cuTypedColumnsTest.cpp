// The typed columns: lazy storage, IndexOf equality per kind, and the Boolean column's counts.

#include <gtest/gtest.h>

#include "cuTable.h"
#include "cuTypedColumns.h"

namespace nuvra {
namespace {

// Checks the typed value columns on a 1000-record table: each allocates storage only when it first
// stores a value other than its default, and record operations on a column without storage only
// change its count. IndexOf uses exact equality for integers, currency and floats, and millisecond
// resolution for date-times. The Boolean column keeps true and false counts without scanning,
// fills all cells at once, and on a false fill either clears only the few values it tracked or
// drops its storage.
class TypedColumnsTest : public testing::Test {
 protected:
  // Every test starts with 1000 default records and columns added afterwards.
  void SetUp() override { Table.AddRecords(1000); }
  TTable Table;
};

TEST_F(TypedColumnsTest, DefaultsSpendNoMemory) {
  TIntegerColumn* integers = Table.AddIntegerColumn();
  TFloatColumn* floats = Table.AddFloatColumn();
  TCurrencyColumn* amounts = Table.AddCurrencyColumn();
  TDateTimeColumn* dates = Table.AddDateTimeColumn();
  TBooleanColumn* flags = Table.AddBooleanColumn();
  integers->SetValues(5, 0);
  floats->SetValues(5, 0.0);
  amounts->SetValues(5, TCurrency());
  dates->SetValues(5, 0.0);
  flags->SetValues(5, false);
  Table.InsertRecords(3, 10);
  Table.MoveRecord(0, 500);
  Table.ExchangeRecords(1, 2);
  Table.DeleteRecords(0, 5);
  for (int index = 0; index < Table.ColumnCount(); ++index) {
    EXPECT_FALSE(Table.Columns(index)->HasStorage()) << index;
    // 1000 records, plus 10 inserted, minus 5 deleted, gives 1005.
    EXPECT_EQ(Table.Columns(index)->Count(), 1005);
  }
  EXPECT_EQ(integers->StorageBytes(), 0u);
  EXPECT_EQ(integers->IndexOf(0, 10), 10);
  EXPECT_EQ(integers->IndexOf(0, 1005), -1);
  EXPECT_EQ(integers->IndexOf(1, 0), -1);
  EXPECT_EQ(floats->GetValues(17), 0.0);
}

TEST_F(TypedColumnsTest, FirstValueCreatesStorageThatStaysUntilCleared) {
  TIntegerColumn* integers = Table.AddIntegerColumn();
  integers->SetValues(7, 42);
  EXPECT_TRUE(integers->HasStorage());
  // Storage covers every record once the first non-default value arrives.
  EXPECT_GE(integers->StorageBytes(), 1000 * sizeof(std::int32_t));
  EXPECT_EQ(integers->GetValues(7), 42);
  EXPECT_EQ(integers->IndexOf(42, 0), 7);
  EXPECT_EQ(integers->IndexOf(42, 8), -1);
  EXPECT_EQ(integers->IndexOf(0, 7), 8);
  integers->SetValues(7, 0);
  // Going back to the default keeps the storage allocated.
  EXPECT_TRUE(integers->HasStorage());
  Table.InsertRecord(0);
  Table.MoveRecord(0, 999);
  integers->SetValues(3, -5);
  Table.MoveRecord(3, 0);
  // Record 3 holding -5 moves to the front.
  EXPECT_EQ(integers->GetValues(0), -5);
  Table.ClearRecords();
  EXPECT_FALSE(integers->HasStorage());
}

TEST_F(TypedColumnsTest, CurrencyAndFloatNeedExactEquality) {
  TCurrencyColumn* amounts = Table.AddCurrencyColumn();
  amounts->SetValues(3, TCurrency::FromRaw(12345));
  EXPECT_EQ(amounts->IndexOf(TCurrency::FromRaw(12345), 0), 3);
  EXPECT_EQ(amounts->IndexOf(TCurrency::FromRaw(12346), 0), -1);
  TFloatColumn* floats = Table.AddFloatColumn();
  floats->SetValues(9, 0.1 + 0.2);
  // 0.1 + 0.2 is not the same double as 0.3, and floats match only exactly.
  EXPECT_EQ(floats->IndexOf(0.3, 0), -1);
  EXPECT_EQ(floats->IndexOf(0.1 + 0.2, 0), 9);
}

TEST_F(TypedColumnsTest, DateTimesMatchToTheMillisecond) {
  TDateTimeColumn* dates = Table.AddDateTimeColumn();
  const double noon = 45000.5;
  dates->SetValues(20, noon);
  // A 0.4 ms offset either way still matches; a full millisecond or a day does not.
  EXPECT_EQ(dates->IndexOf(noon + 0.4 / MSecsPerDay, 0), 20);
  EXPECT_EQ(dates->IndexOf(noon - 0.4 / MSecsPerDay, 0), 20);
  EXPECT_EQ(dates->IndexOf(noon + 1.0 / MSecsPerDay, 0), -1);
  EXPECT_EQ(dates->IndexOf(noon + 1, 0), -1);
  // Records 0 to 19 hold the default 0, which is within 0.2 ms, so record 0 matches.
  EXPECT_EQ(dates->IndexOf(0.2 / MSecsPerDay, 0), 0);
}

TEST_F(TypedColumnsTest, BooleanCountsNeedNoScan) {
  TBooleanColumn* flags = Table.AddBooleanColumn();
  EXPECT_TRUE(flags->IsAll(false));
  EXPECT_EQ(flags->IndexOf(false, 10), 10);
  EXPECT_EQ(flags->IndexOf(true, 0), -1);
  for (int index : {10, 11, 12, 500}) flags->SetValues(index, true);
  flags->SetValues(10, true);
  // Setting record 10 true a second time does not count it again, so four distinct records are
  // true.
  EXPECT_EQ(flags->TrueCount(), 4);
  EXPECT_EQ(flags->FalseCount(), 996);
  EXPECT_EQ(flags->CountOf(true), 4);
  EXPECT_EQ(flags->IndexOf(true, 13), 500);
  // Deleting records 9 to 13 takes out 10, 11 and 12; record 500 shifts to 495.
  Table.DeleteRecords(9, 5);
  EXPECT_EQ(flags->TrueCount(), 1);
  flags->SetValues(0, false);
  flags->SetValues(495, false);
  EXPECT_EQ(flags->TrueCount(), 0);
  // Clearing the last true value leaves the storage in place.
  EXPECT_TRUE(flags->HasStorage());
}

TEST_F(TypedColumnsTest, BooleanFillByValue) {
  TBooleanColumn* flags = Table.AddBooleanColumn();
  flags->SetValues(3, true);
  flags->FillByValue(true);
  EXPECT_TRUE(flags->IsAll(true));
  EXPECT_EQ(flags->TrueCount(), 1000);
  EXPECT_EQ(flags->IndexOf(true, 999), 999);
  EXPECT_EQ(flags->IndexOf(false, 0), -1);
  Table.AddRecords(2);
  // Records added after the fill start false, so the column is no longer all true.
  EXPECT_FALSE(flags->GetValues(1001));
  EXPECT_FALSE(flags->IsAll(true));
  flags->FillByValue(false);
  // A false fill is the default everywhere, so the storage is freed.
  EXPECT_FALSE(flags->HasStorage());
  EXPECT_EQ(flags->TrueCount(), 0);
  EXPECT_TRUE(flags->IsAll(false));
}

// Filled with False, a column clears the few True values set since its last fill and keeps its storage;
// after many True values, or once records moved, it clears everything by freeing the storage. Either way
// every value reads False afterwards.
TEST_F(TypedColumnsTest, BooleanFillByFalseAfterFewOrManyOrMovedValues) {
  struct TCase {
    const char* Name;
    int TrueValues;
    bool MoveRecords;
    bool StorageKept;
  };
  for (const TCase& each : {TCase{"few", 10, false, true}, TCase{"many", 200, false, false},
                            TCase{"few, then records moved", 10, true, false}}) {
    SCOPED_TRACE(each.Name);
    TBooleanColumn* flags = Table.AddBooleanColumn();
    for (int round = 0; round < 3; ++round) {
      // Since 37 and 1000 are coprime, indices below 1000 map to distinct records; round shifts
      // them so each pass sets new cells.
      for (int index = 0; index < each.TrueValues; ++index) flags->SetValues((index * 37 + round) % 1000, true);
      // Exchanging records sets the moved condition the third case needs.
      if (each.MoveRecords) Table.ExchangeRecords(0, 999);
      flags->FillByValue(false);
      EXPECT_EQ(flags->HasStorage(), each.StorageKept);
      EXPECT_EQ(flags->TrueCount(), 0);
      EXPECT_EQ(flags->IndexOf(true, 0), -1);
    }
  }
}

}  // namespace
}  // namespace nuvra
