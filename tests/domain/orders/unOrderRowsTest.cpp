// The order rows: the living rows' amounts before and after discount (two roundings halves to even), the
// jobs' discount, sum and price after discount (discount rounded to cents halves away from zero), the
// orders' sums over their rows (empty only when every value is empty), found through the index by order,
// and the deletion of an order's rows.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "OrdersAccount.h"
#include "RoomsAccount.h"
#include "unCustomJobsTable.h"
#include "unNuvraFieldKindsRef.h"
#include "unOrderLivingTable.h"
#include "unOrderPromoCodesTable.h"
#include "unOrderServicesTable.h"
#include "unOrdersTable.h"

namespace nuvra {
namespace {

using test::AddRecord;
using test::Amount;
using test::Money;
using test::TFieldValues;

// The global tables are cast to their concrete types. A reference dynamic_cast throws
// std::bad_cast if the table is of another type.
TOrderLivingTable& Living() { return dynamic_cast<TOrderLivingTable&>(*OrderLivingTable); }
TOrderServicesTable& Services() { return dynamic_cast<TOrderServicesTable&>(*OrderServicesTable); }

// The value of a field of a row, read through the table as any reader does.
TVariant ValueOf(TNuvraTable& ATable, const TID& ARow, std::string_view AField) {
  // A failed Locate is recorded, but the test goes on and reads whatever row is current.
  EXPECT_TRUE(ATable.Locate(ARow));
  // The cursor is left on ARow. Later calls such as CurrentDisplayName rely on this.
  return ATable.FindField(AField)->AsVariant();
}

class OrderRowsTest : public ::testing::Test {
 protected:
  // Each test gets a fresh account, so rows added by one test are gone in the next.
  test::TOrdersAccount FAccount;
};

// --- living rows ---

TEST_F(OrderRowsTest, LivingPreSummRoundsPriceTimesCountThenTimesDaysHalvesToEven) {
  // PreSumm is price × count rounded to 1/10000 with halves to even, then times Days rounded
  // again. Empty Days counts as 1. A zero or missing price or count gives Null.
  const struct {
    const char* Name;
    TFieldValues Values;
    TVariant PreSumm;
  } cases[] = {
      {"10.5 x 3, days empty", {{"Price", Money("10.5")}, {"Count", TVariant(3.0)}}, Money("31.5")},
      {"days count", {{"Price", Money("10.5")}, {"Count", TVariant(3.0)}, {"Days", TVariant(2.0)}}, Money("63")},
      // 0.0001 x 2.5 = 2.5 units -> 2, 0.0003 x 2.5 = 7.5 -> 8
      {"first rounding, tie down", {{"Price", Money("0.0001")}, {"Count", TVariant(2.5)}}, Money("0.0002")},
      {"first rounding, tie up", {{"Price", Money("0.0003")}, {"Count", TVariant(2.5)}}, Money("0.0008")},
      // 3 units x 0.5 = 1.5 -> 2, 5 units x 0.5 = 2.5 -> 2
      {"second rounding, tie up",
       {{"Price", Money("0.0003")}, {"Count", TVariant(1.0)}, {"Days", TVariant(0.5)}},
       Money("0.0002")},
      {"second rounding, tie down",
       {{"Price", Money("0.0005")}, {"Count", TVariant(1.0)}, {"Days", TVariant(0.5)}},
       Money("0.0002")},
      // 2.5 -> 2, then x 1.5 = 3; one rounding of 3.75 would give 4
      {"both roundings",
       {{"Price", Money("0.0001")}, {"Count", TVariant(2.5)}, {"Days", TVariant(1.5)}},
       Money("0.0003")},
      {"negative price", {{"Price", Money("-20")}, {"Count", TVariant(1.0)}}, Money("-20")},
      {"zero price", {{"Price", Money("0")}, {"Count", TVariant(3.0)}}, TVariant::Null()},
      {"no price", {{"Count", TVariant(3.0)}}, TVariant::Null()},
      {"zero count", {{"Price", Money("10")}, {"Count", TVariant(0.0)}}, TVariant::Null()},
      {"no count", {{"Price", Money("10")}}, TVariant::Null()},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TID id = "L" + std::to_string(++row);
    // The rows are added without an OrderID. PreSumm depends only on the row's own fields.
    AddRecord(Living(), id, c.Values);
    EXPECT_EQ(ValueOf(Living(), id, "PreSumm"), c.PreSumm);
  }
}

// Three of each price.
TEST_F(OrderRowsTest, LivingCurrentSummTakesTheDiscountOffThePreSumm) {
  // CurrentSumm takes the percent off the PreSumm and rounds halves to even. For example, 10.5 × 3
  // = 31.5, and less 10 % that is 28.35. 100 % gives 0, not empty, and a zero price gives empty.
  const struct {
    const char* Price;
    int Discount;
    TNullableCurrency Summ;
  } cases[] = {
      {"10.5", 10, Amount("28.35")},    {"10.5", 0, Amount("31.5")},      {"10.5", 100, Amount("0")},
      {"0", 10, std::nullopt},          {"0.0005", 50, Amount("0.0008")},  // 0.00075 -> even
      {"0.0015", 50, Amount("0.0022")},                                    // 0.00225 -> even
      {"-10", 10, Amount("-27")},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Price) + " less " + std::to_string(c.Discount) + " %");
    const TID id = "L" + std::to_string(++row);
    AddRecord(Living(), id, {{"Price", Money(c.Price)}, {"Count", TVariant(3.0)}, {"Discount", TVariant(c.Discount)}});
    ASSERT_TRUE(Living().Locate(id));
    // CurrentSumm reads the located row, so the Locate assertion must pass first.
    EXPECT_EQ(Living().CurrentSumm(), c.Summ);
  }
}

