// The stay of an order: its period with the default times of the general values, the chain of bound parts
// (a cycle of links included), the names of its items (deleted ones too), its guests by gender, and the sums
// of its rows over the chain.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "OrdersTableAccount.h"
#include "cuDateTime.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unOrdersTable.h"
#include "unTableVarLookupField.h"

namespace nuvra {
namespace {

using test::AddRecord;
using test::TFieldValues;

// Checks how the orders table works out the stay of an order. The period comes from its dates, its
// own times, or the default times kept in general values 40 and 41. The chain of parts is linked
// through BindFromOrderID and BindToOrderID. The test also covers the names and zone of the
// order's items, its guests, and the row sums over the chain. The fixture adds two rooms, and only
// R1 has a type and a building. Each test adds orders with AddRecord, locates one and reads its
// calculated fields. TOrderChainTest adds the chain A, B, C, which later tests edit or cut.
TVariant Day(int ADay) { return TVariant::FromDateTime(EncodeDate(2026, 1, ADay)); }
// Builds a time with no date part, as TimeFrom and TimeTo take it; At(0, 0) is midnight, which the
// period test counts as a time that was given.
TVariant At(int AHour, int AMinute) { return TVariant::FromDateTime(EncodeTime(AHour, AMinute, 0, 0)); }
TVariant Money(std::string_view AText) { return TVariant::FromCurrency(StrToCurrency(AText)); }
// Formats to the minute, so periods can be compared as plain text.
std::string Moment(TDateTime AValue) { return FormatDateTime("dd.mm.yyyy hh:nn", AValue); }

class TOrdersStayTest : public ::testing::Test {
 protected:
  // R1 has both a type and a building while R2 has neither, so names, zones and the first-item
  // rule can tell the two apart.
  TOrdersStayTest() {
    AddRecord(*RoomTypesTable, "T1", {{"Name", TVariant("Люкс")}});
    AddRecord(*BuildingsTable, "B1", {{"Name", TVariant("Центр")}});
    AddRecord(*RoomsTable, "R1",
              {{"Name", TVariant("Номер 1")}, {"RoomTypeID", TVariant("T1")}, {"BuildingID", TVariant("B1")}});
    AddRecord(*RoomsTable, "R2", {{"Name", TVariant("Номер 2")}});
  }
  TOrdersTable& Orders() { return FAccount.Orders(); }
  // The period of AOrder as "start - finish".
  std::string PeriodOf(const TID& AOrder) {
    // Locate makes AOrder the current record, which CurrentPeriod reads.
    Orders().Locate(AOrder);
    const TDateTimePeriod period = Orders().CurrentPeriod();
    return Moment(period.Start) + " - " + Moment(period.Finish);
  }

