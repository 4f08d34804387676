// TTable: record operations broadcast to every column, attaching columns, selection-driven moves and
// deletions, sorting, and the change notifications.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cuObjectColumns.h"
#include "cuStringColumns.h"
#include "cuTable.h"
#include "cuTypedColumns.h"

namespace nuvra {
namespace {

// A table that counts its notifications.
class TCountingTable : public TTable {
 public:
  // Checks TTable's record operations by watching how they rearrange values in attached columns,
  // and counts the column and record change notifications through overrides. The fixture records
  // each record's starting index in an integer column, so Order() reads back the permutation any
  // operation produced, and it uses a Boolean column as the selection for the selection-driven
  // deletes and moves. Separate tests cover moving columns between tables, reordering them,
  // deleting them, and how object columns free or keep objects depending on ownership. A last test
  // checks when TrimStorage gives spare capacity back.
  int ColumnsChanges = 0;
  int RecordsChanges = 0;

 protected:
  void ColumnsChanged() override { ++ColumnsChanges; }
  void RecordsChanged() override { ++RecordsChanges; }
};

// A table whose records carry their original positions in an integer column.
class TableTest : public testing::Test {
 protected:
  // Each record starts with its own index in Original, so any later permutation shows directly in
  // Order().
  void Fill(int ACount) {
    Table.AddRecords(ACount);
    for (int index = 0; index < ACount; ++index) Original->SetValues(index, index);
  }
  std::vector<int> Order() const {
    std::vector<int> order;
    for (int index = 0; index < Table.RecordCount(); ++index) order.push_back(Original->GetValues(index));
    return order;
  }
  void Select(std::initializer_list<int> AIndices) {
    for (int index : AIndices) Selection->SetValues(index, true);
  }

  TCountingTable Table;
  // Members initialise in declaration order, so Table exists before these columns are added;
  // Original becomes column 0 and Selection column 1.
  TIntegerColumn* Original = Table.AddIntegerColumn();
  TBooleanColumn* Selection = Table.AddBooleanColumn();
};

TEST_F(TableTest, AddRecordsReturnsTheFirstNewIndex) {
  EXPECT_EQ(Table.AddRecord(), 0);
  EXPECT_EQ(Table.AddRecords(5), 1);
  EXPECT_EQ(Table.AddRecords(0), 6);
  EXPECT_EQ(Table.AddRecords(-3), 6);
  EXPECT_EQ(Table.RecordCount(), 6);
  EXPECT_EQ(Original->Count(), 6);
  // Only AddRecord and AddRecords(5) notify; the zero and negative counts add nothing and return
  // the current count, 6.
  EXPECT_EQ(Table.RecordsChanges, 2);
}

TEST_F(TableTest, NewColumnsHoldTheRecordCount) {
  Table.AddRecords(1000);
  TIntegerColumn* fresh = Table.AddIntegerColumn();
  EXPECT_EQ(fresh->Count(), 1000);
  EXPECT_EQ(fresh->GetValues(999), 0);
  // A fresh column reads 0 everywhere, so searching for 0 from 10 matches at 10, and storing 0
  // allocates nothing.
  EXPECT_EQ(fresh->IndexOf(0, 10), 10);
  fresh->SetValues(5, 0);
  EXPECT_FALSE(fresh->HasStorage());
  // Original and Selection hold indices 0 and 1, so the new column is third.
  EXPECT_EQ(fresh->ColumnIndex(), 2);
  EXPECT_EQ(Table.ColumnCount(), 3);
  EXPECT_EQ(Table.Columns(2), fresh);
}

TEST_F(TableTest, InsertAndDeleteShiftTheValues) {
  Fill(5);
  Table.InsertRecords(2, 2);
  // Two default records go in at index 2, and the later originals shift right.
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 0, 0, 2, 3, 4}));
  // DeleteRecords takes a start and a count: it removes 1, 0, 0 at positions 1 to 3.
  Table.DeleteRecords(1, 3);
  EXPECT_EQ(Order(), (std::vector<int>{0, 2, 3, 4}));
  Table.DeleteRecord(0);
  EXPECT_EQ(Order(), (std::vector<int>{2, 3, 4}));
  Table.DeleteRecords(0, 0);
  EXPECT_EQ(Table.RecordCount(), 3);
}

