// Prolongation and separation of an order: prolonging re-prices the stay or adds the added days to the
// matching row, separating splits the order into bound parts whose price is the chain's total, a following
// recalculation keeps that total equal to the sum of the parts' rows, deposits and discounts survive, and a
// separation date outside the order's dates is refused without any change.
#include <gtest/gtest.h>

#include "OrderCalcAccount.h"
#include "cuException.h"
#include "unDateTime.h"
#include "unModuleCodes.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unOrderCalcTable.h"

namespace nuvra {
namespace {

using test::AddRecord;
using test::Cash;
using test::Day;
using test::Jan;
using test::TFieldValues;

// Today for the name of a prolongation row.
class TFixedClock final : public TDateTimeObject {
 public:
  TDateTime LocalDateTime() const override { return Jan(20) + 0.5; }
};

class OrderRecalcTest : public ::testing::Test {
 protected:
  // "O1": R1 from 2 to 4 January (2 000), with its deposit (500) and a discount row of -100.
  OrderRecalcTest() {
    FAccount.Account().DataBase().SetEnabledModules({cDepositsModule, cOrdersProlongModule});
    AddRecord(FAccount.Orders(), "O1",
              {{"DateFrom", Day(2)}, {"DateTo", Day(4)}, {"RoomID", TVariant("R1")}, {"PriceNumber", TVariant(0)}});
    AddRecord(FAccount.Living(), "DISC",
              {{"OrderID", TVariant("O1")},
               {"Kind", TVariant(static_cast<int>(TOrderLivingKind::olkDiscount))},
               {"Count", TVariant(1.0)},
               {"Price", Cash("-100")}});
    FAccount.Recalculate("O1");
  }

  TOrdersTable& Orders() { return FAccount.Orders(); }
  TNullableCurrency PriceOf(const TID& AOrder) {
    Orders().Locate(AOrder);
    return CurrentCurrency(*Orders().Price());
  }
  // The rows of AKind without a name over the orders, by identifier.
  TIDs RowsOfKind(const TIDs& AOrders, TOrderLivingKind AKind) {
    TIDs rows;
    for (const TID& order : AOrders)
      for (const test::TRowView& row : FAccount.LivingRows(order))
        if (row.Kind == static_cast<int>(AKind) && row.Name.empty()) rows.push_back(row.ID);
    return rows;
  }
  // The current sums of every living row of the orders.
  TNullableCurrency RowsTotal(const TIDs& AOrders) {
    TNullableCurrency total;
    for (const TID& order : AOrders)
      FAccount.Living().ForEachRead(FAccount.Living().OrderRows(order),
                                    [&](bool&) { total = SumCurrency(total, FAccount.Living().CurrentSumm()); });
    return total;
  }

