// The price lists of items and categories: the field of a list number per time unit, the captions from the
// price-list names, the own prices by list number (list 10 through the booking offer), and the actual price
// of an item that falls back to its category's.
#include "unRoomPrices.h"

#include <gtest/gtest.h>

#include <string>

#include "RoomsAccount.h"
#include "cuDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unRoomTypesTable.h"
#include "unRoomsTable.h"

namespace nuvra {
namespace {

using test::TFakeBookingOffers;
using test::TFakePriceValues;

class TRoomPricesTest : public ::testing::Test {
 protected:
  TRoomsTable& Rooms() { return dynamic_cast<TRoomsTable&>(*RoomsTable); }
  TRoomTypesTable& Categories() { return dynamic_cast<TRoomTypesTable&>(*RoomTypesTable); }
  // The daily price of ARoom's list for the night of 1 March 2026.
  TVariant RoomPerDay(int APriceNumber, const TID& ARoom) {
    // The last argument is the day being priced; here it is the stay's first day, while the
    // list-10 test passes a later night to show that the day priced is what the offer is asked
    // about.
    return Rooms().PricePerDayForRoomEx(APriceNumber, ARoom, FFrom, FTo, FFrom);
  }
  TVariant CategoryPerDay(int APriceNumber, const TID& ACategory) {
    return Categories().PricePerDayForRoomTypeEx(APriceNumber, ACategory, FFrom, FTo, FFrom);
  }
  // The current item's actual price of the list.
  TVariant ActualPerDay(const TID& ARoom, int APriceNumber) {
    // ActualPricePerDayForCurrentRoom reads the current record, so the item must be located first;
    // a failed Locate would price whatever record was current.
    Rooms().Locate(ARoom);
    return Rooms().ActualPricePerDayForCurrentRoom(APriceNumber, FFrom, FTo, FFrom);
  }

  test::TRoomsAccount FAccount;
  // Fake price values keyed by "Table.Field" and record ID; each lookup is recorded in Calls with
  // its From, To and On dates, which the tests check.
  TFakePriceValues FPrices;
  const TDateTime FFrom = EncodeDate(2026, 3, 1);
  // FTo is one day after FFrom, so every daily lookup in these tests covers exactly one night.
  const TDateTime FTo = EncodeDate(2026, 3, 2);
};

// One row of the selector table: the time unit, the list number asked for, and the name of the
// field expected back.
struct TSelectorCase {
  TNuvraPricesFieldMode Mode;
  int PriceNumber;
  const char* FieldName;
};

TEST_F(TRoomPricesTest, ListNumbersOutsideTwoToFiveSelectTheFirstList) {
  using enum TNuvraPricesFieldMode;
  // Lists 2 to 5 select their own fields, and 0, 6, 10 and -1 all fall back to list 1. Daily lists
  // 4 and 5 are named PricePerDay4/5, while daily lists 2 and 3 are Price2/Price3.
  const TSelectorCase cases[] = {
      {pfmDays, 0, "Price"},           {pfmDays, 1, "Price"},           {pfmDays, 2, "Price2"},
      {pfmDays, 3, "Price3"},          {pfmDays, 4, "PricePerDay4"},    {pfmDays, 5, "PricePerDay5"},
      {pfmDays, 6, "Price"},           {pfmDays, 10, "Price"},          {pfmDays, -1, "Price"},
      {pfmHours, 0, "PricePerHour"},   {pfmHours, 2, "PricePerHour2"},  {pfmHours, 5, "PricePerHour5"},
      {pfmHours, 7, "PricePerHour"},   {pfmMonths, 1, "PricePerMonth"}, {pfmMonths, 3, "PricePerMonth3"},
      {pfmMonths, 6, "PricePerMonth"},
  };
  for (const TSelectorCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.PriceNumber) + " " + c.FieldName);
    // Both the items table and the categories table must map every case the same way.
    for (const TRoomPriceFields* fields : {&Rooms().PriceFields(), &Categories().PriceFields()})
      EXPECT_EQ(fields->Field(c.Mode, c.PriceNumber)->FieldName(), c.FieldName);
  }
  // Lists 0 and 1 yield the very same field object, so the pointers compare equal.
  EXPECT_EQ(Rooms().PricePerDayField(0), Rooms().PricePerDayField(1));
  EXPECT_EQ(Rooms().PricePerHourField(9)->FieldName(), "PricePerHour");
  EXPECT_EQ(Categories().PricePerMonthField(5)->FieldName(), "PricePerMonth5");
}

