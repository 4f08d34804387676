// Column blocks of fields: every kind written with SaveColumnValues reads back with LoadColumnValues into
// another table, with masks on both sides, and a block of the wrong size is refused.

#include <functional>

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "cuException.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"

namespace nuvra {
namespace {

using enum TNuvraFieldOption;

// Declares the same fields on any table.
void DeclareFields(TNuvraTable& ATable) {
  // Both tables declare the fields in the same order, so a data field index means the same field
  // in each. Index 0 carries the record ID, which is why the rows start at index 1.
  AddBooleanField(&ATable, "Bool", "");
  AddIntegerField(&ATable, "Int", "");
  AddEnumField(&ATable, "Enum", "");
  AddFloatField(&ATable, "Float", "");
  AddCurrencyField(&ATable, "Money", "");
  AddDateField(&ATable, "Date", "");
  AddTimeField(&ATable, "Time", "", {foTimeFieldUseSeconds});
  AddStringField(&ATable, "Text", "", {foDuplicatedValues});
  AddMemoField(&ATable, "Memo", "");
  AddRefsField(&ATable, "Refs", "");
  AddImageField(&ATable, "Image", "");
}

// One row of values, Null for a null value.
using TRow = std::vector<TVariant>;

// Each row follows the field order from Bool to Image. Row 1 is null apart from Bool. Memo holds a
// CR LF, and Image holds a zero byte.
const std::vector<TRow> cRows = {
    {TVariant(true), TVariant(7), TVariant(2), TVariant(1.5), TVariant(TCurrency::FromDouble(12.34)),
     TVariant::FromDateTime(EncodeDate(2024, 3, 5)), TVariant::FromDateTime(EncodeTime(7, 8, 9, 0)), TVariant("a"),
     TVariant("x\r\ny"), TVariant("id1"), TVariant(std::string("\x00\xFF", 2))},
    {TVariant(false), TVariant(), TVariant(), TVariant(), TVariant(), TVariant(), TVariant(), TVariant(), TVariant(),
     TVariant(), TVariant()},
    {TVariant(true), TVariant(0), TVariant(-1), TVariant(-1e20), TVariant(TCurrency()),
     TVariant::FromDateTime(EncodeDate(1999, 12, 31)), TVariant::FromDateTime(0), TVariant("a"), TVariant("Ё"),
     IDsToVariant({"a", "b"}), TVariant("z")},
    {TVariant(false), TVariant(-2147483647), TVariant(5), TVariant(0.1), TVariant(TCurrency::FromDouble(-0.0001)),
     TVariant(), TVariant::FromDateTime(EncodeTime(23, 59, 0, 0)), TVariant("b"), TVariant(), TVariant(), TVariant()},
};

class ColumnValues : public test::TNuvraTableFixture {
 protected:
  // Fills FTable with records R0 to R3 from cRows. FTarget gets the same fields but no records.
  ColumnValues() {
    DeclareFields(FTable);
    DeclareFields(FTarget);
    FTarget.AddRef();
    for (std::size_t row = 0; row < cRows.size(); ++row) {
      FTable.SetCurrentRecordIndex(FTable.AddRecords(1));
      FTable.ID()->SetValue("R" + std::to_string(row));
      for (std::size_t column = 0; column < cRows[row].size(); ++column)
        FTable.DataFields(static_cast<int>(column) + 1)->SetAsVariant(cRows[row][column]);
    }
  }
  // Saves every data field of FTable and loads it into FTarget from ABeginIndex.
  void CopyColumns(const TBooleanArray* ASaveMask, const TBooleanArray* ALoadMask, int ABeginIndex, int ARecordCount) {
    // Every field, including the ID, goes through its own block and string table, and the reader
    // must end exactly at the end of the block.
    for (int index = 0; index < FTable.DataFieldCount(); ++index) {
      TCodecWriter writer;
      TTextIndex textIndex;
      TTextArray strings;
      FTable.DataFields(index)->SaveColumnValues(writer, ASaveMask, textIndex, strings);
      TCodecReader reader(writer.Bytes());
      FTarget.DataFields(index)->LoadColumnValues(ABeginIndex, ARecordCount, ALoadMask, strings, reader);
      EXPECT_TRUE(reader.AtEnd()) << FTable.DataFields(index)->FieldName();
    }
  }
  void ExpectRow(int ATargetRecord, std::size_t ARow) {
    FTarget.SetCurrentRecordIndex(ATargetRecord);
    EXPECT_EQ(FTarget.ID()->Value(), "R" + std::to_string(ARow));
    for (std::size_t column = 0; column < cRows[ARow].size(); ++column) {
      TNuvraField* field = FTarget.DataFields(static_cast<int>(column) + 1);
      EXPECT_EQ(field->GetAsVariant(), cRows[ARow][column]) << field->FieldName() << " of row " << ARow;
    }
  }

