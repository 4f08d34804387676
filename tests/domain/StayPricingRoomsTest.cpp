// Stay pricing over a real account: the items' own prices and their categories', dated rules in the price
// table, places per guest, and the items' today-prices answered by the price table.
#include "unStayPricingRooms.h"

#include <gtest/gtest.h>

#include "RoomsAccount.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unRoomsTable.h"

namespace nuvra {
namespace {

using test::AddRecord;

// Gives midnight of the date; the first test adds 0.5 to get noon.
TDateTime At(int AYear, int AMonth, int ADay) { return EncodeDate(AYear, AMonth, ADay); }

// Appends a record to the price table: the priced field as "Table.Field", the record it prices,
// the date the rule holds from, and the rule text.
void AddRule(const TID& AID, const char* AField, const TID& ARecord, TDateTime AFrom, const char* ARule) {
  AddRecord(*PricesTable, AID,
            {{"TableAndFieldName", TVariant(AField)},
             {"RefID", TVariant(ARecord)},
             {"ValueActualFrom", TVariant::FromDateTime(AFrom)},
             {"PeriodValues", TVariant(ARule)}});
}

// Builds an expected row: item, first date, count, number of days, and a whole-number price.
TStayPriceRow Row(const char* AItem, TDateTime AFromDate, double ACount, double ATimes, int APrice) {
  return {AItem, AFromDate, ACount, ATimes, TCurrency::FromInt(APrice)};
}

// "R1": its own price, 1000 and from 1 February 2024 1200; "G1": 3 places of category "T1", priced per guest
// at the category's 500 with every 3rd night free.
class StayPricingRooms : public ::testing::Test {
 protected:
  // The body runs after FAccount is built, so the database in the temporary folder and its
  // referenced tables already exist when these records are appended.
  StayPricingRooms() {
    AddRecord(*RoomTypesTable, "T1", {{"PriceForPerson", TVariant(true)}});
    AddRecord(*RoomsTable, "R1", {{"Places", TVariant(2)}});
    AddRecord(*RoomsTable, "G1", {{"Places", TVariant(3)}, {"RoomTypeID", TVariant("T1")}});
    AddRule("P1", "Rooms.Price", "R1", At(2024, 1, 1), "<Prices Value=\"1000\"/>");
    AddRule("P2", "Rooms.Price", "R1", At(2024, 2, 1), "<Prices Value=\"1200\"/>");
    AddRule("P3", "RoomTypes.Price", "T1", At(2024, 1, 1),
            "<Prices Value=\"500\"><Item Kind=\"1\" Days=\"3\" Value=\"0\"/></Prices>");
  }

  // UnionPrices is set on every request this helper builds.
  static TStayPricingRequest Stay(TIDs AItems, TDateTime AStart, TDateTime AFinish, int APlaces) {
    TStayPricingRequest request;
    request.Locations = std::move(AItems);
    request.Period = {AStart, AFinish};
    request.UnionPrices = true;
    request.Places = APlaces;
    return request;
  }

  // Lives as long as the test, so the temporary folder and database stay in place for every check.
  test::TRoomsAccount FAccount;
};

TEST_F(StayPricingRooms, PricesItemsAndCategoriesFromThePriceTable) {
  // Noon 30 January to noon 2 February covers the nights of 30 and 31 January at 1000 (P1), then 1
  // February at 1200 (P2), giving two rows.
  EXPECT_EQ(
      CalcPricingOfDataBase(Stay({"R1"}, At(2024, 1, 30) + 0.5, At(2024, 2, 2) + 0.5, 1)),
      (std::vector<TStayPriceRow>{Row("R1", At(2024, 1, 30), 1, 2, 1000), Row("R1", At(2024, 2, 1), 1, 1, 1200)}));
  TStayPricingRequest guests = Stay({"G1"}, At(2024, 3, 1), At(2024, 3, 4), 3);
  guests.Clients = {"C1", "C2"};
  guests.ClientToItemsAssocs = {"G1#2", "G1#3"};
  // From 1 to 4 March, nights 1 and 2 cost 500 and night 3 is free under T1's rule, and the
  // expectation holds that pair three times.
  EXPECT_EQ(CalcPricingOfDataBase(guests),
            (std::vector<TStayPriceRow>{Row("G1", At(2024, 3, 1), 1, 2, 500), Row("G1", At(2024, 3, 3), 1, 1, 0),
                                        Row("G1", At(2024, 3, 1), 1, 2, 500), Row("G1", At(2024, 3, 3), 1, 1, 0),
                                        Row("G1", At(2024, 3, 1), 1, 2, 500), Row("G1", At(2024, 3, 3), 1, 1, 0)}));
}

TEST_F(StayPricingRooms, TodayPricesComeFromThePriceTable) {
  auto& rooms = dynamic_cast<TRoomsTable&>(*RoomsTable);
  rooms.Locate("R1");
  // 1200 is expected because P2, from 1 February 2024, is R1's latest rule.
  EXPECT_EQ(rooms.PricePerDayToday(1)->AsVariant(), TVariant::FromCurrency(TCurrency::FromInt(1200)));
  rooms.Locate("G1");
  // G1 has no rule of its own, so the 500 expected is its category T1's price.
  EXPECT_EQ(rooms.PricePerDayToday(1)->AsVariant(), TVariant::FromCurrency(TCurrency::FromInt(500)));
}

// Nothing in the fixture sets the round modes, so both are expected to be 0.
TEST_F(StayPricingRooms, RoundModesOfGenDefaultToZero) {
  const TStayRoundModes modes = StayRoundModesOfGen();
  EXPECT_EQ(modes.HourOrdersRoundMode, 0);
  EXPECT_EQ(modes.DayOrdersRoundMode, 0);
}

}  // namespace
}  // namespace nuvra
