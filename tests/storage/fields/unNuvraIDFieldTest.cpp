// The identifier field and Locate through its bucket index, kept right across sets, deletes, inserts and
// sorts; checked against a plain scan of the stored identifiers.

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "cuException.h"
#include "cuStringColumns.h"
#include "cuTypedColumns.h"
#include "unNuvraIDField.h"

namespace nuvra {
namespace {

// Fixture over the fixture's FTable. Its helpers fill records with fresh identifiers and check
// Locate against a linear walk over the stored identifiers, so any step that changes records can
// be followed by one call that checks the whole table.
class IDIndex : public test::TNuvraTableFixture {
 protected:
  // SetValue writes to the current record, so each new record is made current first. The
  // identifier comes from GenerateUniqueID, not from the loop counter.
  void FillRecords(int ACount) {
    for (int index = 0; index < ACount; ++index) {
      FTable.SetCurrentRecordIndex(FTable.AddRecords(1));
      FTable.ID()->SetValue(GenerateUniqueID());
    }
  }
  // Reads a record's identifier by its index, not through the current record, so the scan compares
  // with what is stored at each position.
  TID IDAt(int ARecordIndex) const { return FTable.ID()->StoredID(ARecordIndex); }
  // Every stored identifier, and some that are not, locate where a scan finds them.
  void ExpectLocateMatchesScan(const TIDs& AAbsent) {
    for (int record = 0; record < FTable.RecordCount(); ++record) {
      const TID id = IDAt(record);
      // A cleared record holds an empty identifier. It is skipped because Locate("") is expected
      // to return false.
      if (id.empty()) continue;
      // Resetting to -1 before each Locate means the index check below can only pass if Locate
      // itself moved to the record, not because the record was already current.
      FTable.SetCurrentRecordIndex(-1);
      // A fatal assertion in a helper returns from the helper only. The test goes on, and the
      // failing identifier is streamed into the message.
      ASSERT_TRUE(FTable.Locate(id)) << id;
      EXPECT_EQ(FTable.CurrentRecordIndex(), record) << id;
    }
    // Identifiers that were renamed, cleared or deleted in earlier steps must no longer be found,
    // nor must the names no record ever held.
    for (const TID& id : AAbsent) EXPECT_FALSE(FTable.Locate(id)) << id;
  }
};

TEST_F(IDIndex, LocateStaysRightAfterSetsDeletesInsertAndSort) {
  FillRecords(3000);  // a table large enough for an index of more than the least number of buckets
  TIDs gone;
  ExpectLocateMatchesScan({"missing"});
  // The first Locate over 3000 records must have built the index, so the later steps check an
  // index that gets updated rather than a plain scan.
  ASSERT_TRUE(FTable.ID()->IndexBuilt());

  // Sets: new identifiers on some records, one record emptied.
  for (int record : {0, 5, 350, 2999}) {
    FTable.SetCurrentRecordIndex(record);
    // The old identifier is saved before the rename, because afterwards IDAt returns the new one.
    // For example, record 350 then reads "renamed350".
    gone.push_back(IDAt(record));
    FTable.ID()->SetValue("renamed" + std::to_string(record));
  }
  FTable.SetCurrentRecordIndex(10);
  gone.push_back(IDAt(10));
  // Record 10 is left with an empty identifier. The scan skips it, and its old identifier is added
  // to the absent list.
  FTable.ID()->Clear();
  ExpectLocateMatchesScan(gone);

  // Deletes at the end, inside and at the start (the last first, so that each index is still a record).
  for (int record : {FTable.RecordCount() - 1, 300, 0}) {
    gone.push_back(IDAt(record));
    // Deleting record 0 last moves every remaining record down by one place, so each located index
    // must follow that move.
    FTable.DeleteRecordAt(record);
  }
  // The index survives deletes. ClearRecords, tested below, instead drops it.
  ASSERT_TRUE(FTable.ID()->IndexBuilt());
  ExpectLocateMatchesScan(gone);

  // An insert moves the records after it.
  FTable.InsertRecords(20);
  // The record at index 20 is new and has no identifier until one is set here, while the records
  // that were from 20 on now sit later in the table.
  FTable.SetCurrentRecordIndex(20);
  FTable.ID()->SetValue("inserted");
  ExpectLocateMatchesScan(gone);
  FTable.SetCurrentRecordIndex(-1);
  ASSERT_TRUE(FTable.Locate("inserted"));
  EXPECT_EQ(FTable.CurrentRecordIndex(), 20);

  // A sort by identifier, descending.
  FTable.SortRecords([this](int A, int B) { return IDAt(B).compare(IDAt(A)); });
  ExpectLocateMatchesScan(gone);
  // The comparator returns IDAt(B).compare(IDAt(A)). That is negative when A's identifier is the
  // larger one, so larger identifiers come first and record 0 must be greater than record 1.
  EXPECT_GT(IDAt(0), IDAt(1));
}

TEST_F(IDIndex, TheEndOfLoadingFitsTheColumnsToTheirRecords) {
  // Records added between BeginLoading and EndLoading are the case in which EndLoading must trim
  // the column storage to exactly the record count.
  FTable.BeginLoading();
  FillRecords(1000);
  FTable.EndLoading();
  std::size_t longTexts = 0;
  for (int record = 0; record < 1000; ++record)
    if (IDAt(record).size() > TTextCell::cInlineCapacity) longTexts += IDAt(record).size();
  TTable& store = FTable.ColumnStore();
  // The store has exactly two columns, the identifier texts and an integer column of their hashes.
  ASSERT_EQ(store.ColumnCount(), 2);
  const auto* ids = dynamic_cast<const TStringColumn*>(store.Columns(0));
  const auto* hashes = dynamic_cast<const TIntegerColumn*>(store.Columns(1));
  ASSERT_TRUE(ids != nullptr && hashes != nullptr);
  EXPECT_EQ(ids->StorageBytes(), 1000 * sizeof(TTextCell) + longTexts);
  // With 1000 records of 4-byte int32 this is 4000 bytes, so no spare capacity is left after
  // loading.
  EXPECT_EQ(hashes->StorageBytes(), 1000 * sizeof(std::int32_t));
  ExpectLocateMatchesScan({"missing"});
}

TEST_F(IDIndex, ExchangeAndMoveKeepLocateRight) {
  FillRecords(50);
  ExpectLocateMatchesScan({});
  // The first and last records swap places, and Locate must return the new positions of both
  // identifiers.
  FTable.ExchangeRecords(0, 49);
  ExpectLocateMatchesScan({});
  // Moving record 3 to position 40 changes the index of the records in between too.
  FTable.MoveRecord(3, 40);
  ExpectLocateMatchesScan({});
}

TEST_F(IDIndex, FindsAnIdentifierSetAfterTheIndexWasBuiltAndNothingAfterItsDelete) {
  FillRecords(3);
  // This first Locate builds the index over three records, before "late" exists.
  ExpectLocateMatchesScan({});
  FTable.SetCurrentRecordIndex(FTable.AddRecords(1));
  FTable.ID()->SetValue("late");
  // Starting from record 0, Locate has to move to record 3, which it can only do if the identifier
  // set after the build was added to the index.
  FTable.SetCurrentRecordIndex(0);
  ASSERT_TRUE(FTable.Locate("late"));
  EXPECT_EQ(FTable.CurrentRecordIndex(), 3);
  FTable.DeleteRecordAt(3);
  // After the delete, the identifier must no longer be found.
  EXPECT_FALSE(FTable.Locate("late"));
}

TEST_F(IDIndex, LocateOptions) {
  FillRecords(5);
  const TID third = IDAt(2);
  FTable.SetCurrentRecordIndex(0);
  // The record is found, but with this option the current record stays at 0.
  EXPECT_TRUE(FTable.Locate(third, {TNuvraTableLocateOption::ntloNoChangeCurrentRecordIndex}));
  EXPECT_EQ(FTable.CurrentRecordIndex(), 0);
  FTable.SetCurrentRecordIndex(3);
  // Starting at record 3 with ntloFromCurrent, the search does not reach record 2, so the
  // identifier is not found.
  EXPECT_FALSE(FTable.Locate(third, {TNuvraTableLocateOption::ntloFromCurrent}));
  FTable.SetCurrentRecordIndex(1);
  // Starting at record 1, the search reaches record 2 and moves there.
  EXPECT_TRUE(FTable.Locate(third, {TNuvraTableLocateOption::ntloFromCurrent}));
  EXPECT_EQ(FTable.CurrentRecordIndex(), 2);
  EXPECT_TRUE(FTable.Locate(third)) << "the current record's identifier";
  // An empty identifier is never found.
  EXPECT_FALSE(FTable.Locate(""));
  try {
    // With ntloRaiseException, a miss throws an Exception instead of returning false. FAIL runs
    // only if nothing was thrown.
    FTable.Locate("nowhere", {TNuvraTableLocateOption::ntloRaiseException});
    FAIL() << "expected the not-found error";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(),
                 "Запись не найдена в базе данных.\r\n\r\nВозможно, запись была удалена или находится в архиве.");
  }
}

TEST_F(IDIndex, ClearingRecordsDropsTheIndex) {
  FillRecords(4);
  const TID first = IDAt(0);
  ExpectLocateMatchesScan({});
  FTable.ClearRecords();
  // ClearRecords drops the index and leaves no current record, unlike deletes, which keep it.
  EXPECT_FALSE(FTable.ID()->IndexBuilt());
  EXPECT_FALSE(FTable.Locate(first));
  EXPECT_EQ(FTable.CurrentRecordIndex(), -1);
  FillRecords(2);
  // The index is rebuilt for the new records only, so the identifier from before the clear is
  // absent.
  ExpectLocateMatchesScan({first});
}

TEST_F(IDIndex, SingleRecordAndLogTablesScanWithoutIndex) {
  TNuvraTable log("Log");
  TNuvraTable single("Gen", {TNuvraTableOption::ntoSingleRecordTable});
  for (TNuvraTable* table : {&log, &single}) {
    table->AddRef();
    table->SetCurrentRecordIndex(table->AddRecords(2));
    table->ID()->SetValue("x");
    table->SetCurrentRecordIndex(0);
    EXPECT_TRUE(table->Locate("x")) << table->TableName();
    EXPECT_EQ(table->CurrentRecordIndex(), 0) << table->TableName();
    // Neither the "Log" table nor a single-record table builds an index, even after a successful
    // Locate. Both find "x" without one.
    EXPECT_FALSE(table->ID()->IndexBuilt()) << table->TableName();
  }
}

TEST_F(IDIndex, StandardIdentifierField) {
  TNuvraIDField* id = FTable.ID();
  EXPECT_EQ(id->FieldName(), "ID");
  EXPECT_EQ(id->Macro(), "ID");
  // The identifier field is the table's first data field.
  EXPECT_EQ(FTable.DataFields(0), id);
  EXPECT_TRUE(id->ReadOnly());
  EXPECT_TRUE(id->HasOption(TNuvraFieldOption::foNoDuplicate));
  AddCurrentRecords();
  // A newly added record has a null identifier until one is set.
  EXPECT_TRUE(id->IsNull());
  id->SetAsVariant(TVariant(42));
  // An integer set through a variant is stored and read back as the text "42".
  EXPECT_EQ(id->Value(), "42");
}

}  // namespace
}  // namespace nuvra