  test::TOrdersTableAccount FAccount;
};

TEST_F(TOrdersStayTest, PeriodFromDatesTimesAndBoundParts) {
  // PREV and NEXT exist only so that the links of the bound parts case point at real orders.
  AddRecord(Orders(), "PREV", {{"RoomID", TVariant("R1")}});
  AddRecord(Orders(), "NEXT", {{"RoomID", TVariant("R1")}});
  const struct {
    std::string Name;
    TFieldValues Values;
    std::string Period;
  } cases[] = {
      {"default times",
       {{"RoomID", TVariant("R1")}, {"DateFrom", Day(1)}, {"DateTo", Day(3)}},
       "01.01.2026 12:00 - 03.01.2026 12:00"},
      {"own times",
       {{"RoomID", TVariant("R1")},
        {"DateFrom", Day(1)},
        {"DateTo", Day(3)},
        {"TimeFrom", At(9, 15)},
        {"TimeTo", At(18, 45)}},
       "01.01.2026 09:15 - 03.01.2026 18:45"},
      {"midnight is a time",
       {{"RoomID", TVariant("R1")}, {"DateFrom", Day(1)}, {"DateTo", Day(3)}, {"TimeTo", At(0, 0)}},
       "01.01.2026 12:00 - 03.01.2026 00:00"},
      {"without items",
       {{"DateFrom", Day(5)}, {"DateTo", Day(9)}, {"TimeFrom", At(9, 15)}},
       "05.01.2026 00:00 - 05.01.2026 00:00"},
      {"bound parts",
       {{"RoomID", TVariant("R2")},
        {"DateFrom", Day(3)},
        {"DateTo", Day(4)},
        {"BindFromOrderID", TVariant("PREV")},
        {"BindToOrderID", TVariant("NEXT")}},
       "03.01.2026 12:00 - 04.01.2026 12:00"},
  };
  // General value 40 sets the default start time and 41 the default finish time, as the next test
  // shows; the periods below are read after this, so they use these defaults.
  FAccount.SetGeneralValue("40", "14:00");
  FAccount.SetGeneralValue("41", "10:30");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    AddRecord(Orders(), c.Name, c.Values);
  }
  // With the general values set only the orders that take the default times change.
  const std::vector<std::string> withGeneralValues = {
      "01.01.2026 14:00 - 03.01.2026 10:30", "01.01.2026 09:15 - 03.01.2026 18:45",
      "01.01.2026 14:00 - 03.01.2026 00:00", "05.01.2026 00:00 - 05.01.2026 00:00",
      "03.01.2026 12:00 - 04.01.2026 12:00"};
  // Default times turn into 14:00 and 10:30. Own times and a given midnight keep theirs. The order
  // without items stays at its start date at 00:00. The bound part, linked on both ends, stays at
  // 12:00 on both.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Name);
    EXPECT_EQ(PeriodOf(cases[i].Name), withGeneralValues[i]);
  }
  // Clearing both values brings the defaults back to 12:00, which gives the periods listed in the
  // cases.
  FAccount.SetGeneralValue("40", "");
  FAccount.SetGeneralValue("41", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PeriodOf(c.Name), c.Period);
  }
}

TEST_F(TOrdersStayTest, DefaultTimesFollowTheGeneralValues) {
  const struct {
    std::string Start;
    std::string Finish;
    std::string StartTime;
    std::string FinishTime;
  } cases[] = {{"", "", "12:00", "12:00"},
               {"14:00", "11:00", "14:00", "11:00"},
               {"15:30", "11:00", "15:30", "11:00"},
               {"не время", "25:00", "12:00", "12:00"},
               {"01.02.2026", "", "12:00", "12:00"}};
  // Each value falls back to 12:00 on its own when it is empty, is not a time, is 25:00, or is a
  // date.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Start + "/" + c.Finish);
    FAccount.SetGeneralValue("40", c.Start);
    FAccount.SetGeneralValue("41", c.Finish);
    EXPECT_EQ(FormatDateTime("hh:nn", Orders().DefaultStartTime()), c.StartTime);
    EXPECT_EQ(FormatDateTime("hh:nn", Orders().DefaultFinishTime()), c.FinishTime);
  }
}

// O1 has no RoomID, so it is of kind 5 with 0 part days; O2 has a room and is of kind 0.
TEST_F(TOrdersStayTest, OrderWithoutItemsIsKind5) {
  AddRecord(Orders(), "O1", {{"DateFrom", Day(1)}});
  AddRecord(Orders(), "O2", {{"DateFrom", Day(1)}, {"RoomID", TVariant("R1")}});
  Orders().Locate("O1");
  EXPECT_EQ(Orders().CurrentOrderKind(), 5);
  EXPECT_EQ(Orders().PartDays()->Value(), 0);
  Orders().Locate("O2");
  EXPECT_EQ(Orders().CurrentOrderKind(), 0);
}

