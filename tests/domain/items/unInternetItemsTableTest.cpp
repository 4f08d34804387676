// The booking offers table: its stored fields, captions and price lists, and the offers it answers to the
// items and categories ("WebExists", the offer of a stay with its price list).
#include "unInternetItemsTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RoomsAccount.h"
#include "cuDateTime.h"
#include "unEnum.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unRoomTypesTable.h"
#include "unRoomsTable.h"
#include "unTableVarLookupField.h"

namespace nuvra {
namespace {

using test::AddRecord;

class TInternetItemsTableTest : public ::testing::Test {
 protected:
  // Each accessor casts a shared table pointer to its concrete type; a table of another type makes
  // dynamic_cast throw std::bad_cast.
  TInternetItemsTable& Offers() { return dynamic_cast<TInternetItemsTable&>(*InternetItemsTable); }
  TRoomsTable& Rooms() { return dynamic_cast<TRoomsTable&>(*RoomsTable); }
  TRoomTypesTable& Categories() { return dynamic_cast<TRoomTypesTable&>(*RoomTypesTable); }

  test::TRoomsAccount FAccount;
  // Keeps a table reference on the offers table for the fixture's lifetime.
  TNuvraTableReference FOffersReference{*InternetItemsTable};
};

// Collects the names of the data fields not marked foNoStore, in declaration order, so the
// comparison below also checks their order.
std::vector<std::string> StoredFieldNames(TNuvraTable& ATable) {
  std::vector<std::string> stored;
  for (int i = 0; i < ATable.DataFieldCount(); ++i)
    if (!ATable.DataFields(i)->HasOption(TNuvraFieldOption::foNoStore))
      stored.push_back(ATable.DataFields(i)->FieldName());
  return stored;
}

TEST_F(TInternetItemsTableTest, DeclaresEveryStoredFieldInOrder) {
  const std::vector<std::string> expected = {
      "ID",           "ActualFrom",  "ActualTo",        "Name",    "MR",          "RoomTypeID",
      "RoomID",       "Description", "FullDescription", "Price",   "PriceNumber", "Images",
      "SingleSelect", "MaxCount",    "MaxPlaceCount",   "MinDays", "MaxDays",     "Weight",
      "Notes"};
  EXPECT_EQ(StoredFieldNames(Offers()), expected);
}

TEST_F(TInternetItemsTableTest, CaptionsAndMacrosNameWhatTheRecordOffers) {
  struct TCase {
    std::string Field;
    std::string Caption;
    std::string Macro;
  };
  // An empty expected macro means the field must have no macro.
  for (const TCase& c : std::vector<TCase>{{"RoomType", "Категория", "TYPE"},
                                           {"Room", "Позиция", "ITEM"},
                                           {"Source", "Соответствие", "SOURCE"},
                                           {"Price", "Цена", ""},
                                           {"PriceNumber", "Прайс по умолчанию", ""},
                                           {"MinDays", "Минимальный период бронирования", ""},
                                           {"MaxCount", "Максимально разрешенное количество позиций для заказа", ""}}) {
    SCOPED_TRACE(c.Field);
    TNuvraField* field = Offers().FindField(c.Field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Caption(), c.Caption);
    EXPECT_EQ(field->Macro(), c.Macro);
  }
  EXPECT_EQ(Offers().MinDays()->Measure(), "сут.");
  EXPECT_EQ(Offers().TableCaption(), "Позиции для бронирования");
}

// The enumeration is expected to hold IDs 0 and 2 to 5, with no entry for ID 1.
TEST_F(TInternetItemsTableTest, PriceListsSkipListOne) {
  std::vector<std::pair<int, std::string>> items;
  const TEnum& priceLists = Offers().PriceNumber()->Enum();
  for (int i = 0; i < priceLists.Count(); ++i)
    items.emplace_back(priceLists.Items(i).ID(), priceLists.Items(i).Caption());
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "Основной прайс"}, {2, "Прайс 2"}, {3, "Прайс 3"}, {4, "Прайс 4"}, {5, "Прайс 5"}};
  EXPECT_EQ(items, expected);
}

