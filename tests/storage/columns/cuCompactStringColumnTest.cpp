// The plain string column's compact cells: short texts in the cell, longer ones in the column's arena,
// checked against a list of texts through every record operation, plus compaction, trimming and the
// limits of a cell.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cuException.h"
#include "cuStringColumns.h"
#include "cuTable.h"
#include "cuTextArena.h"

namespace nuvra {
namespace {

const std::string cShort = "O123456";                  // fills a cell exactly
const std::string cLong = "R123,R124";                 // just too long for a cell
// 40 bytes plus two for "ё" in UTF-8 make 42 bytes.
const std::string cLonger = std::string(40, 'L') + "ё";  // in the arena

// A table of records with one string column, and the texts the column should hold.
struct TTextTable {
  TTable Table;
  // Initialised from Table, which relies on Table being declared before Column.
  TStringColumn* Column = Table.AddStringColumn();
  std::vector<std::string> Expected;

  // Every helper applies the operation to the table and mirrors it in Expected, so ExpectTexts can
  // compare the two record by record.
  void Add(int ACount) {
    Table.AddRecords(ACount);
    Expected.resize(Expected.size() + ACount);
  }
  void Set(int AIndex, const std::string& AText) {
    Column->SetValues(AIndex, AText);
    Expected[AIndex] = AText;
  }
  void Insert(int AIndex, int ACount) {
    Table.InsertRecords(AIndex, ACount);
    Expected.insert(Expected.begin() + AIndex, ACount, std::string());
  }
  void Delete(int AIndex, int ACount) {
    Table.DeleteRecords(AIndex, ACount);
    Expected.erase(Expected.begin() + AIndex, Expected.begin() + AIndex + ACount);
  }
  void Exchange(int AIndex1, int AIndex2) {
    Table.ExchangeRecords(AIndex1, AIndex2);
    std::swap(Expected[AIndex1], Expected[AIndex2]);
  }
  void Move(int ACurIndex, int ANewIndex) {
    Table.MoveRecord(ACurIndex, ANewIndex);
    // Copied by value: a reference would dangle once the erase shifts the vector.
    std::string text = Expected[ACurIndex];
    Expected.erase(Expected.begin() + ACurIndex);
    Expected.insert(Expected.begin() + ANewIndex, text);
  }
  // Both accessors are checked, the view and the copied value.
  void ExpectTexts() const {
    ASSERT_EQ(Column->Count(), static_cast<int>(Expected.size()));
    for (int index = 0; index < Column->Count(); ++index) {
      EXPECT_EQ(Column->ValueView(index), Expected[index]) << "record " << index;
      EXPECT_EQ(Column->GetValues(index), Expected[index]) << "record " << index;
    }
  }
};

struct TRecordOpsCase {
  const char* Name;
  std::function<void(TTextTable&)> Steps;
};

class CompactStringColumnOpsTest : public testing::TestWithParam<TRecordOpsCase> {};

// Every case starts from six empty records.
TEST_P(CompactStringColumnOpsTest, HoldsTheTextsOfEveryRecord) {
  TTextTable table;
  table.Add(6);
  GetParam().Steps(table);
  table.ExpectTexts();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompactStringColumnOpsTest,
    testing::Values(
        TRecordOpsCase{"SetShortLongAndEmpty",
                       [](TTextTable& T) {
                         T.Set(0, cShort);
                         T.Set(1, cLong);
                         T.Set(2, cLonger);
                         T.Set(3, "");
                         T.Set(4, "ж");
                       }},
        TRecordOpsCase{"OverwriteLongerShorterAndEmpty",
                       [](TTextTable& T) {
                         T.Set(0, cLong);
                         T.Set(0, cLonger);  // longer: appended
                         T.Set(1, cLonger);
                         T.Set(1, cLong);  // shorter: in the old place
                         T.Set(2, cLonger);
                         T.Set(2, cShort);  // back into the cell
                         T.Set(3, cLonger);
                         T.Set(3, "");
                       }},
        TRecordOpsCase{"InsertDeleteExchangeMove",
                       [](TTextTable& T) {
                         // Each text is cLong plus one digit (10 bytes), so all go to the arena
                         // before record 2 goes back into its cell.
                         for (int index = 0; index < 6; ++index) T.Set(index, cLong + std::to_string(index));
                         T.Set(2, "x");
                         // Record count: 6, then 8 after the insert, 6 after the delete and 9
                         // after the Add, so index 8 is the last record.
                         T.Insert(1, 2);
                         T.Set(2, cLonger);
                         T.Delete(4, 2);
                         T.Exchange(0, 2);
                         T.Move(0, 5);
                         T.Move(4, 1);
                         T.Add(3);
                         T.Set(8, cShort);
                       }},
        TRecordOpsCase{"ClearThenSetAgain",
                       [](TTextTable& T) {
                         T.Set(5, cLonger);
                         T.Delete(0, 6);
                         T.Add(2);
                         T.Set(1, cLong);
                       }},
        TRecordOpsCase{"CopyOfItsOwnTexts",
                       [](TTextTable& T) {
                         T.Set(0, cLonger);
                         T.Set(1, cShort);
                         T.Column->SetValues(2, T.Column->ValueView(0));
                         T.Column->SetValues(3, T.Column->ValueView(1));
                         T.Column->SetValues(0, T.Column->ValueView(0).substr(1));  // shorter, overlapping
                         T.Column->SetValues(1, T.Column->ValueView(1).substr(2));
                         T.Expected[2] = cLonger;
                         T.Expected[3] = cShort;
                         T.Expected[0] = cLonger.substr(1);
                         T.Expected[1] = cShort.substr(2);
                       }}),
    [](const testing::TestParamInfo<TRecordOpsCase>& AInfo) { return std::string(AInfo.param.Name); });

TEST(CompactStringColumnTest, SpendsEightBytesACellAndTheLongTextsOnly) {
  TTextTable table;
  table.Add(1000);
  for (int index = 0; index < 1000; ++index) table.Set(index, index % 2 == 0 ? cShort : cLong);
  table.Table.TrimStorage();
  // Short texts cost only their cell: 1000 cells plus 500 long texts of 9 bytes each, i.e. 4500
  // arena bytes once trimmed.
  EXPECT_EQ(table.Column->StorageBytes(), 1000 * sizeof(TTextCell) + 500 * cLong.size());
  table.ExpectTexts();
}

TEST(CompactStringColumnTest, OverwritesCompactTheArena) {
  TTextTable table;
  table.Add(100);
  // Counts only texts too long for a cell, because only those occupy arena bytes.
  const auto liveBytes = [&table] {
    std::size_t bytes = 0;
    for (const std::string& text : table.Expected) bytes += text.size() > TTextCell::cInlineCapacity ? text.size() : 0;
    return bytes;
  };
  for (int index = 0; index < 100; ++index) table.Set(index, cLong);
  bool compacted = false;
  for (int round = 0; round < 300; ++round) {
    const std::size_t deadBefore = table.Column->DeadBytes();
    table.Set(round % 100, cLonger + std::to_string(round));  // never shorter: never in place
    compacted = compacted || table.Column->DeadBytes() < deadBefore;
    // Dead bytes must never exceed the larger of the live arena bytes and the size of 100 cells;
    // over 300 rounds of growing texts this bound can hold only if compaction happens.
    ASSERT_LE(table.Column->DeadBytes(), std::max(liveBytes(), 100 * sizeof(TTextCell))) << "round " << round;
  }
  EXPECT_TRUE(compacted);
  table.ExpectTexts();
  // After the delete, ten texts remain and no dead bytes are expected.
  table.Delete(0, 90);
  table.ExpectTexts();
  EXPECT_EQ(table.Column->DeadBytes(), 0u);  // the deleted texts outweighed the ten left
}

TEST(CompactStringColumnTest, AViewStaysValidUntilTheColumnChanges) {
  TTextTable table;
  table.Add(3);
  table.Set(0, cLonger);
  table.Set(1, cShort);
  // The views are taken and then only reads follow, so both must still equal the texts that were
  // set.
  const std::string_view inArena = table.Column->ValueView(0);
  const std::string_view inCell = table.Column->ValueView(1);
  EXPECT_EQ(table.Column->GetValues(2), "");
  EXPECT_EQ(table.Column->IndexOf(cShort, 0), 1);
  EXPECT_EQ(inArena, cLonger);
  EXPECT_EQ(inCell, cShort);
}

TEST(CompactStringColumnTest, IndexOfFindsTextsInCellsAndArena) {
  TTextTable table;
  table.Add(4);
  table.Set(1, "Ёж");
  table.Set(3, "Ёжик в тумане");
  EXPECT_EQ(table.Column->IndexOf("Ёжик в тумане", 0), 3);
  EXPECT_EQ(table.Column->IndexOf("ёжик в тумане", 0), -1);
  // An unset record holds the empty text; the search starts at record 1, and record 1 holds "Ёж",
  // so it finds record 2.
  EXPECT_EQ(table.Column->IndexOf("", 1), 2);
  table.Column->SetCaseSensitive(false);
  // After switching off case sensitivity, the Cyrillic letters match in the other case; "ёЖ" still
  // gives -1 because the search starts at record 2.
  EXPECT_EQ(table.Column->IndexOf("ёжик В ТУМАНЕ", 0), 3);
  EXPECT_EQ(table.Column->IndexOf("ёЖ", 2), -1);
}

TEST(CompactStringColumnTest, ATextBeyondACellsRangeFailsAndChangesNothing) {
  TTextTable table;
  table.Add(2);
  table.Set(0, cLonger);
  // the length is checked before a byte is read
  const std::string_view huge(cLonger.data(), TTextCell::cMaxLength + 1);
  EXPECT_THROW(table.Column->SetValues(0, huge), ERangeError);
  EXPECT_THROW(table.Column->SetValues(1, huge), ERangeError);
  // After both failures the old texts are intact and no arena bytes have become dead.
  table.ExpectTexts();
  EXPECT_EQ(table.Column->DeadBytes(), 0u);
}

TEST(TextCellTest, KeepsOffsetAndLengthAtTheirLimits) {
  TTextCell cell;
  EXPECT_TRUE(cell.IsInline());
  EXPECT_EQ(cell.Length(), 0u);
  // Both fields at their maximum must read back unchanged.
  cell.SetPlace(TTextCell::cMaxOffset, TTextCell::cMaxLength);
  EXPECT_FALSE(cell.IsInline());
  EXPECT_EQ(cell.Offset(), TTextCell::cMaxOffset);
  EXPECT_EQ(cell.Length(), TTextCell::cMaxLength);
  // Every byte of these two values differs, so any overlap of the offset and length fields would
  // change what reads back.
  cell.SetPlace(0x01020304, 0x05060708);
  EXPECT_EQ(cell.Offset(), 0x01020304u);
  EXPECT_EQ(cell.Length(), 0x05060708u);
  cell.SetInline("abc");
  EXPECT_TRUE(cell.IsInline());
  EXPECT_EQ(cell.InlineText(), "abc");
}

}  // namespace
}  // namespace nuvra