TEST_F(OrderRowsTest, ALivingRowIsNamedAfterItsOrder) {
  AddRecord(Living(), "L1", {{"OrderID", TVariant("O7")}});
  ASSERT_TRUE(Living().Locate("L1"));
  // The name is the fixed prefix followed by the row's OrderID. No order record is needed.
  EXPECT_EQ(Living().CurrentDisplayName(), "Заказ O7");
}

// --- jobs ---

TEST_F(OrderRowsTest, JobDiscountSummAndPriceAfterDiscount) {
  // DiscountValue is the percent of PreDiscountSumm rounded to cents, plus DiscountFixed. Summ is
  // PreDiscountSumm minus DiscountValue. PreDiscountPrice divides Summ by Count and then by Times,
  // and skips any divisor that is 0.
  const struct {
    const char* Name;
    TFieldValues Values;
    TVariant PreDiscountSumm, DiscountValue, Summ, PreDiscountPrice;
  } cases[] = {
      {"percent and fixed",
       {{"Price", Money("999.99")},
        {"Count", TVariant(1.0)},
        {"Discount", TVariant(15)},
        {"DiscountFixed", Money("10")}},
       Money("999.99"),
       Money("160"),
       Money("839.99"),
       Money("839.99")},
      {"percent only",
       {{"Price", Money("999.99")}, {"Count", TVariant(1.0)}, {"Discount", TVariant(15)}},
       Money("999.99"),
       Money("150"),
       Money("849.99"),
       Money("849.99")},
      {"fixed only",
       {{"Price", Money("100")}, {"Count", TVariant(2.0)}, {"DiscountFixed", Money("10")}},
       Money("200"),
       Money("10"),
       Money("190"),
       Money("95")},
      {"no discount",
       {{"Price", Money("100")}, {"Count", TVariant(2.0)}, {"Times", TVariant(3.0)}},
       Money("600"),
       TVariant::Null(),
       Money("600"),
       Money("100")},
      // 5 % of 0.1 is exactly 0.005: away from zero
      {"half a cent up",
       {{"Price", Money("0.1")}, {"Count", TVariant(1.0)}, {"Discount", TVariant(5)}},
       Money("0.1"),
       Money("0.01"),
       Money("0.09"),
       Money("0.09")},
      {"half a cent down",
       {{"Price", Money("-0.1")}, {"Count", TVariant(1.0)}, {"Discount", TVariant(5)}},
       Money("-0.1"),
       Money("-0.01"),
       Money("-0.09"),
       Money("-0.09")},
      // 10 % of 0.0499 is 0.00499: below half a cent, though it would round to 0.0050 first
      {"just below half a cent",
       {{"Price", Money("0.0499")}, {"Count", TVariant(1.0)}, {"Discount", TVariant(10)}},
       Money("0.0499"),
       Money("0"),
       Money("0.0499"),
       Money("0.0499")},
      {"zero count keeps the sum",
       {{"Price", Money("100")}, {"Count", TVariant(0.0)}, {"DiscountFixed", Money("10")}},
       TVariant::Null(),
       Money("10"),
       Money("-10"),
       Money("-10")},
      {"zero times is not divided by",
       {{"Price", Money("100")}, {"Count", TVariant(4.0)}, {"Times", TVariant(0.0)}, {"DiscountFixed", Money("10")}},
       Money("0"),
       Money("10"),
       Money("-10"),
       Money("-2.5")},
      // 799.9988 / 2 / 4 = 99.99985: halves to even at 1/10000
      {"price per count and times",
       {{"Price", Money("100")},
        {"Count", TVariant(2.0)},
        {"Times", TVariant(4.0)},
        {"DiscountFixed", Money("0.0012")}},
       Money("800"),
       Money("0.0012"),
       Money("799.9988"),
       Money("99.9998")},
      {"nothing", {}, TVariant::Null(), TVariant::Null(), TVariant::Null(), TVariant::Null()},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TID id = "S" + std::to_string(++row);
    AddRecord(Services(), id, c.Values);
    EXPECT_EQ(ValueOf(Services(), id, "PreDiscountSumm"), c.PreDiscountSumm);
    EXPECT_EQ(ValueOf(Services(), id, "DiscountValue"), c.DiscountValue);
    EXPECT_EQ(ValueOf(Services(), id, "Summ"), c.Summ);
    EXPECT_EQ(ValueOf(Services(), id, "PreDiscountPrice"), c.PreDiscountPrice);
  }
}