TEST_F(TInternetItemsTableTest, SourceIsTheOfferedItemOrElseItsCategory) {
  AddRecord(Categories(), "T1", {{"Name", TVariant("Люкс")}});
  AddRecord(Rooms(), "R1", {{"Name", TVariant("Номер 1")}, {"RoomTypeID", TVariant("T1")}});
  AddRecord(Offers(), "I1", {{"RoomTypeID", TVariant("T1")}});
  AddRecord(Offers(), "I2", {{"RoomTypeID", TVariant("T1")}, {"RoomID", TVariant("R1")}});
  // I1 names only the category and shows its name; I2 also names R1 and shows the item's name.
  for (const auto& [offer, source] : {std::pair{"I1", "Люкс"}, std::pair{"I2", "Номер 1"}}) {
    SCOPED_TRACE(offer);
    Offers().Locate(offer);
    EXPECT_EQ(Offers().Source()->Value(), source);
  }
}

// The offers table is the installed offers: the items and categories it names are offered on the site.
TEST_F(TInternetItemsTableTest, ItemsAndCategoriesItOffersExistOnTheSite) {
  // The global offers lookup must be this table, because WebExists of items and categories is read
  // through it.
  ASSERT_EQ(RoomBookingOffers(), &Offers());
  AddRecord(Categories(), "T1");
  AddRecord(Categories(), "T2");
  AddRecord(Rooms(), "R1", {{"RoomTypeID", TVariant("T2")}});
  AddRecord(Rooms(), "R2", {{"RoomTypeID", TVariant("T1")}});
  AddRecord(Rooms(), "R3", {{"RoomTypeID", TVariant("T2")}});
  AddRecord(Offers(), "I1", {{"RoomID", TVariant("R1")}});
  AddRecord(Offers(), "I2", {{"RoomTypeID", TVariant("T1")}});
  // A record naming both offers the item, not the category.
  AddRecord(Offers(), "I3", {{"RoomTypeID", TVariant("T2")}, {"RoomID", TVariant("R1")}});
  // R1 is offered by I1 and R2 through its category T1. R3 is in T2, which only I3 names, and I3
  // counts as offering R1, so R3 is not offered.
  for (const auto& [room, offered] : {std::pair{"R1", true}, std::pair{"R2", true}, std::pair{"R3", false}}) {
    SCOPED_TRACE(room);
    Rooms().Locate(room);
    EXPECT_EQ(Rooms().WebExists()->Value(), offered);
  }
  for (const auto& [category, offered] : {std::pair{"T1", true}, std::pair{"T2", false}}) {
    SCOPED_TRACE(category);
    Categories().Locate(category);
    // T2 stays unoffered even though I3 names it.
    EXPECT_EQ(Categories().WebExists()->Value(), offered);
  }
}

TEST_F(TInternetItemsTableTest, AnOfferAddedLaterIsSeenByTheItems) {
  AddRecord(Rooms(), "R1");
  Rooms().Locate("R1");
  EXPECT_FALSE(Rooms().WebExists()->Value());
  // WebExists is read again after the offer is added, with no manual refresh, and must then be
  // true.
  AddRecord(Offers(), "I1", {{"RoomID", TVariant("R1")}});
  Rooms().Locate("R1");
  EXPECT_TRUE(Rooms().WebExists()->Value());
}

TEST_F(TInternetItemsTableTest, OfferForAStayIsTheFirstActualOneWithItsPriceList) {
  AddRecord(Rooms(), "R1");
  const TDateTime day = EncodeDate(2026, 7, 1);
  AddRecord(Offers(), "I1",
            {{"RoomID", TVariant("R1")}, {"ActualTo", TVariant::FromDateTime(day - 1)}, {"PriceNumber", TVariant(3)}});
  AddRecord(Offers(), "I2", {{"RoomID", TVariant("R1")}, {"PriceNumber", TVariant(2)}});
  AddRecord(Offers(), "I3", {{"RoomID", TVariant("R1")}});
  // The stay runs from day to day + 2. I1 ended the day before, so it is skipped. I2 is the first
  // offer still actual and gives price list 2, ahead of I3.
  const std::optional<TRoomBookingOffers::TOffer> offer = Offers().OfferFor(Rooms(), "R1", day, day + 2);
  ASSERT_TRUE(offer.has_value());
  EXPECT_EQ(offer->Record, "I2");
  EXPECT_EQ(offer->PriceNumber, 2);
  // R2 has no offer. Asking the categories table with an item ID also finds none, because the
  // lookup depends on the table given.
  EXPECT_FALSE(Offers().OfferFor(Rooms(), "R2", day, day + 2).has_value());
  EXPECT_FALSE(Offers().OfferFor(Categories(), "R1", day, day + 2).has_value());
}

