// Stay pricing over a real account: the items' own prices and their categories', dated rules in the price
// table, places per guest, the items' today-prices answered by the price table, and the round modes of the
// account's settings record.
#include "unStayPricingRooms.h"

#include <gtest/gtest.h>

#include "RoomsAccount.h"
#include "unGenTable.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unRoomsTable.h"

namespace nuvra {
namespace {

using test::AddRecord;

TDateTime At(int AYear, int AMonth, int ADay) { return EncodeDate(AYear, AMonth, ADay); }

void AddRule(const TID& AID, const char* AField, const TID& ARecord, TDateTime AFrom, const char* ARule) {
  AddRecord(*PricesTable, AID,
            {{"TableAndFieldName", TVariant(AField)},
             {"RefID", TVariant(ARecord)},
             {"ValueActualFrom", TVariant::FromDateTime(AFrom)},
             {"PeriodValues", TVariant(ARule)}});
}

TStayPriceRow Row(const char* AItem, TDateTime AFromDate, double ACount, double ATimes, int APrice) {
  return {AItem, AFromDate, ACount, ATimes, TCurrency::FromInt(APrice)};
}

// "R1": its own price, 1000 and from 1 February 2024 1200; "G1": 3 places of category "T1", priced per guest
// at the category's 500 with every 3rd night free.
class StayPricingRooms : public ::testing::Test {
 protected:
  StayPricingRooms() {
    AddRecord(*RoomTypesTable, "T1", {{"PriceForPerson", TVariant(true)}});
    AddRecord(*RoomsTable, "R1", {{"Places", TVariant(2)}});
    AddRecord(*RoomsTable, "G1", {{"Places", TVariant(3)}, {"RoomTypeID", TVariant("T1")}});
    AddRule("P1", "Rooms.Price", "R1", At(2024, 1, 1), "<Prices Value=\"1000\"/>");
    AddRule("P2", "Rooms.Price", "R1", At(2024, 2, 1), "<Prices Value=\"1200\"/>");
    AddRule("P3", "RoomTypes.Price", "T1", At(2024, 1, 1),
            "<Prices Value=\"500\"><Item Kind=\"1\" Days=\"3\" Value=\"0\"/></Prices>");
  }

  static TStayPricingRequest Stay(TIDs AItems, TDateTime AStart, TDateTime AFinish, int APlaces) {
    TStayPricingRequest request;
    request.Locations = std::move(AItems);
    request.Period = {AStart, AFinish};
    request.UnionPrices = true;
    request.Places = APlaces;
    return request;
  }