// A -> B -> C: 1 to 3 January in R1, 3 to 5 in R2, 5 to 6 in R1.
class TOrderChainTest : public TOrdersStayTest {
 protected:
  // Each link is set on both sides: A's BindToOrderID names B and B's BindFromOrderID names A, and
  // the same holds between B and C.
  TOrderChainTest() {
    AddRecord(Orders(), "A",
              {{"RoomID", TVariant("R1")}, {"DateFrom", Day(1)}, {"DateTo", Day(3)}, {"BindToOrderID", TVariant("B")}});
    AddRecord(Orders(), "B",
              {{"RoomID", TVariant("R2")},
               {"DateFrom", Day(3)},
               {"DateTo", Day(5)},
               {"BindFromOrderID", TVariant("A")},
               {"BindToOrderID", TVariant("C")}});
    AddRecord(
        Orders(), "C",
        {{"RoomID", TVariant("R1")}, {"DateFrom", Day(5)}, {"DateTo", Day(6)}, {"BindFromOrderID", TVariant("B")}});
  }
  // The result of one walk: the orders found, the period they span, their day count and their
  // distinct items.
  struct TChain {
    TIDs Orders;
    std::string Period;
    int Days = 0;
    TIDs Locations;
  };
  TChain ChainOf(const TID& AOrder, bool AIncludeCurrent) {
    Orders().Locate(AOrder);
    TChain chain;
    TDateTimePeriod period;
    // The Ex walk fills the period, the days and the items through its out arguments and returns
    // the orders; it must leave the current record where it was.
    chain.Orders = Orders().GetBindedOrdersForCurrentEx(period, chain.Days, chain.Locations, AIncludeCurrent);
    chain.Period = Moment(period.Start) + " - " + Moment(period.Finish);
    EXPECT_EQ(Orders().Cur(), AOrder) << "the current order stays";
    return chain;
  }
};

TEST_F(TOrderChainTest, BoundPartsWithTheirPeriodDaysAndItems) {
  const std::string whole = "01.01.2026 12:00 - 06.01.2026 12:00";
  const struct {
    TID From;
    bool IncludeCurrent;
    TIDs Orders;
    int Days;
    TIDs Locations;
    std::string Period;
  } cases[] = {{"B", true, {"B", "A", "C"}, 5, {"R2", "R1"}, whole},
               {"B", false, {"A", "C"}, 3, {"R1"}, whole},
               {"A", true, {"A", "B", "C"}, 5, {"R1", "R2"}, whole},
               {"C", false, {"B", "A"}, 4, {"R2", "R1"}, "01.01.2026 12:00 - 05.01.2026 12:00"}};
  // From B, including itself, the walk gives B, then A going back, then C going forward: 5 days
  // from 1 to 6 January. Items come in first-seen order without repeats. Without B, the days are
  // A's 2 plus C's 1, yet the period still spans 1 to 6. From C, without itself, the walk gives B
  // then A, 2 + 2 days, ending on 5 January.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.From + (c.IncludeCurrent ? " with" : " without"));
    const TChain chain = ChainOf(c.From, c.IncludeCurrent);
    EXPECT_EQ(chain.Orders, c.Orders);
    EXPECT_EQ(chain.Days, c.Days);
    EXPECT_EQ(chain.Locations, c.Locations);
    EXPECT_EQ(chain.Period, c.Period);
  }
  Orders().Locate("C");
  // These two calls return the same lists as the Ex walk does with and without the current order.
  EXPECT_EQ(Orders().GetCurrentAndBindedOrders(), (TIDs{"C", "B", "A"}));
  EXPECT_EQ(Orders().GetBindedOrdersForCurrent(), (TIDs{"B", "A"}));
  // Days counts the whole chain, 5, while PartDays counts only C's own stay from 5 to 6 January.
  EXPECT_EQ(Orders().Days()->Value(), 5);
  EXPECT_EQ(Orders().PartDays()->Value(), 1);
}

// Links that go round in a circle, or point at the order itself, end the walk; every order comes once.
TEST_F(TOrderChainTest, ACycleOfLinksIsWalkedOnce) {
  // A now points back to C and C forward to A, which closes the circle.
  Orders().Locate("A");
  Orders().Edit();
  Orders().BindFromOrderID()->SetValue("C");
  Orders().Post();
  Orders().Locate("C");
  Orders().Edit();
  Orders().BindToOrderID()->SetValue("A");
  Orders().Post();
  EXPECT_EQ(ChainOf("B", true).Orders, (TIDs{"B", "A", "C"}));
  // Going back from A gives C, then B, then A again, which ends the walk; going forward, A's next
  // part is B, already seen.
  EXPECT_EQ(ChainOf("A", false).Orders, (TIDs{"C", "B"}));
  AddRecord(Orders(), "SELF",
            {{"DateFrom", Day(1)}, {"BindFromOrderID", TVariant("SELF")}, {"BindToOrderID", TVariant("SELF")}});
  // SELF links to itself both ways, so the walk stops at once with that one order.
  const TChain self = ChainOf("SELF", true);
  EXPECT_EQ(self.Orders, TIDs{"SELF"});
  EXPECT_EQ(self.Days, 1);
}

