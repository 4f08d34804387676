// The order calculator over an account: a recalculation rebuilds the living rows from the price table and
// keeps their identifiers, adds the deposit, the early-arrival and late-departure services against the
// default times, prices percent services, keeps or drops the rows of a manually priced order, and writes
// the total into the order.
#include "unOrderCalculator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "OrderCalcAccount.h"
#include "unModuleCodes.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unOrderCalcTable.h"

namespace nuvra {
namespace {

using test::AddRecord;
using test::At;
using test::Cash;
using test::Day;
using test::TFieldValues;

// Each test gets a fresh account. Its orders default to R1 from Day(2) to Day(4) at price 0. That
// is two days at 1000, which gives the 2000 totals that several tests expect.
class OrderCalculatorTest : public ::testing::Test {
 protected:
  // Services and hourly orders are enabled for every test. A test that needs another set calls
  // SetEnabledModules again with its own list.
  OrderCalculatorTest() { FAccount.Account().DataBase().SetEnabledModules({cServicesModule, cHourlyOrdersModule}); }

  void AddOrder(const TID& AID, TFieldValues AValues) {
    // The defaults go in front of the caller's values, so a caller's field is set after them and
    // wins. For example, DateTo = Day(7) turns the default two days into five.
    AValues.insert(AValues.begin(), {{"DateFrom", Day(2)},
                                     {"DateTo", Day(4)},
                                     {"RoomID", TVariant("R1")},
                                     {"PriceNumber", TVariant(0)},
                                     {"Places", TVariant(1)}});
    AddRecord(FAccount.Orders(), AID, AValues);
  }