  TNuvraTable FTarget{"Target"};
};

TEST_F(ColumnValues, EveryKindReadsBack) {
  FTarget.AddRecords(4);
  CopyColumns(nullptr, nullptr, 0, 4);
  for (int row = 0; row < 4; ++row) ExpectRow(row, static_cast<std::size_t>(row));
  // Locate finds the copied IDs even though the records came in as column blocks.
  FTarget.SetCurrentRecordIndex(-1);
  ASSERT_TRUE(FTarget.Locate("R2"));
  EXPECT_EQ(FTarget.CurrentRecordIndex(), 2);
}

TEST_F(ColumnValues, MasksChooseRecordsOnBothSides) {
  // The save mask writes rows 0, 2 and 3. The load mask runs over those three entries and drops
  // the first, so rows 2 and 3 land on records 1 and 2 (begin 1, count 2). Record 0 keeps a null
  // ID.
  const TBooleanArray saveMask = {1, 0, 1, 1};
  const TBooleanArray loadMask = {0, 1, 1};
  FTarget.AddRecords(3);
  CopyColumns(&saveMask, &loadMask, 1, 2);
  ExpectRow(1, 2);
  ExpectRow(2, 3);
  FTarget.SetCurrentRecordIndex(0);
  EXPECT_TRUE(FTarget.ID()->IsNull());
}

TEST_F(ColumnValues, NullColumnsAllocateNothing) {
  TNuvraTable empty("Empty");
  empty.AddRef();
  DeclareFields(empty);
  empty.AddRecords(4);
  const int columns = FTarget.ColumnStore().ColumnCount();
  FTarget.AddRecords(4);
  // Starts at 1 to skip the ID. All the other columns of "empty" are null, so loading them adds no
  // column to the store.
  for (int index = 1; index < empty.DataFieldCount(); ++index) {
    TCodecWriter writer;
    TTextIndex textIndex;
    TTextArray strings;
    empty.DataFields(index)->SaveColumnValues(writer, nullptr, textIndex, strings);
    TCodecReader reader(writer.Bytes());
    FTarget.DataFields(index)->LoadColumnValues(0, 4, nullptr, strings, reader);
  }
  EXPECT_EQ(FTarget.ColumnStore().ColumnCount(), columns);
}

TEST_F(ColumnValues, TextTableListsDistinctTextsInOrderOfFirstUse) {
  TCodecWriter writer;
  TTextIndex textIndex;
  TTextArray strings;
  FTable.FindField("Text")->SaveColumnValues(writer, nullptr, textIndex, strings);
  // The Text values a, null, a and b give the list "", "a", "b": the empty text first, then each
  // distinct text at its first use.
  EXPECT_EQ(strings, (TTextArray{"", "a", "b"}));
}

TEST_F(ColumnValues, WrongEntryCountIsRefused) {
  FTarget.AddRecords(4);
  // The block holds 4 entries. Loading 3 or 5 records is refused, and so are 4 records from index
  // 1 in a target of 4 records.
  for (const auto& [count, begin] : {std::pair{3, 0}, std::pair{5, 0}, std::pair{4, 1}}) {
    TCodecWriter writer;
    TTextIndex textIndex;
    TTextArray strings;
    FTable.FindField("Int")->SaveColumnValues(writer, nullptr, textIndex, strings);
    TCodecReader reader(writer.Bytes());
    try {
      FTarget.FindField("Int")->LoadColumnValues(begin, count, nullptr, strings, reader);
      FAIL() << "count " << count << " from " << begin;
    } catch (const Exception& E) {
      EXPECT_STREQ(E.what(), "Invalid data block size");
    }
  }
}

TEST_F(ColumnValues, StringsPassTheirTransformation) {
  TNuvraTable target("Short");
  target.AddRef();
  // A password field transforms each string as it loads, so the "a" of record 0 comes back
  // encoded.
  AddStringField(&target, "Text", "", {foPassword});
  target.AddRecords(4);
  TCodecWriter writer;
  TTextIndex textIndex;
  TTextArray strings;
  FTable.FindField("Text")->SaveColumnValues(writer, nullptr, textIndex, strings);
  TCodecReader reader(writer.Bytes());
  target.FindField("Text")->LoadColumnValues(0, 4, nullptr, strings, reader);
  target.SetCurrentRecordIndex(0);
  EXPECT_EQ(target.FindField("Text")->GetAsVariant(), TVariant("[ENCODEDPSW]:1#97"));
}

}  // namespace
}  // namespace nuvra