// A chain that points at an order no longer there ends at the last order found.
TEST_F(TOrderChainTest, AMissingPartEndsTheWalk) {
  // B still names C as its next part, so the walk ends at B.
  Orders().DeleteRecords({"C"});
  EXPECT_EQ(ChainOf("A", true).Orders, (TIDs{"A", "B"}));
}

// The price and the paid amount of a split order grow on every part.
TEST_F(TOrderChainTest, IncreasesReachEveryPart) {
  // A raise through B reaches A and C by the links, and a raise through C reaches all three the
  // same way.
  Orders().IncreazePriceForOrderAndBindedOrders("B", StrToCurrency("100"));
  Orders().IncreazePriceReceivedForOrderAndBindedOrders("C", StrToCurrency("40.5"));
  // An unknown order changes nothing: every part still holds 40.5 in the checks below.
  Orders().IncreazePriceReceivedForOrderAndBindedOrders("MISSING", StrToCurrency("1"));
  for (const TID& part : {"A", "B", "C"}) {
    SCOPED_TRACE(part);
    Orders().Locate(part);
    EXPECT_EQ(Orders().Price()->AsVariant(), Money("100"));
    EXPECT_EQ(Orders().PriceReceived()->AsVariant(), Money("40.5"));
  }
}

TEST_F(TOrdersStayTest, LocationNamesWithCategoriesAndZones) {
  const struct {
    TIDs Locations;
    bool Filials;
    bool RoomTypes;
    std::string Names;
  } cases[] = {{{}, true, true, ""},
               {{"R1", "R2"}, false, false, "Номер 1, Номер 2"},
               {{"R1", "R2"}, true, false, "Номер 1 Центр, Номер 2"},
               {{"R1"}, true, true, "Номер 1 Люкс Центр"},
               {{"R9", "R1"}, false, true, "(запись не найдена), Номер 1 Люкс"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Names);
    // Names are joined by a comma and a space. With Filials the building follows the room, and
    // with RoomTypes the type comes between them. A room with neither keeps its bare name, and an
    // unknown ID gives the not-found text in its place.
    EXPECT_EQ(Orders().CalcLocationNames(c.Locations, c.Filials, c.RoomTypes), c.Names);
  }
}

// An order whose item was deleted reads again from the files and names the missing item.
TEST_F(TOrdersStayTest, OrderOfADeletedItemStillLoads) {
  // RoomID holds a comma-separated list of items, here with R2 first.
  AddRecord(Orders(), "O1", {{"RoomID", TVariant("R2,R1")}, {"DateFrom", Day(1)}, {"DateTo", Day(2)}});
  RoomsTable->DeleteRecords({"R2"});
  // Reload(true) reads the data again from the files after R2 is gone, so the order has to load
  // with an item that no longer exists.
  FAccount.DataBase().Reload(true);
  ASSERT_TRUE(Orders().Locate("O1"));
  EXPECT_EQ(Orders().LocationNames()->Value(), "(запись не найдена), Номер 1");
  // The zone goes by the first item, the deleted R2, so it is empty.
  EXPECT_EQ(Orders().FilialByItem()->ID()->Value(), "");
}

TEST_F(TOrdersStayTest, ZoneByItemIsTheZoneOfTheFirstItem) {
  // Both orders hold the same rooms and differ only in their order.
  AddRecord(Orders(), "O1", {{"RoomID", TVariant("R1,R2")}});
  AddRecord(Orders(), "O2", {{"RoomID", TVariant("R2,R1")}});
  Orders().Locate("O1");
  EXPECT_EQ(Orders().FilialByItem()->ID()->Value(), "B1");
  EXPECT_EQ(Orders().FilialByItem()->Name()->Value(), "Центр");
  Orders().Locate("O2");
  // R2 has no building, so O2's zone is empty even though R1 has one.
  EXPECT_EQ(Orders().FilialByItem()->ID()->Value(), "");
}