  test::TOrderCalcAccount FAccount;
};

// The row amount is price × count × times, less the percent discount, rounded to cents with halves
// away from zero. A zero or missing count, or a zero price, gives an empty amount rather than 0.
TEST(OrderCalcRowAmount, RoundsEachStepThenToCents) {
  // Count and Times are optional so that a missing value can be passed. An empty Summ means the
  // expected result is empty. Example: 10.5 × 3 = 31.5, and less 10 % that is 28.35.
  const struct {
    const char* Name;
    const char* Price;
    std::optional<double> Count;
    std::optional<double> Times;
    int Discount;
    std::optional<const char*> Summ;
  } cases[] = {
      {"10.5 x 3", "10.5", 3, std::nullopt, 0, "31.5"},
      {"discount 10", "10.5", 3, std::nullopt, 10, "28.35"},
      {"times", "1000", 1, 2.5, 0, "2500"},
      {"to cents, halves away from zero", "0.125", 1, std::nullopt, 0, "0.13"},
      {"negative to cents", "-0.125", 1, std::nullopt, 0, "-0.13"},
      {"percent of 123.456", "123.456", 1, std::nullopt, 0, "123.46"},
      {"zero count", "10", 0, std::nullopt, 0, std::nullopt},
      {"no count", "10", std::nullopt, std::nullopt, 0, std::nullopt},
      {"zero price", "0", 2, std::nullopt, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TNullableCurrency summ = OrderCalcRowAmount(StrToCurrency(c.Price), c.Count, c.Times, c.Discount);
    // The expected text is parsed the same way as the price, so both sides compare as
    // TNullableCurrency.
    EXPECT_EQ(summ, c.Summ ? TNullableCurrency(StrToCurrency(*c.Summ)) : std::nullopt);
  }
}

TEST_F(OrderCalculatorTest, RecalculatingTwiceKeepsRowIdentifiersAndPrice) {
  // This list replaces the fixture's modules, so hourly orders are off here and deposits are on.
  FAccount.Account().DataBase().SetEnabledModules({cServicesModule, cDepositsModule});
  // DateTo is overridden to Day(7), so the stay runs Day(2) to Day(7), which is five days.
  AddOrder("O1", {{"DateTo", Day(7)}});
  const TNullableCurrency first = FAccount.Recalculate("O1");
  const std::vector<test::TRowView> rows = FAccount.LivingRows("O1");
  // 3 days at 1000, the item's deposit, 2 days at 1200 (a price change splits the row)
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Times, 3);
  EXPECT_EQ(rows[1].Kind, static_cast<int>(TOrderLivingKind::olkDeposit));
  EXPECT_EQ(rows[2].Times, 2);
  // 3 × 1000 + 2 × 1200 = 5400. The remaining 500 of the 5900 is the deposit row.
  EXPECT_EQ(first, StrToCurrency("5900"));
  const TNullableCurrency second = FAccount.Recalculate("O1");
  EXPECT_EQ(second, first);
  // TRowView equality covers each row's identifier as well. The second pass must update the same
  // rows rather than delete them and add new ones.
  EXPECT_EQ(FAccount.LivingRows("O1"), rows);
}

TEST_F(OrderCalculatorTest, EarlyArrivalAndLateDepartureAgainstTheDefaultTimes) {
  // With both times empty, the cases imply 12:00 for arrival and departure. 09:00 is three hours
  // early, and 14:00 is two hours late.
  const struct {
    const char* Name;
    const char* DefaultStart;   // general value "40"
    const char* DefaultFinish;  // general value "41"
    TFieldValues Times;
    // The expected services by case: one or two hours early gives SE1, three hours gives SE2, and
    // six hours gives SE3. Two hours late gives SL1 and three hours late gives SL3.
    TIDs Services;
  } cases[] = {
      {"default times", "", "", {}, {}},
      {"09:00 is 3 hours early", "", "", {{"TimeFrom", At(9)}}, {"SE2"}},
      {"11:30 is 1 hour early", "", "", {{"TimeFrom", At(11, 30)}}, {"SE1"}},
      {"06:00 is beyond the bounds", "", "", {{"TimeFrom", At(6)}}, {"SE3"}},
      {"09:00 against 10:00", "10:00", "", {{"TimeFrom", At(9)}}, {"SE1"}},
      {"15:00 against 14:00 is not early", "14:00", "", {{"TimeFrom", At(15)}}, {}},
      {"14:00 is 2 hours late", "", "", {{"TimeTo", At(14)}}, {"SL1"}},
      {"15:00 is beyond", "", "", {{"TimeTo", At(15)}}, {"SL3"}},
      {"15:00 against 16:00 is not late", "", "16:00", {{"TimeTo", At(15)}}, {}},
      {"both", "", "", {{"TimeFrom", At(10)}, {"TimeTo", At(13)}}, {"SE1", "SL1"}},
      {"within one date", "", "", {{"TimeFrom", At(9)}, {"TimeTo", At(20)}, {"DateTo", Day(2)}}, {}},
  };
  // Each case gets its own order, E1, E2 and so on, so the services of earlier cases don't mix in.
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both general values are set in every case. This clears whatever the previous case left, and
    // an empty string restores the implied defaults.
    FAccount.Account().SetGeneralValue("40", c.DefaultStart);
    FAccount.Account().SetGeneralValue("41", c.DefaultFinish);
    // In "within one date", DateTo equals DateFrom (Day(2)). Then 09:00 to 20:00 adds no service.
    const TID order = "E" + std::to_string(++number);
    AddOrder(order, c.Times);
    FAccount.Recalculate(order);
    EXPECT_EQ(FAccount.ServiceIDs(order), c.Services);
    // a second recalculation replaces them, it does not add more
    FAccount.Recalculate(order);
    EXPECT_EQ(FAccount.ServiceIDs(order), c.Services);
  }
}

// Percent services take 10 % of a part of the living price. The order price gives 3200 → 320, the
// first day gives 1000 → 100 and the last day gives 1200 → 120. Mode 3 keeps the row's own 55.
TEST_F(OrderCalculatorTest, PercentServicesFollowTheLivingPrice) {
  // R1 over 3 - 6 January: 1000, 1000, 1200 (living 3200); the first day 1000, the last 1200.
  const struct {
    const char* Name;
    int PriceMode;
    int BindMode;
    const char* Price;
    // The case value follows MulToDays. 5 counts all four dates from 3 to 6, while 1 and 4 count
    // three. 0 leaves Times empty.
    double Times;  // 0: empty
  } cases[] = {
      {"order price", 0, 0, "320", 0},
      {"first day", 1, 1, "100", 3},
      {"last day", 2, 5, "120", 4},
      {"fixed keeps its price", 3, 4, "55", 3},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string id = std::to_string(++number);
    // Each case adds its own catalogue service, SP1 and so on, with PricePercent 10. This keeps
    // PriceMode and BindMode from leaking between cases.
    AddRecord(*ServicesTable, "SP" + id,
              {{"PricePercentMode", TVariant(c.PriceMode)},
               {"PricePercent", TVariant(10)},
               {"MulToDays", TVariant(c.BindMode)}});
    AddOrder("S" + id, {{"DateFrom", Day(3)}, {"DateTo", Day(6)}});
    // The job row starts at 55. Recalculation overwrites that price except in the fixed mode.
    AddRecord(FAccount.Services(), "J" + id,
              {{"OrderID", TVariant("S" + id)},
               {"ServiceID", TVariant("SP" + id)},
               {"Count", TVariant(1.0)},
               {"Price", Cash("55")}});
    FAccount.Recalculate("S" + id);
    // The row is located again before reading, because the recalculation moves the services
    // table's cursor.
    ASSERT_TRUE(FAccount.Services().Locate("J" + id));
    EXPECT_EQ(CurrentCurrency(*FAccount.Services().Price()), StrToCurrency(c.Price));
    EXPECT_EQ(FAccount.Services().Times()->Value(), c.Times);
  }
}

// When general value "43" is empty or "0", the living row survives a recalculation at PriceNumber
// -1. When it is "1", the rows are dropped.
TEST_F(OrderCalculatorTest, ManualPricingKeepsOrDropsTheLivingRows) {
  const struct {
    const char* GeneralValue43;
    std::vector<std::string> Names;
  } cases[] = {{"", {"Номер 1, сут."}}, {"0", {"Номер 1, сут."}}, {"1", {}}};
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.GeneralValue43);
    FAccount.Account().SetGeneralValue("43", c.GeneralValue43);
    const TID order = "M" + std::to_string(++number);
    AddOrder(order, {});
    // The first recalculation, still at PriceNumber 0, builds the living row that the second one
    // then keeps or drops.
    FAccount.Recalculate(order);
    FAccount.Orders().Locate(order);
    FAccount.Orders().Edit();
    // The order switches to PriceNumber -1 only after its rows exist.
    FAccount.Orders().PriceNumber()->SetValue(-1);
    FAccount.Orders().Post();
    FAccount.Recalculate(order);
    std::vector<std::string> names;
    for (const test::TRowView& row : FAccount.LivingRows(order)) names.push_back(row.Name);
    EXPECT_EQ(names, c.Names);
    // A third recalculation returns the total. It is 2000 from the kept two days at 1000, and
    // empty, not 0, when no rows are left.
    EXPECT_EQ(FAccount.Recalculate(order), c.Names.empty() ? std::nullopt : TNullableCurrency(StrToCurrency("2000")));
  }
}