  test::TOrderCalcAccount FAccount;
};

TEST_F(OrderRecalcTest, ProlongThenSeparateThenRecalculateKeepsTheChainTotal) {
  EXPECT_EQ(PriceOf("O1"), StrToCurrency("2400"));
  const TIDs deposits = RowsOfKind({"O1"}, TOrderLivingKind::olkDeposit);
  ASSERT_EQ(deposits.size(), 1u);

  Orders().Locate("O1");
  Orders().ProlongCurrent(3);
  // 2, 3, 4 January at 1000, 5 and 6 at 1200, the deposit, the discount
  EXPECT_EQ(PriceOf("O1"), StrToCurrency("5800"));
  EXPECT_EQ(Orders().DateTo()->Value(), Jan(7));

  Orders().Locate("O1");
  const TID part = Orders().SeparateCurrentOrder(Jan(3), {"R2"});
  const TIDs chain = {"O1", part};
  // O1 keeps 2 January (1000), the new part has R2 from 3 to 7 January (4 x 800)
  for (const TID& order : chain) {
    SCOPED_TRACE(order);
    EXPECT_EQ(PriceOf(order), StrToCurrency("4600"));
  }
  EXPECT_EQ(RowsTotal(chain), StrToCurrency("4600"));
  Orders().Locate(part);
  EXPECT_EQ(Orders().BindFromOrderID()->Value(), "O1");
  EXPECT_EQ(Orders().DateFrom()->Value(), Jan(3));
  EXPECT_EQ(Orders().DateTo()->Value(), Jan(7));
  Orders().Locate("O1");
  EXPECT_EQ(Orders().BindToOrderID()->Value(), part);
  EXPECT_EQ(Orders().DateTo()->Value(), Jan(3));

  FAccount.Recalculate("O1");
  for (const TID& order : chain) {
    SCOPED_TRACE(order);
    EXPECT_EQ(PriceOf(order), RowsTotal(chain));
  }
  EXPECT_EQ(RowsTotal(chain), StrToCurrency("4600"));
  EXPECT_EQ(RowsOfKind(chain, TOrderLivingKind::olkDeposit), deposits);
  EXPECT_EQ(RowsOfKind(chain, TOrderLivingKind::olkDiscount), TIDs{"DISC"});
}

TEST_F(OrderRecalcTest, AutomaticProlongationAddsTheDaysAndTheFixedIncrease) {
  const TFixedClock clock;
  const TIDs before = FAccount.Living().OrderRows("O1");
  const TIDs living = RowsOfKind({"O1"}, TOrderLivingKind::olkLiving);
  ASSERT_EQ(living.size(), 1u);
  Orders().Locate("O1");
  Orders().Edit();
  Orders().AutoProlong()->SetValue(true);
  Orders().ProlongCalcMode()->SetValue(0);
  Orders().ProlongPrice()->SetValue(StrToCurrency("50"));
  Orders().Post();
  Orders().ProlongCurrent(1);
  // 4 January at 1000 joins the first row; the increase is 50 x 1 day
  EXPECT_EQ(PriceOf("O1"), StrToCurrency("3450"));
  EXPECT_EQ(Orders().DateTo()->Value(), Jan(5));
  const std::vector<test::TRowView> rows = FAccount.LivingRows("O1");
  ASSERT_EQ(rows.size(), before.size() + 1);
  EXPECT_EQ(RowsOfKind({"O1"}, TOrderLivingKind::olkLiving), living);
  ASSERT_TRUE(FAccount.Living().Locate(living[0]));
  EXPECT_EQ(FAccount.Living().Times()->Value(), 3);
  EXPECT_EQ(rows.back().Name, "Увеличение стоимости от 20.01.2026");
  EXPECT_EQ(RowsTotal({"O1"}), PriceOf("O1"));
}

TEST_F(OrderRecalcTest, ProlongingByNoDaysChangesNothing) {
  for (int days : {0, -2}) {
    SCOPED_TRACE(days);
    Orders().Locate("O1");
    Orders().ProlongCurrent(days);
    EXPECT_EQ(Orders().DateTo()->Value(), Jan(4));
    EXPECT_EQ(PriceOf("O1"), StrToCurrency("2400"));
  }
}

TEST_F(OrderRecalcTest, SeparationDateOutsideTheOrderIsRefusedWithoutChange) {
  const std::vector<test::TRowView> rows = FAccount.LivingRows("O1");
  const int orderCount = Orders().RecordCount();
  for (int day : {1, 2, 4, 5}) {
    SCOPED_TRACE(day);
    Orders().Locate("O1");
    EXPECT_THROW(Orders().SeparateCurrentOrder(Jan(day), {"R2"}), Exception);
    EXPECT_EQ(Orders().RecordCount(), orderCount);
    EXPECT_EQ(FAccount.LivingRows("O1"), rows);
    Orders().Locate("O1");
    EXPECT_EQ(Orders().DateTo()->Value(), Jan(4));
    EXPECT_TRUE(Orders().BindToOrderID()->Value().empty());
    EXPECT_EQ(PriceOf("O1"), StrToCurrency("2400"));
  }
}

TEST_F(OrderRecalcTest, SeparatingAManuallyPricedOrderKeepsItsRowsAndPrice) {
  Orders().Locate("O1");
  Orders().Edit();
  Orders().PriceNumber()->SetValue(-1);
  Orders().Post();
  const std::vector<test::TRowView> rows = FAccount.LivingRows("O1");
  Orders().Locate("O1");
  const TID part = Orders().SeparateCurrentOrder(Jan(3), {"R2"});
  EXPECT_EQ(FAccount.LivingRows("O1"), rows);
  EXPECT_TRUE(FAccount.LivingRows(part).empty());
  for (const TID& order : {TID("O1"), part}) {
    SCOPED_TRACE(order);
    EXPECT_EQ(PriceOf(order), StrToCurrency("2400"));
  }
}

TEST_F(OrderRecalcTest, ServiceTimesCountTheBoundPartsDaysOnce) {
  // every day of the order (5), every day but the first or last (1 and 4)
  const struct {
    int BindMode;
    double Times;
  } cases[] = {{5, 6}, {1, 5}, {4, 5}, {0, 0}};
  Orders().Locate("O1");
  Orders().Edit();
  Orders().DateTo()->SetValue(Jan(7));
  Orders().Post();
  Orders().Locate("O1");
  Orders().SeparateCurrentOrder(Jan(3), {"R2"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.BindMode);
    const std::string id = "SB" + std::to_string(c.BindMode);
    AddRecord(*ServicesTable, id, {{"MulToDays", TVariant(c.BindMode)}});
    AddRecord(FAccount.Services(), id,
              {{"OrderID", TVariant("O1")}, {"ServiceID", TVariant(id)}, {"Count", TVariant(1.0)}});
    FAccount.Recalculate("O1");
    ASSERT_TRUE(FAccount.Services().Locate(id));
    EXPECT_EQ(FAccount.Services().Times()->Value(), c.Times);
  }
}

}  // namespace
}  // namespace nuvra