// The guests' names and count, and those of the private persons among them (a company is none).
TEST_F(TOrdersStayTest, GuestNamesAndCounts) {
  AddRecord(*ClientsTable, "C1", {{"Name", TVariant("Иванов Иван")}});
  AddRecord(*ClientsTable, "C2", {{"Name", TVariant("ООО Ромашка")}, {"IsCompany", TVariant(true)}});
  AddRecord(Orders(), "O1", {{"Clients", TVariant("C1,C2")}});
  Orders().Locate("O1");
  EXPECT_EQ(Orders().ClientNames()->Value(), "Иванов Иван, ООО Ромашка");
  EXPECT_EQ(Orders().ClientCount()->Value(), 2);
  // The Ph fields leave out the client marked IsCompany, so they hold one name and a count of 1.
  EXPECT_EQ(Orders().FindField("PhClientNames")->AsVariant(), TVariant("Иванов Иван"));
  EXPECT_EQ(Orders().FindField("PhClientCount")->AsVariant(), TVariant(1));
  ClientsTable->Locate("C1");
  ClientsTable->Edit();
  ClientsTable->FindField("Name")->SetAsVariant(TVariant("Петров Петр"));
  ClientsTable->Post();
  // The order is located again so the calculated names are read after the client's change.
  Orders().Locate("O1");
  EXPECT_EQ(Orders().ClientNames()->Value(), "Петров Петр, ООО Ромашка") << "names follow the clients";
}

TEST_F(TOrdersStayTest, GuestsByGender) {
  AddRecord(*ClientsTable, "C1", {{"Gender", TVariant(1)}});
  AddRecord(*ClientsTable, "C2", {{"Gender", TVariant(2)}});
  AddRecord(*ClientsTable, "C3", {{"Gender", TVariant(2)}});
  // C4 has no gender and C9 in the last case does not exist; both count as unknown.
  AddRecord(*ClientsTable, "C4");
  const struct {
    std::string Clients;
    int Male, Female, Unknown;
  } cases[] = {{"", 0, 0, 0}, {"C1,C2,C3", 1, 2, 0}, {"C4,C9,C1", 1, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Clients);
    // For the empty list the order ID is just O.
    AddRecord(Orders(), "O" + c.Clients, {{"Clients", TVariant(c.Clients)}});
    Orders().Locate("O" + c.Clients);
    // Starting at -1 shows that the call writes every output, zeros included.
    int male = -1, female = -1, unknown = -1;
    Orders().CurrentOrderGender(male, female, unknown);
    EXPECT_EQ(male, c.Male);
    EXPECT_EQ(female, c.Female);
    EXPECT_EQ(unknown, c.Unknown);
  }
}