// Calculated fields are read again after an edit made under an update guard ends. The check is 100
// less 10 %, giving a discount of 10 and a sum of 90.
TEST_F(OrderRowsTest, CalculatedMoneyFollowsAnEditOfTheRow) {
  AddRecord(Services(), "S1", {{"Price", Money("100")}, {"Count", TVariant(1.0)}});
  EXPECT_EQ(ValueOf(Services(), "S1", "Summ"), Money("100"));
  {
    // The guard lives until the closing brace, so the values below are read after it is released.
    const TNuvraTableUpdateGuard update(Services(), false);
    ASSERT_TRUE(Services().Locate("S1"));
    Services().Edit();
    Services().FindField("Discount")->SetAsVariant(TVariant(10));
    Services().Post();
  }
  EXPECT_EQ(ValueOf(Services(), "S1", "DiscountValue"), Money("10"));
  EXPECT_EQ(ValueOf(Services(), "S1", "Summ"), Money("90"));
}

TEST_F(OrderRowsTest, AServiceRowIsNamedAfterItsService) {
  AddRecord(*ServicesTable, "SV1", {{"Name", TVariant("Завтрак")}, {"Measure", TVariant("шт.")}});
  AddRecord(Services(), "S1", {{"ServiceID", TVariant("SV1")}, {"OrderID", TVariant("O1")}});
  // Only the service's Name goes into FullName, and its Measure is left out.
  EXPECT_EQ(ValueOf(Services(), "S1", "FullName"), TVariant("Завтрак"));
  // ValueOf left the cursor on S1, so the display name is that row's.
  EXPECT_EQ(Services().CurrentDisplayName(), "Завтрак");
}