TEST_F(TableTest, DeletingEveryRecordFreesEveryColumn) {
  Fill(10);
  Selection->SetValues(3, true);
  Table.DeleteRecords(0, 10);
  EXPECT_EQ(Table.RecordCount(), 0);
  for (int index = 0; index < Table.ColumnCount(); ++index) {
    EXPECT_FALSE(Table.Columns(index)->HasStorage());
    EXPECT_EQ(Table.Columns(index)->Count(), 0);
  }
  // The deleted record 3 carried the only true value, so the count falls to 0.
  EXPECT_EQ(Selection->TrueCount(), 0);
}

TEST_F(TableTest, SettingTheRecordCountGrowsOrShrinksAtTheEnd) {
  Fill(4);
  Table.SetRecordCount(2);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1}));
  Table.SetRecordCount(3);
  // Growing appends a default record, which reads 0.
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 0}));
  Table.ClearRecords();
  EXPECT_EQ(Table.RecordCount(), 0);
}

TEST_F(TableTest, ExchangeAndMoveRecords) {
  Fill(5);
  Table.ExchangeRecords(0, 4);
  EXPECT_EQ(Order(), (std::vector<int>{4, 1, 2, 3, 0}));
  // MoveRecord removes the record at 0 and reinserts it at 3: {4,1,2,3,0} becomes {1,2,3,4,0}.
  Table.MoveRecord(0, 3);
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 0}));
  Table.MoveRecord(4, 1);
  EXPECT_EQ(Order(), (std::vector<int>{1, 0, 2, 3, 4}));
  const int changes = Table.RecordsChanges;
  Table.MoveRecord(2, 2);
  Table.ExchangeRecords(1, 1);
  // Moving or exchanging a record with itself sends no notification.
  EXPECT_EQ(Table.RecordsChanges, changes);
}

TEST_F(TableTest, DeleteRecordsBySelection) {
  Fill(8);
  Select({0, 2, 3, 7});
  const int changes = Table.RecordsChanges;
  Table.DeleteRecords(*Selection);
  EXPECT_EQ(Order(), (std::vector<int>{1, 4, 5, 6}));
  // Removing any number of selected records notifies once.
  EXPECT_EQ(Table.RecordsChanges, changes + 1);
  // Every selected record was deleted, so no survivor stays selected.
  EXPECT_EQ(Selection->TrueCount(), 0);
}

TEST_F(TableTest, DeleteRecordsBySelectionOfEveryRecordFreesTheColumns) {
  Fill(3);
  Select({0, 1, 2});
  Table.DeleteRecords(*Selection);
  EXPECT_EQ(Table.RecordCount(), 0);
  EXPECT_FALSE(Original->HasStorage());
}