TEST_F(TRoomPricesTest, PriceFieldsCountInTheirUnitAndNeedTheirModules) {
  using enum TNuvraPricesFieldMode;
  const TModuleCodes daysOnly = {};
  // With an empty module set only the daily fields stay active; the hourly and monthly ones are
  // switched off.
  Rooms().UpdateActiveByModules(daysOnly);
  EXPECT_TRUE(Rooms().PricePerDayField(1)->Active());
  EXPECT_FALSE(Rooms().PricePerHourField(1)->Active());
  EXPECT_FALSE(Rooms().PricePerMonthField(1)->Active());
  // With these two module codes both the hourly and the monthly fields become active.
  Rooms().UpdateActiveByModules({32768, 32770});
  EXPECT_TRUE(Rooms().PricePerHourField(3)->Active());
  EXPECT_TRUE(Rooms().PricePerMonthField(3)->Active());
  EXPECT_EQ(Rooms().PricePerHourField(2)->Mode(), pfmHours);
  EXPECT_EQ(Categories().PricePerMonthField(2)->Mode(), pfmMonths);
  EXPECT_EQ(Rooms().PricePerDayField(4)->Mode(), pfmDays);
}

TEST_F(TRoomPricesTest, CaptionsFollowThePriceListNames) {
  // Before any price-list name is stored, the captions use the default list names.
  EXPECT_EQ(Rooms().PricePerDayField(1)->Caption(), "Основной прайс за сутки");
  EXPECT_EQ(Rooms().PricePerHourField(2)->Caption(), "Прайс 2 за час");
  // Once these two records exist, the captions of list 1 and list 3 take their Value followed by
  // the unit, as the expectations below show; list 2 is left alone.
  test::AddRecord(*GeneralValuesTable, "81", {{"Value", TVariant("Будни")}});
  test::AddRecord(*GeneralValuesTable, "83", {{"Value", TVariant("Праздники")}});
  EXPECT_EQ(Rooms().PricePerDayField(1)->Caption(), "Будни за сутки");
  EXPECT_EQ(Categories().PricePerMonthField(3)->Caption(), "Праздники за месяц");
  // The today-field's caption adds a further suffix after the daily unit.
  EXPECT_EQ(Rooms().PricePerDayToday(3)->Caption(), "Праздники за сутки на сегодня");
}

TEST_F(TRoomPricesTest, OwnDailyPriceByListNumber) {
  // Only lists 1, 3 and 5 get values. List 2 returns Null rather than list 1's 1000, so an own
  // price never borrows from another list. Lists 6, -1 and 10 also give Null even though the
  // selector maps 6 and -1 to the first list's field.
  FPrices.Set("Rooms.Price", "R1", 1000);
  FPrices.Set("Rooms.Price3", "R1", 3000);
  FPrices.Set("Rooms.PricePerDay5", "R1", 5000);
  const struct {
    int PriceNumber;
    TVariant Expected;
  } cases[] = {{0, TVariant(1000.0)}, {1, TVariant(1000.0)}, {2, TVariant::Null()},  {3, TVariant(3000.0)},
               {5, TVariant(5000.0)}, {6, TVariant::Null()}, {-1, TVariant::Null()}, {10, TVariant::Null()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.PriceNumber);
    EXPECT_EQ(RoomPerDay(c.PriceNumber, "R1"), c.Expected);
  }
  ASSERT_FALSE(FPrices.Calls.empty());
  // The first recorded lookup must pass the period and the priced day through unchanged.
  EXPECT_EQ(FPrices.Calls.front().From, FFrom);
  EXPECT_EQ(FPrices.Calls.front().To, FTo);
  EXPECT_EQ(FPrices.Calls.front().On, FFrom);
}

TEST_F(TRoomPricesTest, HourlyPricesTakeListOneAboveFiveAndMonthlyPricesDoNot) {
  FPrices.Set("Rooms.PricePerHour", "R1", 150);
  FPrices.Set("Rooms.PricePerMonth", "R1", 40000);
  // A four-hour stay on 1 March, 10:00 to 14:00.
  const TDateTimePeriod stay = {EncodeDateTime(2026, 3, 1, 10, 0, 0, 0), EncodeDateTime(2026, 3, 1, 14, 0, 0, 0)};
  // Hourly lists 7 and 10 both fall back to list 1 and give 150. Monthly lists 6 and 10 give Null
  // instead of list 1's 40000.
  EXPECT_EQ(Rooms().PricePerHourForRoomEx(7, "R1", stay, stay.Start), TVariant(150.0));
  EXPECT_EQ(Rooms().PricePerHourForRoomEx(10, "R1", stay, stay.Start), TVariant(150.0));
  EXPECT_EQ(Rooms().PricePerMonthForRoomEx(1, "R1", FFrom, FTo, FFrom), TVariant(40000.0));
  EXPECT_TRUE(Rooms().PricePerMonthForRoomEx(6, "R1", FFrom, FTo, FFrom).IsNull());
  EXPECT_TRUE(Rooms().PricePerMonthForRoomEx(10, "R1", FFrom, FTo, FFrom).IsNull());
}