TEST_F(OrderRowsTest, TheJobTablesAreTheDatabasesJobTables) {
  std::vector<std::string> jobTables;
  for (int index = 0; index < FAccount.DataBase().JobTableCount(); ++index)
    jobTables.push_back(FAccount.DataBase().JobTables(index)->TableName());
  // There are exactly these two job tables, in this order. The living table is not a job table.
  EXPECT_EQ(jobTables, (std::vector<std::string>{"OrderServices", "OrderPromoCodes"}));
  EXPECT_FALSE(Living().IsJobTable());
}

// --- sums over orders ---

// O1: every kind of living row; O2: only a row without a price; O3: one item row. Rows of O4 exist, the
// order itself does not.
class OrderRowSumsTest : public OrderRowsTest {
 protected:
  OrderRowSumsTest() {
    // The helper appends the OrderID after the caller's values, so no row needs to name its order
    // itself.
    const auto add = [](const TID& AID, const TID& AOrder, TFieldValues AValues) {
      AValues.emplace_back("OrderID", TVariant(AOrder));
      AddRecord(Living(), AID, AValues);
    };
    // Only O1 to O3 get order records. O4's row has no order, which tests that sums read rows by
    // OrderID alone.
    for (const TID& order : {"O1", "O2", "O3"}) AddRecord(*OrdersTable, order);
    add("L1", "O1",
        {{"Kind", TVariant(0)},
         {"LocationID", TVariant("R1")},
         {"Price", Money("100")},
         {"Count", TVariant(1.0)},
         {"Days", TVariant(2.0)}});
    // 50 less 10 % is 45. Added to L1's 100 × 2 = 200, this gives O1's living sum of 245.
    add("L2", "O1",
        {{"LocationID", TVariant("R2")},
         {"Price", Money("50")},
         {"Count", TVariant(1.0)},
         {"Discount", TVariant(10)}});  // no kind: the use of an item
    add("L3", "O1", {{"Kind", TVariant(1)}, {"Price", Money("-20")}, {"Count", TVariant(1.0)}});
    add("L4", "O1", {{"Kind", TVariant(2)}, {"Price", Money("500")}, {"Count", TVariant(1.0)}});
    add("L5", "O1", {{"Kind", TVariant(3)}, {"Price", Money("-500")}, {"Count", TVariant(1.0)}});
    // A named row without a kind counts as customs (30), not living, although L2 also has no kind.
    add("L6", "O1", {{"Name", TVariant("Уборка")}, {"Price", Money("30")}, {"Count", TVariant(1.0)}});
    // Kind 22 is the row that CalcPromoSalary picks up, giving −15.
    add("L7", "O1", {{"Kind", TVariant(22)}, {"Price", Money("-15")}, {"Count", TVariant(1.0)}});
    add("L8", "O2", {{"Price", Money("0")}, {"Count", TVariant(1.0)}});
    add("L9", "O3", {{"LocationID", TVariant("R1")}, {"Price", Money("10")}, {"Count", TVariant(1.0)}});
    add("L10", "O4", {{"Price", Money("7")}, {"Count", TVariant(1.0)}});
  }
};