// Name labels a parameter in failure output and becomes the instantiated test's name.
struct TMoveToCase {
  const char* Name;
  std::vector<int> Selected;
  int Target;
  std::vector<int> Expected;
  friend void PrintTo(const TMoveToCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class MoveRecordsToTest : public TableTest, public testing::WithParamInterface<TMoveToCase> {};

TEST_P(MoveRecordsToTest, GathersTheSelectionBeforeTheTarget) {
  Fill(8);
  for (int index : GetParam().Selected) Selection->SetValues(index, true);
  const int changes = Table.RecordsChanges;
  // Target is an index in the current order; selected records are gathered, in their order, just
  // before the record at Target.
  Table.MoveRecordsTo(*Selection, GetParam().Target);
  EXPECT_EQ(Order(), GetParam().Expected);
  // One notification per call, even when nothing is selected.
  EXPECT_EQ(Table.RecordsChanges, changes + 1);
  // the selection moved with its records
  for (int index = 0; index < Table.RecordCount(); ++index) {
    const bool wasSelected = std::find(GetParam().Selected.begin(), GetParam().Selected.end(),
                                       Original->GetValues(index)) != GetParam().Selected.end();
    EXPECT_EQ(Selection->GetValues(index), wasSelected) << index;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveRecordsToTest,
                         testing::Values(TMoveToCase{"FromBothSides", {1, 3, 6}, 5, {0, 2, 4, 1, 3, 6, 5, 7}},
                                         TMoveToCase{"TargetSelectedStays", {1, 5, 7}, 5, {0, 2, 3, 4, 1, 5, 7, 6}},
                                         TMoveToCase{"ToTheStart", {2, 6}, 0, {2, 6, 0, 1, 3, 4, 5, 7}},
                                         TMoveToCase{"ToTheEnd", {0, 3}, 8, {1, 2, 4, 5, 6, 7, 0, 3}},
                                         TMoveToCase{"NothingSelected", {}, 3, {0, 1, 2, 3, 4, 5, 6, 7}}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TableTest, MoveRecordsUpAndDownMoveBlocksByOne) {
  Fill(6);
  Select({0, 2, 3, 5});
  // With true each selected run moves up one past its unselected neighbour; record 0 is already
  // first and stays.
  Table.MoveRecordsUpDown(*Selection, true);
  EXPECT_EQ(Order(), (std::vector<int>{0, 2, 3, 1, 5, 4}));
  // The selection moved with its records (now at 0, 1, 2, 4), so moving down gives {1,0,2,3,4,5}.
  Table.MoveRecordsUpDown(*Selection, false);
  EXPECT_EQ(Order(), (std::vector<int>{1, 0, 2, 3, 4, 5}));
}

TEST_F(TableTest, SortRecordsOrdersWholeRecords) {
  Fill(7);
  TStringColumn* names = Table.AddStringColumn();
  const std::vector<int> keys = {5, 3, 9, 1, 3, 0, 7};
  TIntegerColumn* key = Table.AddIntegerColumn();
  for (int index = 0; index < 7; ++index) {
    key->SetValues(index, keys[index]);
    names->SetValues(index, "n" + std::to_string(keys[index]));
  }
  // The comparison returns a negative, zero or positive difference, giving ascending keys; the two
  // 3s may come in either order.
  Table.SortRecords([&](int A, int B) { return key->GetValues(A) - key->GetValues(B); });
  std::vector<int> sorted;
  for (int index = 0; index < 7; ++index) {
    sorted.push_back(key->GetValues(index));
    EXPECT_EQ(names->GetValues(index), "n" + std::to_string(key->GetValues(index)));
    // Original and the name column moving with the key shows whole records were reordered.
    EXPECT_EQ(keys[Original->GetValues(index)], key->GetValues(index));
  }
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 3, 3, 5, 7, 9}));
}

TEST_F(TableTest, SortRecordsSurvivesAnInconsistentComparison) {
  Fill(200);
  int calls = 0;
  // The result cycles 0, 1, -1 whatever the records, so the order is meaningless; the test only
  // asks that the sort ends with no record lost or duplicated.
  Table.SortRecords([&](int, int) { return (++calls % 3) - 1; });
  std::vector<int> order = Order();
  std::sort(order.begin(), order.end());
  for (int index = 0; index < 200; ++index) EXPECT_EQ(order[index], index);
}

TEST(TableColumnsTest, AttachingBringsAColumnToTheRecordCount) {
  TCountingTable source;
  source.AddRecords(10);
  TIntegerColumn* column = source.AddIntegerColumn();
  column->SetValues(9, 9);
  column->SetValues(1, 1);
  TCountingTable target;
  target.AddRecords(4);
  // Attaching elsewhere detaches from the source and cuts the column to the target's four records,
  // keeping value 1 and dropping value 9.
  column->SetTable(&target);
  EXPECT_EQ(source.ColumnCount(), 0);
  EXPECT_EQ(column->Count(), 4);
  EXPECT_EQ(column->GetValues(1), 1);
  // Adding the column and losing it are one source notification each; the target gets one for the
  // arrival.
  EXPECT_EQ(source.ColumnsChanges, 2);
  EXPECT_EQ(target.ColumnsChanges, 1);
  TCountingTable empty;
  column->SetTable(&empty);
  EXPECT_EQ(column->Count(), 0);
  // Fitting into a zero-record table frees the storage.
  EXPECT_FALSE(column->HasStorage());
  column->SetTable(nullptr);
  EXPECT_EQ(column->ColumnIndex(), -1);
  // Once detached no table owns the column, so the test deletes it.
  delete column;
}

TEST(TableColumnsTest, ColumnIndexMovesWithinTheList) {
  TCountingTable table;
  TColumn* first = table.AddIntegerColumn();
  TColumn* second = table.AddFloatColumn();
  TColumn* third = table.AddStringColumn();
  third->SetColumnIndex(0);
  EXPECT_EQ(table.Columns(0), third);
  EXPECT_EQ(table.Columns(1), first);
  EXPECT_EQ(second->ColumnIndex(), 2);
  // Three additions plus one reorder make four notifications.
  EXPECT_EQ(table.ColumnsChanges, 4);
}

TEST(TableColumnsTest, DeletingAColumnRemovesItFromItsTable) {
  TCountingTable table;
  table.AddRecords(3);
  TColumn* first = table.AddIntegerColumn();
  TColumn* second = table.AddDuplicatedStringColumn();
  // Destroying a column takes it out of its table's list.
  delete first;
  EXPECT_EQ(table.ColumnCount(), 1);
  EXPECT_EQ(table.Columns(0), second);
  table.Clear();
  EXPECT_EQ(table.ColumnCount(), 0);
  EXPECT_EQ(table.RecordCount(), 0);
}

// An object that reports its own destruction.
class TTrackedObject : public TColumnObject {
 public:
  // Holds a reference to the caller's counter, so the counter must outlive the object.
  explicit TTrackedObject(int& AFreed) : FFreed(AFreed) {}
  ~TTrackedObject() override { ++FFreed; }