TEST_F(TRoomPricesTest, ListTenWithoutOfferIsNullForItemsAndListOneForCategories) {
  // The fake offers object exists but holds no offer, so list 10 has nothing to take a price from.
  TFakeBookingOffers offers;
  FPrices.Set("Rooms.Price", "R1", 1000);
  FPrices.Set("RoomTypes.Price", "T1", 900);
  // Without an offer, list 10 is Null for an item but gives the category's list 1 price, 900.
  EXPECT_TRUE(RoomPerDay(10, "R1").IsNull());
  EXPECT_EQ(CategoryPerDay(10, "T1"), TVariant(900.0));
}

// The offer's own price is asked for the very day priced, not for the stay's first day.
TEST_F(TRoomPricesTest, ListTenTakesTheOffersPriceOfTheDayOrElseItsList) {
  TFakeBookingOffers offers;
  FPrices.Set("Rooms.Price2", "R1", 2000);
  FPrices.Set("Rooms.Price2", "R2", 2000);
  FPrices.Set("RoomTypes.Price3", "T1", 3300);
  // An offer's arguments, as used here, are the table, the record, the offer's own price (Null for
  // none) and the list to use otherwise.
  offers.Offer(Rooms(), "R1", TVariant::Null(), 2);
  offers.Offer(Rooms(), "R2", TVariant(1750.0), 2);
  offers.Offer(Categories(), "T1", TVariant::Null(), 3);
  // R1's offer has no own price, so its list 2 gives 2000; T1's offer likewise falls back to list
  // 3 and gives 3300.
  EXPECT_EQ(RoomPerDay(10, "R1"), TVariant(2000.0));
  EXPECT_EQ(CategoryPerDay(10, "T1"), TVariant(3300.0));
  const TDateTime secondNight = FFrom + 1;
  // R2's offer has its own price of 1750, which wins over its list 2 price of 2000 when pricing
  // the second night.
  EXPECT_EQ(Rooms().PricePerDayForRoomEx(10, "R2", FFrom, FTo, secondNight), TVariant(1750.0));
  ASSERT_FALSE(offers.PriceDays.empty());
  // PriceDays records each day the offer's price was asked for; the last entry must be the second
  // night, not FFrom.
  EXPECT_EQ(offers.PriceDays.back(), secondNight);
}

// The item's own price wins; without one its category's price for the same list and dates; without a
// category nothing.
TEST_F(TRoomPricesTest, ActualPriceFallsBackToTheCategory) {
  test::AddRecord(Categories(), "T1");
  test::AddRecord(Rooms(), "R1", {{"RoomTypeID", TVariant("T1")}});
  test::AddRecord(Rooms(), "R2", {{"RoomTypeID", TVariant("T1")}});
  test::AddRecord(Rooms(), "R3");
  FPrices.Set("Rooms.Price2", "R1", 2100);
  FPrices.Set("RoomTypes.Price2", "T1", 1900);
  FPrices.Set("RoomTypes.Price", "T1", 1500);
  const struct {
    const char* Room;
    int PriceNumber;
    TVariant Expected;
  } cases[] = {{"R1", 2, TVariant(2100.0)}, {"R2", 2, TVariant(1900.0)},  {"R1", 1, TVariant(1500.0)},
               {"R3", 2, TVariant::Null()}, {"R2", 10, TVariant(1500.0)}, {"R2", 7, TVariant::Null()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Room) + " " + std::to_string(c.PriceNumber));
    EXPECT_EQ(ActualPerDay(c.Room, c.PriceNumber), c.Expected);
  }
  Rooms().Locate("R2");
  // A quarter of a day, that is six hours, starting at midnight on FFrom.
  const TDateTimePeriod stay = {FFrom, FFrom + 0.25};
  FPrices.Set("RoomTypes.PricePerHour", "T1", 120);
  // The hourly and monthly actual prices fall back to the category in the same way as the daily
  // one.
  EXPECT_EQ(Rooms().ActualPricePerHourForCurrentRoom(1, stay, FFrom), TVariant(120.0));
  FPrices.Set("RoomTypes.PricePerMonth4", "T1", 30000);
  EXPECT_EQ(Rooms().ActualPricePerMonthForCurrentRoom(4, FFrom, FTo, FFrom), TVariant(30000.0));
}

TEST_F(TRoomPricesTest, PricePerClientComesFromTheCategory) {
  // The per-client flag is read from the item's category; R2 has no category and therefore reads
  // false.
  test::AddRecord(Categories(), "T1", {{"PriceForPerson", TVariant(true)}});
  test::AddRecord(Rooms(), "R1", {{"RoomTypeID", TVariant("T1")}});
  test::AddRecord(Rooms(), "R2");
  Rooms().Locate("R1");
  EXPECT_TRUE(Rooms().CurrentPricePerClient());
  Rooms().Locate("R2");
  EXPECT_FALSE(Rooms().CurrentPricePerClient());
}

}  // namespace
}  // namespace nuvra