// Two parts, A (1 to 3 January) and B (3 to 6 January), with the rows of both; the sums follow the rows.
TEST_F(TOrderChainTest, RowSumsOverTheChain) {
  // The row's own values after the common ones, so that they win.
  const auto row = [](const TID& AOrder, int AKind, std::string_view APrice, const TFieldValues& AOwn = {}) {
    TFieldValues values = {
        {"OrderID", TVariant(AOrder)}, {"Kind", TVariant(AKind)}, {"Price", Money(APrice)}, {"Count", TVariant(1.0)}};
    // L1's Count of 3.0 thus replaces the common 1.0.
    values.insert(values.end(), AOwn.begin(), AOwn.end());
    return values;
  };
  // C is deleted and B is stretched to 6 January with no next link, leaving the two parts A and B;
  // the order price of 2000 is set on B.
  Orders().DeleteRecords({"C"});
  Orders().Locate("B");
  Orders().Edit();
  Orders().BindToOrderID()->Clear();
  Orders().DateTo()->SetValue(EncodeDate(2026, 1, 6));
  Orders().Price()->SetValue(StrToCurrency("2000"));
  Orders().Post();
  Orders().Locate("B");
  // With no rows the living sum is null, not zero.
  EXPECT_TRUE(Orders().PriceLiving()->IsNull()) << "no rows yet";
  // Kind 0 rows make up the living sum. L1 gives 10.5 × 3 = 31.5, less 10% = 28.35, and L2 gives
  // 100 × 2 days = 200. That makes 228.35 after the discount and 231.5 before it.
  AddRecord(*OrderLivingTable, "L1", row("A", 0, "10.5", {{"Count", TVariant(3.0)}, {"Discount", TVariant(10)}}));
  AddRecord(*OrderLivingTable, "L2", row("B", 0, "100", {{"Days", TVariant(2.0)}}));
  AddRecord(*OrderLivingTable, "L3", row("A", 1, "-50"));
  AddRecord(*OrderLivingTable, "L4", row("A", 2, "1000"));
  AddRecord(*OrderLivingTable, "L5", row("B", 3, "-400"));
  // L6 is of kind 0 but carries a Name; the expected sums leave it out of living and count its 500
  // under PriceCustoms.
  AddRecord(*OrderLivingTable, "L6", row("A", 0, "500", {{"Name", TVariant("Трансфер")}}));
  AddRecord(*OrderLivingTable, "L7", row("B", 22, "70"));
  // The sums take in the rows of both A and B while B is current.
  Orders().Locate("B");
  const struct {
    TNuvraCurrencyField* Field;
    std::optional<std::string_view> Value;
  } cases[] = {{Orders().PriceLiving(), "228.35"},          {Orders().PricePreLiving(), "231.5"},
               {Orders().PriceDiscount(), "-50"},           {Orders().PriceSubDiscount(), "1950"},
               {Orders().PriceDeposit(), "1000"},           {Orders().PriceDepositWithBack(), "600"},
               {Orders().PriceWithoutDeposit(), "1000"},    {Orders().PriceCustoms(), "500"},
               {Orders().PricePromoSalary(), std::nullopt}, {Orders().PriceLivingPerDay(), "45.67"},
               {Orders().PricePreLivingPerDay(), "46.3"}};
  // The discount of -50 comes from L3, and 2000 − 50 = 1950. The deposit of 1000 comes from L4,
  // and with L5's -400 it gives 600. Without the deposit, 2000 − 1000 = 1000. Per day, 228.35 / 5
  // = 45.67 and 231.5 / 5 = 46.3. The kind 22 row L7 stays null here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Field->FieldName());
    EXPECT_EQ(c.Field->AsVariant(), c.Value ? Money(*c.Value) : TVariant::Null());
  }
  // The chain has 5 days: A's 2 plus B's 3.
  EXPECT_EQ(Orders().Days()->Value(), 5);
  Orders().Edit();
  Orders().PromoSalaryOnSale()->SetValue(true);
  Orders().Post();
  // Once PromoSalaryOnSale is set, L7's 70 is counted.
  EXPECT_EQ(Orders().PricePromoSalary()->AsVariant(), Money("70"));
}

// Without rows the sums are empty, and the derived fields count an empty sum as nothing.
TEST_F(TOrdersStayTest, RowSumsOfAnOrderWithoutRows) {
  // O1 has a price and three days but no rows and no items.
  AddRecord(Orders(), "O1", {{"Price", Money("300")}, {"DateFrom", Day(1)}, {"DateTo", Day(4)}});
  Orders().Locate("O1");
  EXPECT_TRUE(Orders().PriceLiving()->IsNull());
  EXPECT_TRUE(Orders().PriceLivingPerDay()->IsNull());
  // An empty sum counts as nothing, so the sub-discount and without-deposit sums both fall back to
  // the order price of 300 while the per-day sum stays null.
  EXPECT_EQ(Orders().PriceSubDiscount()->AsVariant(), Money("300"));
  EXPECT_EQ(Orders().PriceWithoutDeposit()->AsVariant(), Money("300"));
  EXPECT_EQ(Orders().JobCount()->Value(), 0);
  EXPECT_EQ(Orders().JobNames()->Value(), "");
}

}  // namespace
}  // namespace nuvra