 private:
  int& FFreed;
};

TEST(TableColumnsTest, OwningObjectColumnsFreeWhatTheyDrop) {
  int freed = 0;
  TTable table;
  table.AddRecords(4);
  TObjectColumn* objects = table.AddObjectColumn();
  objects->SetOwnsObjects(true);
  TTrackedObject* kept = new TTrackedObject(freed);
  for (int index = 0; index < 3; ++index) objects->SetValues(index, new TTrackedObject(freed));
  objects->SetValues(3, kept);
  EXPECT_EQ(objects->IndexOf(kept, 0), 3);
  table.DeleteRecords(0, 2);
  // Deleting records 0 and 1 frees their two owned objects.
  EXPECT_EQ(freed, 2);
  TColumnObject* replaced = objects->GetValues(0);
  objects->SetValues(0, nullptr);  // the value's owner frees a replaced object
  EXPECT_EQ(freed, 2);
  delete replaced;
  table.ClearRecords();
  // The 4 are the two deleted records, the manually deleted replacement, and kept, freed by
  // ClearRecords at index 1.
  EXPECT_EQ(freed, 4);
}

TEST(TableColumnsTest, NotOwningObjectColumnsLeaveTheObjects) {
  int freed = 0;
  TTrackedObject object(freed);
  {
    TTable table;
    table.AddRecords(2);
    TObjectColumn* objects = table.AddObjectColumn();
    objects->SetValues(1, &object);
    table.DeleteRecord(1);
  }
  // Neither deleting the record nor destroying the table freed the stack object.
  EXPECT_EQ(freed, 0);
}

TEST(TableTrimTest, TrimsOnlyWhenTheRecordsDoubledSinceTheLastTrim) {
  TTable table;
  TIntegerColumn* numbers = table.AddIntegerColumn();
  table.AddRecords(1);
  numbers->SetValues(0, 7);
  for (int index = 1; index < 1000; ++index) numbers->SetValues(table.AddRecord(), index);
  // Added one record at a time, the column holds more capacity than its 1000 values.
  EXPECT_GT(numbers->StorageBytes(), 1000 * sizeof(std::int32_t));
  table.TrimStorage();
  // First trim cuts the capacity to exactly 1000 values.
  EXPECT_EQ(numbers->StorageBytes(), 1000 * sizeof(std::int32_t));
  table.AddRecords(10);
  table.TrimStorage();
  // 1010 records are not twice the 1000 at the last trim, so the spare room stays.
  EXPECT_GT(numbers->StorageBytes(), 1010 * sizeof(std::int32_t));  // a few more records keep their room
  table.AddRecords(990);
  table.TrimStorage();
  // 2000 doubles the last trimmed size, so the capacity is cut to exactly 2000.
  EXPECT_EQ(numbers->StorageBytes(), 2000 * sizeof(std::int32_t));
  EXPECT_EQ(numbers->GetValues(0), 7);
  EXPECT_EQ(numbers->GetValues(999), 999);
}

}  // namespace
}  // namespace nuvra