// A price field keeps nothing in its own record: the offer's price is asked of the price values by
// "InternetItems.Price", the offer and the day, whatever the record's own "Price" text holds.
TEST_F(TInternetItemsTableTest, OwnPriceIsTheOffersPriceFieldValueOfTheDay) {
  // The fake records every price query and answers only the values set on it.
  test::TFakePriceValues prices;
  prices.Set("InternetItems.Price", "I1", 1500);
  AddRecord(Offers(), "I1");
  AddRecord(Offers(), "I2", {{"Price", TVariant("1500")}});
  const TDateTime day = EncodeDate(2026, 7, 1);
  Offers().Locate("I1");
  // The arguments are the stay's start, its end and the day priced. All three are passed through
  // unchanged, as the recorded call below checks.
  EXPECT_EQ(Offers().PriceForCurrent(day, day + 2, day + 1), TVariant(1500.0));
  ASSERT_EQ(prices.Calls.size(), 1U);
  EXPECT_EQ(prices.Calls[0].Field, "InternetItems.Price");
  EXPECT_EQ(prices.Calls[0].Record, "I1");
  EXPECT_EQ(prices.Calls[0].From, day);
  EXPECT_EQ(prices.Calls[0].To, day + 2);
  EXPECT_EQ(prices.Calls[0].On, day + 1);
  Offers().Locate("I2");
  // I2 has no value set in the fake, so the 1500 text in its own Price field is not used and the
  // result is Null.
  EXPECT_TRUE(Offers().PriceForCurrent(day, day + 2, day).IsNull());
}

// List 10 of an item or a category through its offer: the offer's own price of each day, else the list the
// offer names; an item without an offer of its own takes its category's.
TEST_F(TInternetItemsTableTest, ListTenIsTheOffersOwnPriceOfTheDayOrElseTheListItNames) {
  test::TFakePriceValues prices;
  AddRecord(Categories(), "T1");
  AddRecord(Rooms(), "R1", {{"RoomTypeID", TVariant("T1")}});
  AddRecord(Rooms(), "R2", {{"RoomTypeID", TVariant("T1")}});
  AddRecord(Offers(), "I1", {{"RoomTypeID", TVariant("T1")}, {"PriceNumber", TVariant(2)}});
  AddRecord(Offers(), "I2", {{"RoomID", TVariant("R2")}});
  prices.Set("RoomTypes.Price2", "T1", 2000);
  prices.Set("Rooms.Price", "R2", 900);
  const TDateTime day = EncodeDate(2026, 7, 1);
  const auto priceOf = [&](const TID& ARoom) {
    Rooms().Locate(ARoom);
    // Asks for the booking list of the located item, for the day after the stay's start.
    return Rooms().ActualPricePerDayForCurrentRoom(cBookingPriceNumber, day, day + 1, day + 1);
  };
  // R1 has no offer of its own and takes I1 through category T1. I1 names list 2, so the price
  // comes from "RoomTypes.Price2" of T1: 2000.
  EXPECT_EQ(priceOf("R1"), TVariant(2000.0));
  // R2's own offer I2 names no list, so its price comes from "Rooms.Price" of R2: 900.
  EXPECT_EQ(priceOf("R2"), TVariant(900.0));
  prices.Set("InternetItems.Price", "I1", 1500);
  prices.Set("InternetItems.Price", "I2", 1700);
  // Once the offers have prices of their own, those prices replace the lists: 1500 through the
  // category's offer and 1700 through R2's own offer.
  EXPECT_EQ(priceOf("R1"), TVariant(1500.0));
  EXPECT_EQ(priceOf("R2"), TVariant(1700.0));
  // The day priced reaches the price query unchanged.
  EXPECT_EQ(prices.Calls.back().On, day + 1);
}

}  // namespace
}  // namespace nuvra
