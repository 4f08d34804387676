// The variant column (heap variants, Null as nothing) and the virtual column (values through events).

#include <gtest/gtest.h>

#include <map>

#include "cuTable.h"
#include "cuVariantColumns.h"

namespace nuvra {
namespace {

// Covers the variant column, where a Null cell stores nothing and storage appears only with the
// first non-Null value, and the virtual column, which keeps no values and reads and writes each
// one through the two event callbacks it was created with.
TEST(VariantColumnTest, NullCellsHoldNothing) {
  TTable table;
  table.AddRecords(100);
  TVariantColumn* column = table.AddVariantColumn();
  column->SetValues(3, TVariant());
  EXPECT_FALSE(column->HasStorage());
  EXPECT_TRUE(column->GetValues(3).IsNull());
  EXPECT_EQ(column->IndexOf(TVariant(), 7), 7);
  column->SetValues(3, TVariant("текст"));
  column->SetValues(4, TVariant(std::int64_t(5)));
  column->SetValues(4, TVariant(2.5));
  EXPECT_EQ(column->GetValues(3).AsString(), "текст");
  EXPECT_EQ(column->GetValues(4).AsFloat(), 2.5);
  EXPECT_EQ(column->IndexOf(TVariant(2.5), 0), 4);
  // Record 3 holds text and record 4 a float, so the first Null from 3 is record 5.
  EXPECT_EQ(column->IndexOf(TVariant(), 3), 5);
  column->SetValues(3, TVariant());
  EXPECT_TRUE(column->GetValues(3).IsNull());
  table.MoveRecord(4, 0);
  EXPECT_EQ(column->GetValues(0).AsFloat(), 2.5);
  table.ClearRecords();
  EXPECT_FALSE(column->HasStorage());
}

TEST(VirtualColumnTest, ValuesPassThroughTheEvents) {
  std::map<int, TVariant> backing;
  TTable table;
  table.AddRecords(3);
  TVirtualColumn* column = table.AddVirtualColumn(
      [&](TVirtualColumn*, int AIndex, TVariant& AValue) {
        // Records with no backing entry leave AValue untouched, which reads as Null.
        if (backing.count(AIndex) != 0) AValue = backing[AIndex];
      },
      [&](TVirtualColumn*, int AIndex, const TVariant& AValue) { backing[AIndex] = AValue; });
  EXPECT_EQ(column->Count(), 3);
  column->SetValues(1, TVariant(std::int64_t(9)));
  EXPECT_EQ(column->GetValues(1).AsInteger(), 9);
  EXPECT_TRUE(column->GetValues(0).IsNull());
  table.ExchangeRecords(0, 1);  // nothing moves: the values belong to the events' owner
  EXPECT_EQ(column->GetValues(1).AsInteger(), 9);
  table.AddRecords(2);
  EXPECT_EQ(column->Count(), 5);
  // The count grows with the table, but a virtual column never holds storage.
  EXPECT_FALSE(column->HasStorage());
  TVirtualColumn* silent = table.AddVirtualColumn(nullptr, nullptr);
  silent->SetValues(0, TVariant(true));
  // Without events a write goes nowhere and a read gives Null.
  EXPECT_TRUE(silent->GetValues(0).IsNull());
}

}  // namespace
}  // namespace nuvra