  test::TRoomsAccount FAccount;
};

TEST_F(StayPricingRooms, PricesItemsAndCategoriesFromThePriceTable) {
  EXPECT_EQ(
      CalcPricingOfDataBase(Stay({"R1"}, At(2024, 1, 30) + 0.5, At(2024, 2, 2) + 0.5, 1)),
      (std::vector<TStayPriceRow>{Row("R1", At(2024, 1, 30), 1, 2, 1000), Row("R1", At(2024, 2, 1), 1, 1, 1200)}));
  TStayPricingRequest guests = Stay({"G1"}, At(2024, 3, 1), At(2024, 3, 4), 3);
  guests.Clients = {"C1", "C2"};
  guests.ClientToItemsAssocs = {"G1#2", "G1#3"};
  EXPECT_EQ(CalcPricingOfDataBase(guests),
            (std::vector<TStayPriceRow>{Row("G1", At(2024, 3, 1), 1, 2, 500), Row("G1", At(2024, 3, 3), 1, 1, 0),
                                        Row("G1", At(2024, 3, 1), 1, 2, 500), Row("G1", At(2024, 3, 3), 1, 1, 0),
                                        Row("G1", At(2024, 3, 1), 1, 2, 500), Row("G1", At(2024, 3, 3), 1, 1, 0)}));
}

TEST_F(StayPricingRooms, TodayPricesComeFromThePriceTable) {
  auto& rooms = dynamic_cast<TRoomsTable&>(*RoomsTable);
  rooms.Locate("R1");
  EXPECT_EQ(rooms.PricePerDayToday(1)->AsVariant(), TVariant::FromCurrency(TCurrency::FromInt(1200)));
  rooms.Locate("G1");
  EXPECT_EQ(rooms.PricePerDayToday(1)->AsVariant(), TVariant::FromCurrency(TCurrency::FromInt(500)));
}

// The round modes of the account's settings record count the units of a stay: the 5 minutes past two hours,
// and the 2 hours short of or the 4 hours past whole days. A mode without a value is 0, the default.
TEST_F(StayPricingRooms, TheSettingsRecordsRoundModesCountTheStaysUnits) {
  struct TCase {
    TStayRoundModes Modes;
    TStayTimeMode TimeMode;
    TDateTimePeriod Stay;
    double Units;
  };
  const TDateTime jan10 = At(2024, 1, 10);
  const TDateTimePeriod hours = {jan10 + EncodeTime(10, 0, 0, 0), jan10 + EncodeTime(12, 5, 0, 0)};
  const TDateTimePeriod shortOfDays = {jan10 + EncodeTime(14, 0, 0, 0), At(2024, 1, 13) + EncodeTime(12, 0, 0, 0)};
  const TDateTimePeriod pastDays = {jan10 + EncodeTime(10, 0, 0, 0), At(2024, 1, 12) + EncodeTime(14, 0, 0, 0)};
  using enum TStayTimeMode;
  const std::vector<TCase> cases = {
      {{0, 0}, stmHours, hours, 3},         {{1000, 0}, stmHours, hours, 3},
      {{15, 0}, stmHours, hours, 2.25},     {{-1, 0}, stmHours, hours, 2 + 5.0 / 60},
      {{0, 0}, stmDays, shortOfDays, 3},    {{0, 999}, stmDays, shortOfDays, 2},
      {{0, 1000}, stmDays, shortOfDays, 3}, {{0, 0}, stmDays, pastDays, 2},
      {{0, 999}, stmDays, pastDays, 2},     {{0, 1000}, stmDays, pastDays, 3},
  };
  const auto units = [this](const TCase& ACase) {
    TStayPricingRequest request = Stay({"R1"}, ACase.Stay.Start, ACase.Stay.Finish, 1);
    request.TimeMode = ACase.TimeMode;
    const std::vector<TStayPriceRow> rows = CalcPricingOfDataBase(request);
    return rows.size() == 1 ? rows[0].Times : -1;  // the units of a stay priced alike are one row
  };
  EXPECT_EQ(StayRoundModesOfGen().HourOrdersRoundMode, 0);
  EXPECT_EQ(StayRoundModesOfGen().DayOrdersRoundMode, 0);
  EXPECT_DOUBLE_EQ(units(cases[0]), 3);
  EXPECT_DOUBLE_EQ(units(cases[4]), 3);

  auto& gen = dynamic_cast<TGenTable&>(*GenTable);
  for (std::size_t index = 0; index < cases.size(); ++index) {
    SCOPED_TRACE("case " + std::to_string(index));
    const TCase& test = cases[index];
    {
      const TNuvraTableUpdateGuard update(gen, false);
      gen.First();
      gen.Edit();
      gen.HourOrdersRoundMode()->SetValue(test.Modes.HourOrdersRoundMode);
      gen.DayOrdersRoundMode()->SetValue(test.Modes.DayOrdersRoundMode);
      gen.Post();
    }
    EXPECT_EQ(StayRoundModesOfGen().HourOrdersRoundMode, test.Modes.HourOrdersRoundMode);
    EXPECT_EQ(StayRoundModesOfGen().DayOrdersRoundMode, test.Modes.DayOrdersRoundMode);
    EXPECT_NEAR(units(test), test.Units, 1e-9);
  }
}

}  // namespace
}  // namespace nuvra