TEST_F(OrderRowSumsTest, EachSumTakesItsRowsOfTheOrdersAndIsEmptyOnlyWithoutAnyValue) {
  using TSum = TNullableCurrency (*)(const TIDs&);
  const struct {
    const char* Name;
    TSum Sum;
    TIDs Orders;
    TNullableCurrency Expected;
  } cases[] = {
      {"living", [](const TIDs& A) { return Living().CalcLivingSumm(A); }, {"O1"}, Amount("245")},
      {"living of two orders", [](const TIDs& A) { return Living().CalcLivingSumm(A); }, {"O1", "O3"}, Amount("255")},
      {"living, a Null row counts 0",
       [](const TIDs& A) { return Living().CalcLivingSumm(A); },
       {"O1", "O2"},
       Amount("245")},
      {"living, only Null rows", [](const TIDs& A) { return Living().CalcLivingSumm(A); }, {"O2"}, std::nullopt},
      {"living of item R1",
       [](const TIDs& A) { return Living().CalcLivingSumm(A, "R1"); },
       {"O1", "O3"},
       Amount("210")},
      {"living before discount", [](const TIDs& A) { return Living().CalcLivingPreSumm(A); }, {"O1"}, Amount("250")},
      {"discount", [](const TIDs& A) { return Living().CalcDiscountSumm(A); }, {"O1"}, Amount("-20")},
      {"no discount rows", [](const TIDs& A) { return Living().CalcDiscountSumm(A); }, {"O2", "O3"}, std::nullopt},
      {"deposit", [](const TIDs& A) { return Living().CalcDepositSumm(A); }, {"O1"}, Amount("500")},
      {"deposit with its return is 0, not empty",
       [](const TIDs& A) { return Living().CalcDepositWithBackSumm(A); },
       {"O1"},
       Amount("0")},
      {"customs", [](const TIDs& A) { return Living().CalcCustomsSumm(A); }, {"O1"}, Amount("30")},
      {"agent reward", [](const TIDs& A) { return Living().CalcPromoSalary(A); }, {"O1"}, Amount("-15")},
      {"rows of a missing order still count",
       [](const TIDs& A) { return Living().CalcLivingSumm(A); },
       {"O4"},
       Amount("7")},
      {"unknown order", [](const TIDs& A) { return Living().CalcLivingSumm(A); }, {"X"}, std::nullopt},
      {"no orders", [](const TIDs& A) { return Living().CalcLivingSumm(A); }, {}, std::nullopt},
      {"empty order identifier", [](const TIDs& A) { return Living().CalcLivingSumm(A); }, {""}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Sum(c.Orders), c.Expected);
  }
}

// The sums are read through the index by order. The index must follow an OrderID change, an append
// and a delete, even while the update guard is held.
TEST_F(OrderRowSumsTest, SumsFollowRowsMovedAddedAndDeleted) {
  {
    const TNuvraTableUpdateGuard update(Living(), false);
    ASSERT_TRUE(Living().Locate("L9"));
    Living().Edit();
    Living().OrderID()->SetValue("O2");
    Living().Post();
    // O2 now has the Null L8 and the moved L9 at 10, so its sum is 10 while still inside the
    // guard.
    EXPECT_EQ(Living().CalcLivingSumm({"O2"}), Amount("10")) << "inside the update already";
    Living().AppendWithID("L11");
    Living().OrderID()->SetValue("O3");
    Living().FindField("Price")->SetAsVariant(Money("1"));
    Living().FindField("Count")->SetAsVariant(TVariant(1.0));
    Living().Post();
  }
  // L9 has moved away, so O3 holds only L11 at 1.
  EXPECT_EQ(Living().CalcLivingSumm({"O3"}), Amount("1"));
  ASSERT_TRUE(Living().Locate("L11"));
  Living().Delete();
  // With its last row deleted, O3's sum is empty, not 0.
  EXPECT_EQ(Living().CalcLivingSumm({"O3"}), std::nullopt);
}

// The orders' calculated sums are read again after their rows change.
TEST_F(OrderRowSumsTest, TheOrdersSumsFollowTheirRows) {
  auto& orders = dynamic_cast<TOrdersTable&>(*OrdersTable);
  // Each read locates O3 again, so the value reflects the row changes made since the previous
  // read.
  const auto livingOfO3 = [&orders] { return ValueOf(orders, "O3", "PriceLiving"); };
  EXPECT_EQ(livingOfO3(), Money("10"));
  AddRecord(Living(), "L11", {{"OrderID", TVariant("O3")}, {"Price", Money("5")}, {"Count", TVariant(1.0)}});
  EXPECT_EQ(livingOfO3(), Money("15"));
  AddRecord(Services(), "S1", {{"OrderID", TVariant("O3")}, {"Price", Money("2")}, {"Count", TVariant(1.0)}});
  EXPECT_EQ(ValueOf(orders, "O3", "ServicesPrice"), Money("2"));
  // Without rows, PriceLiving becomes Null rather than 0.
  Living().DeleteOrderRows("O3");
  EXPECT_TRUE(livingOfO3().IsNull());
}

