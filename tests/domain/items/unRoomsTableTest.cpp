// The items table: its stored fields, the items of a category for a period and zones, the item lookups, the
// leaves of the items tree, the today-prices recalculated when categories change, "WebExists", the event of
// changed marks, and what partners and users without the price and barcode rights may do.
#include "unRoomsTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordedTriggers.h"
#include "RoomsAccount.h"
#include "cuDateTime.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraIDField.h"
#include "unPriceRules.h"
#include "unRoomTypesTable.h"
#include "unTableVarLookupField.h"
#include "unUserSession.h"

namespace nuvra {
namespace {

using test::AddRecord;

class TRoomsTableTest : public ::testing::Test {
 protected:
  TRoomsTable& Rooms() { return dynamic_cast<TRoomsTable&>(*RoomsTable); }
  // Starts from an empty list, because GetActualRoomsByRoomType appends to its out-parameter
  // rather than replacing it, as the "X" case below shows.
  TIDs ActualRooms(const TID& ARoomType, const TIDs& AFilials, TDateTime AFrom, TDateTime ATo) {
    TIDs rooms;
    Rooms().GetActualRoomsByRoomType(ARoomType, AFilials, AFrom, ATo, rooms);
    return rooms;
  }

  test::TRoomsAccount FAccount;
};

TEST_F(TRoomsTableTest, DeclaresEveryStoredFieldInOrder) {
  std::vector<std::string> stored;
  for (int i = 0; i < Rooms().DataFieldCount(); ++i)
    if (!Rooms().DataFields(i)->HasOption(TNuvraFieldOption::foNoStore))
      stored.push_back(Rooms().DataFields(i)->FieldName());
  const std::vector<std::string> expected = {"ID",
                                             "ActualFrom",
                                             "ActualTo",
                                             "Name",
                                             "MR",
                                             "PMRN",
                                             "Image",
                                             "Image24Index",
                                             "OwnerItemID",
                                             "RoomTypeID",
                                             "BuildingID",
                                             "PrePrice",
                                             "Address",
                                             "Floor",
                                             "RoomCount",
                                             "Square",
                                             "Places",
                                             "GenderMode",
                                             "PricePerHour",
                                             "PricePerHour2",
                                             "PricePerHour3",
                                             "PricePerHour4",
                                             "PricePerHour5",
                                             "Price",
                                             "Price2",
                                             "Price3",
                                             "PricePerDay4",
                                             "PricePerDay5",
                                             "PricePerMonth",
                                             "PricePerMonth2",
                                             "PricePerMonth3",
                                             "PricePerMonth4",
                                             "PricePerMonth5",
                                             "CleaningZoneID",
                                             "Barcode",
                                             "PositionLeft",
                                             "PositionTop",
                                             "PositionWidth",
                                             "PositionHeight",
                                             "PartnerID",
                                             "PartnerSalary",
                                             "PartnerOrderSalaryPercent",
                                             "PartnerOrderSalary",
                                             "AlwaysFree",
                                             "UseCount"};
  // Only the leading part is compared exactly, so more stored fields may sit after UseCount; the
  // last stored field must still be Notes.
  ASSERT_GE(stored.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(stored.begin(), stored.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(stored.back(), "Notes");
  EXPECT_EQ(Rooms().TableUserAccessItemName(), "Rooms");
}

TEST_F(TRoomsTableTest, ItemsSortByCategoryNameSortWeightAndName) {
  AddRecord(*RoomTypesTable, "T1", {{"Name", TVariant("Люкс")}});
  AddRecord(*RoomTypesTable, "T2", {{"Name", TVariant("Апартаменты")}});
  AddRecord(Rooms(), "R1", {{"Name", TVariant("Альфа")}, {"RoomTypeID", TVariant("T1")}, {"SortWeight", TVariant(2)}});
  AddRecord(Rooms(), "R2", {{"Name", TVariant("Бета")}, {"RoomTypeID", TVariant("T1")}, {"SortWeight", TVariant(1)}});
  AddRecord(Rooms(), "R3", {{"Name", TVariant("Гамма")}, {"RoomTypeID", TVariant("T1")}, {"SortWeight", TVariant(1)}});
  AddRecord(Rooms(), "R4", {{"Name", TVariant("Дельта")}, {"RoomTypeID", TVariant("T2")}});
  // The sort is by category name first, which puts R4 (category Апартаменты) ahead of the Люкс
  // items. Then it goes by SortWeight ascending, so R2 and R3 (weight 1) come before R1 (weight
  // 2). Last comes the name, which puts Бета before Гамма.
  EXPECT_EQ(Rooms().SortIDs({"R1", "R2", "R3", "R4"}), (TIDs{"R4", "R2", "R3", "R1"}));
}

TEST_F(TRoomsTableTest, NewItemsHaveOnePlaceAndMixedGender) {
  AddRecord(Rooms(), "R1");
  Rooms().Locate("R1");
  // A freshly added item reads 1 place and gender mode 0 without either value being set.
  EXPECT_EQ(Rooms().Places()->AsVariant(), TVariant(1));
  EXPECT_EQ(Rooms().GenderMode()->AsVariant(), TVariant(0));
}

// R1 and R2 of category T1 in zones B1 and B2; R3 of T1 without zone, ending before March; R4 of T1 without zone.
TEST_F(TRoomsTableTest, ActualRoomsOfACategoryByPeriodAndZones) {
  AddRecord(Rooms(), "R1", {{"RoomTypeID", TVariant("T1")}, {"BuildingID", TVariant("B1")}});
  AddRecord(Rooms(), "R2", {{"RoomTypeID", TVariant("T1")}, {"BuildingID", TVariant("B2")}});
  AddRecord(Rooms(), "R3",
            {{"RoomTypeID", TVariant("T1")}, {"ActualTo", TVariant::FromDateTime(EncodeDate(2026, 2, 1))}});
  AddRecord(Rooms(), "R4", {{"RoomTypeID", TVariant("T1")}});
  AddRecord(Rooms(), "R5", {{"RoomTypeID", TVariant("T2")}, {"BuildingID", TVariant("B1")}});
  const TDateTime march1 = EncodeDate(2026, 3, 1);
  const TDateTime march5 = EncodeDate(2026, 3, 5);
  const struct {
    TIDs Filials;
    TIDs Expected;
  } cases[] = {{{}, {"R1", "R2", "R4"}}, {{"B1"}, {"R1"}}, {{"B2", "B1"}, {"R1", "R2"}}, {{"B9"}, {}}};
  for (const auto& c : cases) EXPECT_EQ(ActualRooms("T1", c.Filials, march1, march5), c.Expected);
  // A period starting 20 January includes R3, whose ActualTo of 1 February falls inside it.
  EXPECT_EQ(ActualRooms("T1", {}, EncodeDate(2026, 1, 20), march5), (TIDs{"R1", "R2", "R3", "R4"}));
  TIDs appended = {"X"};
  // The found items are appended after the existing "X".
  Rooms().GetActualRoomsByRoomType("T2", {}, march1, march5, appended);
  EXPECT_EQ(appended, (TIDs{"X", "R5"}));
}

// Inside one update a moved item is found in its new category at once.
TEST_F(TRoomsTableTest, ActualRoomsFollowAnItemMovedInsideAnUpdate) {
  AddRecord(Rooms(), "R1", {{"RoomTypeID", TVariant("T1")}});
  AddRecord(Rooms(), "R2", {{"RoomTypeID", TVariant("T1")}});
  const TDateTime march1 = EncodeDate(2026, 3, 1);
  EXPECT_EQ(ActualRooms("T1", {}, march1, march1), (TIDs{"R1", "R2"}));
  // The guard lasts to the end of the test, so the lookups below run while the update is still
  // open.
  const TNuvraTableUpdateGuard update(Rooms(), false);
  Rooms().Locate("R1");
  Rooms().Edit();
  Rooms().RoomType()->ID()->SetValue("T2");
  Rooms().Post();
  // Right after Post, R1 is gone from T1 and listed under T2, without waiting for the update to
  // end.
  EXPECT_EQ(ActualRooms("T1", {}, march1, march1), (TIDs{"R2"}));
  EXPECT_EQ(ActualRooms("T2", {}, march1, march1), (TIDs{"R1"}));
}

TEST_F(TRoomsTableTest, ItemLookupsAreEmptyForUnknownItems) {
  AddRecord(Rooms(), "R1",
            {{"RoomTypeID", TVariant("T1")}, {"BuildingID", TVariant("B1")}, {"UseCount", TVariant(true)}});
  EXPECT_EQ(Rooms().GetItemFilial("R1"), "B1");
  EXPECT_EQ(Rooms().GetItemItemType("R1"), "T1");
  EXPECT_TRUE(Rooms().GetItemUseCount("R1"));
  // Unknown items give an empty string or false instead of throwing.
  EXPECT_EQ(Rooms().GetItemFilial("R9"), "");
  EXPECT_EQ(Rooms().GetItemItemType("R9"), "");
  EXPECT_FALSE(Rooms().GetItemUseCount("R9"));
}

// A flat F1 with rooms F1a (two beds) and F1b in zone B1; a house H1 in zone B2 whose only room ended.
TEST_F(TRoomsTableTest, ItemCountIsTheLeafCountOfTheTree) {
  AddRecord(Rooms(), "F1", {{"BuildingID", TVariant("B1")}});
  AddRecord(Rooms(), "F1a", {{"OwnerItemID", TVariant("F1")}, {"BuildingID", TVariant("B1")}});
  AddRecord(Rooms(), "F1b", {{"OwnerItemID", TVariant("F1")}, {"BuildingID", TVariant("B1")}});
  AddRecord(Rooms(), "bed1", {{"OwnerItemID", TVariant("F1a")}, {"BuildingID", TVariant("B1")}});
  AddRecord(Rooms(), "bed2", {{"OwnerItemID", TVariant("F1a")}, {"BuildingID", TVariant("B1")}});
  AddRecord(Rooms(), "H1", {{"BuildingID", TVariant("B2")}});
  AddRecord(Rooms(), "H1a",
            {{"OwnerItemID", TVariant("H1")},
             {"BuildingID", TVariant("B2")},
             {"ActualTo", TVariant::FromDateTime(EncodeDate(2026, 1, 1))}});
  const TDateTime march = EncodeDate(2026, 3, 1);
  // B1's leaves are F1b, bed1 and bed2; F1 and F1a have children and do not count. In B2, H1a
  // ended in January, so H1 itself is the only leaf, giving 1.
  EXPECT_EQ(Rooms().CalcItemCount(march, "B1"), 3);
  EXPECT_EQ(Rooms().CalcItemCount(march, "B2"), 1);
  // Across all zones the count is 3 + 1 = 4. With date 0 it is also 4, whether H1a is taken as the
  // leaf in place of H1 or not.
  EXPECT_EQ(Rooms().CalcItemCount(march, ""), 4);
  EXPECT_EQ(Rooms().CalcItemCount(0, ""), 4);
  EXPECT_EQ(Rooms().CalcItemCount(march, "B9"), 0);
}

TEST_F(TRoomsTableTest, TodayPricesAreRecalculatedWhenCategoriesChange) {
  test::TFakePriceValues prices;
  AddRecord(*RoomTypesTable, "T1");
  AddRecord(Rooms(), "R1", {{"RoomTypeID", TVariant("T1")}});
  prices.Set("RoomTypes.Price", "T1", 1000);
  Rooms().Locate("R1");
  // The today-price comes from the category's list 1, 1000, stored as currency.
  EXPECT_EQ(Rooms().PricePerDayToday(1)->AsVariant(), TVariant::FromCurrency(TCurrency::FromInt(1000)));
  prices.Set("RoomTypes.Price", "T1", 1200);
  // Changing the fake value alone does not change the field: the today-price keeps its last
  // calculated value.
  EXPECT_EQ(Rooms().PricePerDayToday(1)->AsVariant(), TVariant::FromCurrency(TCurrency::FromInt(1000)));
  {
    // The braces scope the update guard. Even a change of Description on the category, posted
    // inside it, is enough to have the today-prices recalculated by the time the block ends.
    const TNuvraTableUpdateGuard update(*RoomTypesTable, false);
    RoomTypesTable->Locate("T1");
    RoomTypesTable->Edit();
    RoomTypesTable->FindField("Description")->SetAsVariant(TVariant("Двухместный"));
    RoomTypesTable->Post();
  }
  Rooms().Locate("R1");
  EXPECT_EQ(Rooms().PricePerDayToday(1)->AsVariant(), TVariant::FromCurrency(TCurrency::FromInt(1200)));
  const TDateTime today = Date();
  const auto& call = prices.Calls.back();
  // The recalculation prices the one night starting today and asks for today.
  EXPECT_EQ(call.From, today);
  EXPECT_EQ(call.To, today + 1);
  EXPECT_EQ(call.On, today);
}

// The price table itself: a category rule since 2000 and one from tomorrow; an item with a rule of its own.
TEST_F(TRoomsTableTest, TodayPricesComeFromThePriceTable) {
  // Builds one price-table record holding a single packed value, effective from AFrom, for a
  // table-and-field name and record ID.
  const auto addRule = [](const char* AField, const TID& ARecord, TDateTime AFrom, std::int64_t AValue) {
    TPricesTableDateItem rule;
    rule.Value = TCurrency::FromInt(AValue);
    // The record ID joins record, field and date, so two rules for the same field on different
    // dates do not collide.
    AddRecord(*PricesTable, ARecord + AField + std::to_string(AFrom),
              {{"TableAndFieldName", TVariant(AField)},
               {"RefID", TVariant(ARecord)},
               {"ValueActualFrom", TVariant::FromDateTime(AFrom)},
               {"PeriodValues", TVariant(rule.GetAsPackedString())}});
  };
  AddRecord(*RoomTypesTable, "T1");
  AddRecord(Rooms(), "R1", {{"RoomTypeID", TVariant("T1")}});
  AddRecord(Rooms(), "R2", {{"RoomTypeID", TVariant("T1")}});
  addRule("RoomTypes.Price2", "T1", EncodeDate(2000, 1, 1), 1000);
  // The category rule starting tomorrow is not yet in force, so R1 gets 1000, not 1500.
  addRule("RoomTypes.Price2", "T1", Date() + 1, 1500);
  // R2's own rule of 800 wins over its category's 1000.
  addRule("Rooms.Price2", "R2", EncodeDate(2000, 1, 1), 800);
  for (const auto& [room, price] : {std::pair{"R1", 1000}, std::pair{"R2", 800}}) {
    SCOPED_TRACE(room);
    Rooms().Locate(room);
    EXPECT_EQ(Rooms().PricePerDayToday(2)->AsVariant(), TVariant::FromCurrency(TCurrency::FromInt(price)));
    // List 1 has no rules at all, so its today-price is Null instead of borrowing from list 2.
    EXPECT_TRUE(Rooms().PricePerDayToday(1)->IsNull());
  }
}

// The orders' zone by item (the zone of the first item) follows a change of the items.
TEST_F(TRoomsTableTest, ChangedItemsChangeTheOrdersZoneByItem) {
  const TNuvraTableReference orders(*OrdersTable);
  AddRecord(*BuildingsTable, "B1");
  AddRecord(*BuildingsTable, "B2");
  AddRecord(Rooms(), "R1", {{"BuildingID", TVariant("B1")}});
  AddRecord(*OrdersTable, "O1", {{"RoomID", TVariant("R1")}});
  // The field pointer is taken once and read again after re-locating the order, so it must stay
  // valid across the items' change.
  TNuvraField* zone = OrdersTable->FindField("FilialByItemID");
  OrdersTable->Locate("O1");
  EXPECT_EQ(zone->AsVariant(), TVariant("B1"));
  Rooms().Locate("R1");
  Rooms().Edit();
  Rooms().Filial()->ID()->SetValue("B2");
  // Posting the item's new zone must be reflected in the order's zone once the order is located
  // again.
  Rooms().Post();
  OrdersTable->Locate("O1");
  EXPECT_EQ(zone->AsVariant(), TVariant("B2"));
}

TEST_F(TRoomsTableTest, WebExistsWhenTheItemOrItsCategoryIsOffered) {
  test::TFakeBookingOffers offers;
  AddRecord(*RoomTypesTable, "T1");
  AddRecord(*RoomTypesTable, "T2");
  AddRecord(Rooms(), "R1", {{"RoomTypeID", TVariant("T2")}});
  AddRecord(Rooms(), "R2", {{"RoomTypeID", TVariant("T1")}});
  AddRecord(Rooms(), "R3", {{"RoomTypeID", TVariant("T2")}});
  AddRecord(Rooms(), "R4");
  offers.Offer(Rooms(), "R1", TVariant::Null(), 1);
  offers.Offer(*RoomTypesTable, "T1", TVariant::Null(), 1);
  // R1 is offered itself, and R2 through its category T1. R3's category T2 is not offered, and R4
  // has no category, so both read false.
  for (const auto& [room, offered] :
       {std::pair{"R1", true}, std::pair{"R2", true}, std::pair{"R3", false}, std::pair{"R4", false}}) {
    SCOPED_TRACE(room);
    Rooms().Locate(room);
    EXPECT_EQ(Rooms().WebExists()->Value(), offered);
  }
  auto& categories = dynamic_cast<TRoomTypesTable&>(*RoomTypesTable);
  categories.Locate("T1");
  EXPECT_TRUE(categories.WebExists()->Value());
  categories.Locate("T2");
  // T2 reads false even though its item R1 is offered; for a category only its own offer counts.
  EXPECT_FALSE(categories.WebExists()->Value());
}

TEST_F(TRoomsTableTest, ChangedMarksOfAnItemRaiseEvent605) {
  AddRecord(Rooms(), "R1");
  test::TRecordedTriggers triggers;
  const TNuvraTableUpdateGuard update(Rooms(), false);
  Rooms().Locate("R1");
  Rooms().Edit();
  // An Edit and Post with no change must raise nothing; the single expected event comes only from
  // the changed marks.
  Rooms().Post();
  Rooms().Edit();
  Rooms().Marks()->SetValues({"M1"});
  Rooms().Post();
  ASSERT_EQ(triggers.Events(), (std::vector<int>{605}));
  // Each recorded call holds the table that raised it and the ID of the record concerned.
  EXPECT_EQ(triggers.Calls[0].Source, &Rooms());
  EXPECT_EQ(triggers.Calls[0].SourceID, "R1");
}

// The session of a user with the given employee or partner and rights.
class TRoomsAccessTest : public TRoomsTableTest {
 protected:
  void LogIn(const TID& AEmployee, const TID& APartner, const std::string& AWriteItems) {
    // The write rights are "Rooms" followed by AWriteItems on a new line, so an empty AWriteItems
    // leaves only "Rooms".
    TUserRecord user{"U1", AEmployee, APartner, false, "Rooms", "Rooms\r\n" + AWriteItems, "", TIDs{}};
    FSession.InitByUserRecord(&user, 1, false, false);
    // UserDefined is called after every login so that the table reflects the new session, as the
    // per-case read-only expectations require.
    Rooms().UserDefined();
  }
  bool Readable(const TID& ARoom) {
    Rooms().Locate(ARoom);
    // With false the check returns a flag instead of throwing.
    return Rooms().CurrentCheckReadAccess(false);
  }

  TUserSession FSession;
};

TEST_F(TRoomsAccessTest, APartnerReadsOnlyItsOwnItems) {
  AddRecord(Rooms(), "R1", {{"PartnerID", TVariant("P1")}});
  AddRecord(Rooms(), "R2", {{"PartnerID", TVariant("P2")}});
  AddRecord(Rooms(), "R3");
  const struct {
    TID Employee;
    TID Partner;
    bool R1, R2, R3;
  } cases[] = {{"", "P1", true, false, false}, {"E1", "", true, true, true}, {"E1", "P2", true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Employee + "/" + c.Partner);
    LogIn(c.Employee, c.Partner, "");
    EXPECT_EQ(Readable("R1"), c.R1);
    EXPECT_EQ(Readable("R2"), c.R2);
    EXPECT_EQ(Readable("R3"), c.R3);
  }
  LogIn("", "P1", "");
  Rooms().Locate("R2");
  // With true, a denied read throws Exception instead of returning false.
  EXPECT_THROW(Rooms().CurrentCheckReadAccess(true), Exception);
}

TEST_F(TRoomsAccessTest, PricesAndBarcodeAreReadOnlyWithoutTheirRights) {
  const struct {
    std::string Rights;
    bool PricesReadOnly;
    bool BarcodeReadOnly;
  } cases[] = {{"", true, true},
               {"Items.Prices", false, true},
               {"Items.Barcode", true, false},
               {"Items.Prices\r\nItems.Barcode", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rights);
    LogIn("E1", "", c.Rights);
    for (TNuvraPricesField* field : Rooms().PriceFields().All()) EXPECT_EQ(field->ReadOnly(), c.PricesReadOnly);
    EXPECT_EQ(Rooms().Barcode()->ReadOnly(), c.BarcodeReadOnly);
    // Fields not bound to either right, such as Address, stay writable in every case.
    EXPECT_FALSE(Rooms().FindField("Address")->ReadOnly());
  }
}

}  // namespace
}  // namespace nuvra