// The cases run in order on the same order K1. The kept run reuses the edited prices. The list run
// then replaces them from the price table.
TEST_F(OrderCalculatorTest, KeptPricesStayWithTheirItemsAndNewItemsTakeTheFirst) {
  AddOrder("K1", {});
  FAccount.Recalculate("K1");
  // After the first recalculation, K1 has exactly one row, for R1 at the price-list 1000.
  const TIDs rows = FAccount.Living().OrderRows("K1");
  ASSERT_EQ(rows.size(), 1u);
  // A second row is added by hand for R2: two days at 700 with no discount.
  AddRecord(FAccount.Living(), "K1R2",
            {{"OrderID", TVariant("K1")},
             {"LocationID", TVariant("R2")},
             {"Count", TVariant(1.0)},
             {"Days", TVariant(2.0)},
             {"Price", Cash("700")}});
  ASSERT_TRUE(FAccount.Living().Locate(rows[0]));
  FAccount.Living().Edit();
  // The R1 row is changed to 900 with 5 % off. When kept, this is the "first" price that a new
  // item copies.
  FAccount.Living().Price()->SetValue(StrToCurrency("900"));
  FAccount.Living().Discount()->SetValue(5);
  FAccount.Living().Post();
  FAccount.Orders().Locate("K1");
  FAccount.Orders().Edit();
  // R3 is added to the order's items and has no row yet. Recalculation has to create one for it.
  FAccount.Orders().Locations()->SetValues({"R1", "R2", "R3"});
  FAccount.Orders().Post();
  AddRecord(*RoomsTable, "R3", {{"Name", TVariant("Номер 3")}});

  const struct {
    const char* Name;
    bool Keep;
    std::vector<std::pair<TID, std::string>> Prices;  // item, "price/discount"
  } cases[] = {
      {"kept", true, {{"R1", "900/5"}, {"R2", "700/0"}, {"R3", "900/5"}}},
      {"from the price list (R3 has none)", false, {{"R1", "1000/0"}, {"R2", "800/0"}, {"R3", "0/0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FAccount.Recalculate("K1", c.Keep);
    std::vector<std::pair<TID, std::string>> prices;
    FAccount.Living().ForEachRead(FAccount.Living().OrderRows("K1"), [&](bool&) {
      prices.emplace_back(FAccount.Living().LocationID()->Value(),
                          CurrencyToStr(FAccount.Living().Price()->Value()) + "/" +
                              std::to_string(FAccount.Living().Discount()->Value()));
    });
    // The prices are sorted by item because the order of the rows is not part of what is checked.
    std::ranges::sort(prices);
    EXPECT_EQ(prices, c.Prices);
  }
}

// PromoEmployeeID names no agent record. A reward row still appears, but only with the salary
// module enabled and PromoSalaryOnSale set.
TEST_F(OrderCalculatorTest, AgentRewardRowIsWrittenEvenWithoutAnAgentRecord) {
  const struct {
    const char* Name;
    TModuleCodes Modules;
    bool OnSale;
    bool Rewarded;
  } cases[] = {
      {"salary module, on sale", {cSalaryModule, cPromoutersModule}, true, true},
      {"not on sale", {cSalaryModule, cPromoutersModule}, false, false},
      {"no salary module", {cPromoutersModule}, true, false},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FAccount.Account().DataBase().SetEnabledModules(c.Modules);
    const TID order = "A" + std::to_string(++number);
    AddOrder(order, {{"PromoEmployeeID", TVariant("NOBODY")}, {"PromoSalaryOnSale", TVariant(c.OnSale)}});
    FAccount.Recalculate(order);
    int rewards = 0;
    for (const test::TRowView& row : FAccount.LivingRows(order))
      if (row.Kind == static_cast<int>(TOrderLivingKind::olkAgentReward)) ++rewards;
    EXPECT_EQ(rewards, c.Rewarded ? 1 : 0);
    // The total stays 2000 in every case, so a reward row without an agent adds nothing to the
    // price.
    EXPECT_EQ(FAccount.Recalculate(order), StrToCurrency("2000"));
  }
}

TEST_F(OrderCalculatorTest, PromoCodeRowOfADeletedCodeHasNoPrice) {
  AddOrder("P1", {});
  // The promo code row points at a code with no record and arrives with a price of -300.
  AddRecord(*OrderPromoCodesTable, "PC",
            {{"OrderID", TVariant("P1")},
             {"PromoCodeID", TVariant("GONE")},
             {"Count", TVariant(1.0)},
             {"Price", Cash("-300")}});
  // The total is the bare living 2000, so the stale -300 is not counted.
  EXPECT_EQ(FAccount.Recalculate("P1"), StrToCurrency("2000"));
  ASSERT_TRUE(OrderPromoCodesTable->Locate("PC"));
  // Recalculation clears the row's price to Null rather than leaving -300 or writing 0.
  EXPECT_TRUE(OrderPromoCodesTable->FindField("Price")->AsVariant().IsNull());
}

// Order price = living + service + promo row. PriceArea 1 takes 10 % of 2000 (−200 → 2100).
// PriceArea 0 takes 10 % of 2300 (−230 → 2070).
TEST_F(OrderCalculatorTest, PromoCodeRowCarriesTheDiscountOfItsPriceArea) {
  // living 2000 and a service of 300
  const struct {
    const char* Name;
    int PriceArea;
    const char* Discount;
    const char* OrderPrice;
  } cases[] = {
      {"living price", 1, "-200", "2100"},
      {"full price", 0, "-230", "2070"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string id = std::to_string(++number);
    AddRecord(
        *PromoCodesTable, "CODE" + id,
        {{"Name", TVariant("SALE" + id)}, {"PriceArea", TVariant(c.PriceArea)}, {"DiscountPercent", TVariant(10)}});
    AddOrder("PA" + id, {});
    AddRecord(FAccount.Services(), "PAS" + id,
              {{"OrderID", TVariant("PA" + id)},
               {"ServiceID", TVariant("SE1")},
               {"Count", TVariant(1.0)},
               {"Price", Cash("300")}});
    // The promo row is added without a price. The expected discount is written into it by the
    // recalculation.
    AddRecord(*OrderPromoCodesTable, "PAC" + id,
              {{"OrderID", TVariant("PA" + id)}, {"PromoCodeID", TVariant("CODE" + id)}, {"Count", TVariant(1.0)}});
    EXPECT_EQ(FAccount.Recalculate("PA" + id), StrToCurrency(c.OrderPrice));
    ASSERT_TRUE(OrderPromoCodesTable->Locate("PAC" + id));
    EXPECT_EQ(OrderPromoCodesTable->FindField("Price")->AsVariant(), Cash(c.Discount));
  }
}

TEST_F(OrderCalculatorTest, AgentDiscountAndRewardAreStableOverRecalculations) {
  FAccount.Account().DataBase().SetEnabledModules({cSalaryModule, cPromoutersModule});
  const TNuvraTableReference agents(*PromoutersTable);
  AddRecord(*PromoutersTable, "AG", {{"EmployeeID", TVariant("EMP")}});
  // The three rules take effect from 1 January, before the order's Day(2), so all of them apply to
  // the order.
  test::TOrderCalcAccount::AddRule("PD", "Promouters.OrdersDiscount", "AG", test::Jan(1), "15");
  test::TOrderCalcAccount::AddRule("PS", "Promouters.SalaryPercent", "AG", test::Jan(1), "10");
  test::TOrderCalcAccount::AddRule("PF", "Promouters.SalaryFixed", "AG", test::Jan(1), "50");
  AddOrder("AG1", {{"PromoEmployeeID", TVariant("EMP")}, {"PromoSalaryOnSale", TVariant(true)}});
  // living 2000 less 15 % = 1700; reward 10 % of it plus 50 = 220
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    // 1700 − 220 = 1480. The reward row is negative and counts against the order's total, and a
    // second run must not add another one.
    EXPECT_EQ(FAccount.Recalculate("AG1"), StrToCurrency("1480"));
    for (const test::TRowView& row : FAccount.LivingRows("AG1"))
      if (row.Kind == static_cast<int>(TOrderLivingKind::olkAgentReward)) EXPECT_EQ(row.Price, "-220");
  }
}

}  // namespace
}  // namespace nuvra