TEST_F(OrderRowSumsTest, DeletingAnOrdersRowsLeavesTheOtherOrdersRows) {
  EXPECT_EQ(Living().OrderRows("O1").size(), 7u);
  Living().DeleteOrderRows("O1");
  EXPECT_TRUE(Living().OrderRows("O1").empty());
  EXPECT_EQ(Living().CalcLivingSumm({"O1"}), std::nullopt);
  EXPECT_EQ(Living().CalcLivingSumm({"O3"}), Amount("10"));
  // O1's seven rows are gone. L8, L9 and L10 remain, including O4's orderless row.
  EXPECT_EQ(Living().RecordCount(), 3);
}

TEST_F(OrderRowSumsTest, DeletingTheRowsOfAnOrderEmptiesEverySubTableOfIt) {
  AddRecord(Services(), "S1", {{"OrderID", TVariant("O1")}});
  AddRecord(Services(), "S2", {{"OrderID", TVariant("O3")}});
  AddRecord(*OrderPromoCodesTable, "P1", {{"OrderID", TVariant("O1")}});
  // One call clears O1 from the living, services and promo code tables, and leaves O3's rows in
  // each.
  DeleteRowsOfOrder("O1");
  EXPECT_TRUE(Living().OrderRows("O1").empty());
  EXPECT_TRUE(Services().OrderRows("O1").empty());
  EXPECT_TRUE(dynamic_cast<TOrderPromoCodesTable&>(*OrderPromoCodesTable).OrderRows("O1").empty());
  EXPECT_EQ(Services().OrderRows("O3"), TIDs{"S2"});
  EXPECT_EQ(Living().OrderRows("O3"), TIDs{"L9"});
}

TEST_F(OrderRowSumsTest, JobSumsOverOrders) {
  const auto add = [](const TID& AID, const TID& AOrder, TFieldValues AValues) {
    AValues.emplace_back("OrderID", TVariant(AOrder));
    AddRecord(Services(), AID, AValues);
  };
  add("S1", "O1", {{"Price", Money("100")}, {"Count", TVariant(2.0)}, {"Discount", TVariant(10)}});
  add("S2", "O1", {{"Price", Money("50")}, {"Count", TVariant(1.0)}, {"DiscountFixed", Money("5")}});
  add("S3", "O2", {{"Count", TVariant(1.0)}});
  add("S4", "O3", {{"Price", Money("1")}, {"Count", TVariant(1.0)}});
  // S1 is 200 less 10 %, which is 180. S2 is 50 − 5 = 45. Together they make 225.
  EXPECT_EQ(Services().CalcSumm({"O1"}), Amount("225"));
  EXPECT_EQ(Services().CalcSumm({"O1", "O3"}), Amount("226"));
  // O2's only job row has no price, so its sum is empty.
  EXPECT_EQ(Services().CalcSumm({"O2"}), std::nullopt);
  EXPECT_EQ(Services().CalcSumm({"X"}), std::nullopt);
  // The job discount sum is positive: 20 + 5 = 25. The living discount sum is negative.
  EXPECT_EQ(Services().CalcDiscountSumm("O1"), Amount("25"));
  EXPECT_EQ(Services().CalcDiscountSumm("O3"), std::nullopt);
  Services().DeleteOrderRows("O1");
  EXPECT_EQ(Services().CalcSumm({"O1"}), std::nullopt);
  // S3 and S4 remain after O1's job rows are deleted.
  EXPECT_EQ(Services().RecordCount(), 2);
}

}  // namespace
}  // namespace nuvra
