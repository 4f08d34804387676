// The zones' calculated fields over their items: the count and the today-price sums of the items actual
// today (Null when no item has a price), the sums of an items field chosen by its macro, and their
// recalculation after the items change.
#include "unFilialsTable.h"

#include <gtest/gtest.h>

#include <utility>

#include "RoomsAccount.h"
#include "cuDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unRoomsTable.h"

namespace nuvra {
namespace {

using test::AddRecord;

// Zone B1 holds R1 (price 1000), R2 (no price), R3 (price 500, ended last year); zone B2 holds R4 (no price).
class TFilialsTableTest : public ::testing::Test {
 protected:
  TFilialsTableTest() {
    AddRecord(*BuildingsTable, "B1");
    AddRecord(*BuildingsTable, "B2");
    AddRecord(*BuildingsTable, "B3");
    AddRecord(*RoomsTable, "R1", {{"BuildingID", TVariant("B1")}, {"RoomCount", TVariant(2)}});
    AddRecord(*RoomsTable, "R2", {{"BuildingID", TVariant("B1")}, {"RoomCount", TVariant(3)}});
    AddRecord(*RoomsTable, "R3",
              {{"BuildingID", TVariant("B1")},
               {"ActualTo", TVariant::FromDateTime(Date() - 400)},
               {"RoomCount", TVariant(1)}});
    AddRecord(*RoomsTable, "R4", {{"BuildingID", TVariant("B2")}});
    FPrices.Set("Rooms.Price", "R1", 1000);
    FPrices.Set("Rooms.Price", "R3", 500);
  }
  TFilialsTable& Filials() { return dynamic_cast<TFilialsTable&>(*BuildingsTable); }
  TVariant Value(const TID& AZone, TNuvraField* AField) {
    Filials().Locate(AZone);
    return AField->AsVariant();
  }

  test::TRoomsAccount FAccount;
  test::TFakePriceValues FPrices;
};

TEST_F(TFilialsTableTest, CountAndPriceSumsOverTheItemsActualToday) {
  const struct {
    TID Zone;
    TVariant Count;
    TVariant Summ;
  } cases[] = {{"B1", TVariant(2), TVariant::FromCurrency(TCurrency::FromInt(1000))},
               {"B2", TVariant(1), TVariant::Null()},
               {"B3", TVariant(0), TVariant::Null()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Zone);
    EXPECT_EQ(Value(c.Zone, Filials().ItemCount()), c.Count);
    EXPECT_EQ(Value(c.Zone, Filials().ItemsPricePerDaySumm(1)), c.Summ);
    EXPECT_TRUE(Value(c.Zone, Filials().ItemsPricePerDaySumm(2)).IsNull());
  }
}

TEST_F(TFilialsTableTest, SumsAreRecalculatedAfterTheItemsChange) {
  EXPECT_EQ(Value("B2", Filials().ItemCount()), TVariant(1));
  FPrices.Set("Rooms.Price", "R5", 700);
  AddRecord(*RoomsTable, "R5", {{"BuildingID", TVariant("B2")}});
  EXPECT_EQ(Value("B2", Filials().ItemCount()), TVariant(2));
  EXPECT_EQ(Value("B2", Filials().ItemsPricePerDaySumm(1)), TVariant::FromCurrency(TCurrency::FromInt(700)));
}

// Over every item of the zone, the ended one too; without a field of that macro nothing.
TEST_F(TFilialsTableTest, ItemValuesByMacroSumTheFieldOfThatMacro) {
  RoomsTable->FindField("RoomCount")->SetMacro("MACRO2");
  Filials().ResetItemSums();
  EXPECT_EQ(Value("B1", Filials().ItemValuesByMacro(2)), TVariant(6.0));
  EXPECT_TRUE(Value("B2", Filials().ItemValuesByMacro(2)).IsNull());
  EXPECT_TRUE(Value("B1", Filials().ItemValuesByMacro(1)).IsNull());
  EXPECT_TRUE(Value("B1", Filials().OrderValuesByMacro1()).IsNull());
  EXPECT_EQ(Filials().ItemValuesByMacro(3)->Macro(), "ITEMVALUESMACRO3");
}

// Texts that read as numbers are added; others cannot be and are skipped.
TEST_F(TFilialsTableTest, ItemValuesByMacroSkipValuesThatCannotBeAdded) {
  RoomsTable->FindField("Info1")->SetMacro("MACRO3");
  EXPECT_TRUE(Value("B1", Filials().ItemValuesByMacro(3)).IsNull());
  {
    const TNuvraTableUpdateGuard update(*RoomsTable, false);
    for (const auto& [room, text] : {std::pair{"R1", "2.5"}, std::pair{"R2", "много"}, std::pair{"R3", "4"}}) {
      RoomsTable->Locate(room);
      RoomsTable->Edit();
      RoomsTable->FindField("Info1")->SetAsVariant(TVariant(text));
      RoomsTable->Post();
    }
  }
  EXPECT_EQ(Value("B1", Filials().ItemValuesByMacro(3)), TVariant(6.5));
}

}  // namespace
}  // namespace nuvra
