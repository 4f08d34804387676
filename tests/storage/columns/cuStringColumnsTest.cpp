// The string pool and the three string columns: interning with reference counts, packed texts, and IndexOf
// with and without case.

#include <gtest/gtest.h>

#include <zlib.h>

#include <set>
#include <string>

#include "cuStringColumns.h"
#include "cuStringItems.h"
#include "cuTable.h"

namespace nuvra {
namespace {

// Exercises the interned string pool behind the string columns, then the duplicated, packed and
// plain string columns built on it. The pool keeps one reference-counted entry per distinct
// non-empty text, hashed by length and leading characters, and grows its buckets by doubling. The
// duplicated column stores pool entries, so equal cells share one entry whose count follows the
// records holding it. The packed column stores each text as its own zlib stream. A typed suite
// runs the same IndexOf checks against all three kinds, with case sensitivity on and then off.
TEST(StringItemsTest, HashStartsWithTheLengthAndTakesSixteenCharacters) {
  EXPECT_EQ(TStringItems::HashOf(""), 0u);
  EXPECT_EQ(TStringItems::HashOf("a"), (1u << 2) ^ 'a');
  // The UTF-8 input is measured in UTF-16 units, so this two-byte letter counts as length 1, like
  // "a".
  EXPECT_EQ(TStringItems::HashOf("Я"), (1u << 2) ^ 0x042Fu);  // one UTF-16 unit
  const std::string sixteen = "abcdefghijklmnop";
  // texts agreeing in length and in the first sixteen characters share their hash
  EXPECT_EQ(TStringItems::HashOf(sixteen + "x"), TStringItems::HashOf(sixteen + "y"));
  // Sixteen versus seventeen characters changes the length term, so these two hashes differ.
  EXPECT_NE(TStringItems::HashOf(sixteen), TStringItems::HashOf(sixteen + "x"));
}

TEST(StringItemsTest, AddInternsAndCountsReferences) {
  TStringItems items;
  // Empty text is never interned; a null item stands for it, and GetValue(nullptr) reads it back
  // as "".
  EXPECT_EQ(items.Add(""), nullptr);
  PStringItem first = items.Add("Москва");
  PStringItem second = items.Add("Москва");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->RefCount, 2u);
  EXPECT_EQ(items.ItemCount(), 1);
  EXPECT_EQ(TStringItems::GetValue(first), "Москва");
  EXPECT_EQ(TStringItems::GetValue(nullptr), "");
  // Interning is case-sensitive, so the lowercase text gets a second entry.
  EXPECT_NE(items.Add("москва"), first);
  items.Delete(first);
  EXPECT_EQ(first->RefCount, 1u);
  items.Delete(first);
  // The second Delete drops the count to zero and removes the entry; the one left is the lowercase
  // text.
  EXPECT_EQ(items.Find("Москва"), nullptr);
  EXPECT_EQ(items.ItemCount(), 1);
}

TEST(StringItemsTest, BucketsDoubleWhenTheyAverageSixteenEntries) {
  TStringItems items;
  EXPECT_EQ(items.BucketCount(), 0);
  items.Add("0");
  // The first Add creates four buckets.
  EXPECT_EQ(items.BucketCount(), 4);
  for (int index = 1; index < 64; ++index) items.Add(std::to_string(index));
  // 64 entries in 4 buckets average exactly sixteen, which does not yet trigger growth.
  EXPECT_EQ(items.BucketCount(), 4);
  items.Add("64");
  // The 65th entry pushes the average past sixteen, so the buckets double to 8 and every entry
  // stays findable.
  EXPECT_EQ(items.BucketCount(), 8);
  for (int index = 0; index <= 64; ++index) {
    ASSERT_NE(items.Find(std::to_string(index)), nullptr) << index;
  }
  items.Clear();
  EXPECT_EQ(items.BucketCount(), 0);
  EXPECT_EQ(items.ItemCount(), 0);
}

TEST(StringItemsTest, PutReplacesAReference) {
  TStringItems items;
  PStringItem cell = items.Add("a");
  items.Add("a");
  // Putting the same text returns false and keeps the count at 2.
  EXPECT_FALSE(items.Put(cell, "a"));
  EXPECT_EQ(cell->RefCount, 2u);
  // Putting a different text releases the old entry's reference and points the cell at the new
  // entry.
  EXPECT_TRUE(items.Put(cell, "b"));
  EXPECT_EQ(TStringItems::GetValue(cell), "b");
  EXPECT_EQ(items.Find("a")->RefCount, 1u);
  EXPECT_TRUE(items.Put(cell, ""));
  // Putting an empty text nulls the cell, and "b" had a single reference, so it leaves the pool.
  EXPECT_EQ(cell, nullptr);
  EXPECT_EQ(items.Find("b"), nullptr);
}

TEST(DuplicatedStringColumnTest, OneEntryServesEveryEqualCell) {
  TTable table;
  table.AddRecords(1000);
  TDuplicatedStringColumn* column = table.AddDuplicatedStringColumn();
  for (int index = 0; index < 1000; ++index) column->SetValues(index, "Гостиница");
  EXPECT_EQ(column->Items().ItemCount(), 1);
  PStringItem entry = column->Item(0);
  EXPECT_EQ(entry->RefCount, 1000u);
  column->SetValues(5, "Гостиница");
  // Re-setting an equal text leaves the count unchanged at 1000.
  EXPECT_EQ(entry->RefCount, 1000u);
  // Removes 999 records starting at 0, leaving one cell, which still holds the same entry with one
  // reference.
  table.DeleteRecords(0, 999);
  EXPECT_EQ(column->Item(0), entry);
  EXPECT_EQ(entry->RefCount, 1u);
  column->SetValues(0, "");
  EXPECT_EQ(column->Items().ItemCount(), 0);
  EXPECT_EQ(column->GetValues(0), "");
}

TEST(DuplicatedStringColumnTest, StaysWithoutStorageForEmptyTextsAndFreesThePoolOnClear) {
  TTable table;
  table.AddRecords(50);
  TDuplicatedStringColumn* column = table.AddDuplicatedStringColumn();
  column->SetValues(3, "");
  // An empty text matches the default, so no storage is allocated.
  EXPECT_FALSE(column->HasStorage());
  column->SetValues(3, "x");
  table.ClearRecords();
  EXPECT_FALSE(column->HasStorage());
  EXPECT_EQ(column->Items().ItemCount(), 0);
}

TEST(PackedStringColumnTest, KeepsTextsAsZlibStreamsAtLevelNine) {
  TTable table;
  table.AddRecords(3);
  TPackedStringColumn* column = table.AddPackedStringColumn();
  column->SetValues(1, "");
  // The packed column likewise leaves storage unallocated for an empty text.
  EXPECT_FALSE(column->HasStorage());
  const std::string text = "Апартаменты у моря, апартаменты у моря, апартаменты у моря";
  column->SetValues(1, text);
  EXPECT_EQ(column->GetValues(1), text);
  EXPECT_EQ(column->GetValues(0), "");
  const std::string_view packed = column->PackedValue(1);
  // The repetitive text compresses to fewer bytes than its UTF-8 form.
  EXPECT_LT(packed.size(), text.size());
  EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
  EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0xDA);  // the header of maximum compression
  std::string plain(text.size(), '\0');
  uLongf size = plain.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                       packed.size()),
            Z_OK);
  EXPECT_EQ(plain, text);
  column->SetValues(1, "");
  // An empty text is kept as an empty stream, not as a compressed empty string.
  EXPECT_TRUE(column->PackedValue(1).empty());
  table.ExchangeRecords(0, 2);
  column->SetValues(2, std::string(100000, 'z'));
  // A 100000-byte text round-trips after the records are exchanged.
  EXPECT_EQ(column->GetValues(2), std::string(100000, 'z'));
}

// Every string column kind answers IndexOf the same way.
template <typename TKind>
class StringColumnIndexOfTest : public testing::Test {};

using TStringKinds = testing::Types<TStringColumn, TDuplicatedStringColumn, TPackedStringColumn>;
TYPED_TEST_SUITE(StringColumnIndexOfTest, TStringKinds);

TYPED_TEST(StringColumnIndexOfTest, ComparesWithOrWithoutCase) {
  TTable table;
  table.AddRecords(6);
  // The column is created bare and attached through SetTable, which sizes it to the table's six
  // records.
  TypeParam* column = new TypeParam();
  column->SetTable(&table);
  // With no storage every cell is empty, so the search matches at its start index; from 6, past
  // the last record, it finds nothing.
  EXPECT_EQ(column->IndexOf("", 2), 2);
  EXPECT_EQ(column->IndexOf("", 6), -1);
  EXPECT_EQ(column->IndexOf("Ёж", 0), -1);
  EXPECT_FALSE(column->HasStorage());
  column->SetValues(1, "Ёлка");
  column->SetValues(4, "ЁЖ");
  EXPECT_TRUE(column->CaseSensitive());
  EXPECT_EQ(column->IndexOf("ЁЖ", 0), 4);
  EXPECT_EQ(column->IndexOf("ёж", 0), -1);
  // Record 1 holds a text, so the empty-text search from 1 lands on record 2.
  EXPECT_EQ(column->IndexOf("", 1), 2);
  column->SetCaseSensitive(false);
  EXPECT_EQ(column->IndexOf("ёж", 0), 4);
  EXPECT_EQ(column->IndexOf("ЁЛКА", 0), 1);
  EXPECT_EQ(column->IndexOf("елка", 0), -1);  // "ё" and "е" stay distinct letters
  // Starting at 2 skips record 1, the only match.
  EXPECT_EQ(column->IndexOf("ёлка", 2), -1);
  // Record 4 moves to the front and records 0 to 3 shift down one, so "Ёлка" goes from 1 to 2.
  table.MoveRecord(4, 0);
  EXPECT_EQ(column->GetValues(0), "ЁЖ");
  EXPECT_EQ(column->GetValues(2), "Ёлка");
  table.DeleteRecord(0);
  EXPECT_EQ(column->IndexOf("ЁЖ", 0), -1);
}

}  // namespace
}  // namespace nuvra
