// The calculation table of an order: the names its rows show after what they stand for, the rows of bound
// orders, the "Times" caption after the tariff, and the writing back that deletes the order rows whose
// calculation rows went and stores the identifiers of new ones.
#include "unOrderCalcTable.h"

#include <gtest/gtest.h>

#include "OrderCalcAccount.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"

namespace nuvra {
namespace {

using test::AddRecord;
using test::Cash;
using test::Day;
using test::TFieldValues;

class OrderCalcTableTest : public ::testing::Test {
 protected:
  // Each test starts with the service SV and the orders O1 and O2, which share dates and item R1,
  // so rows can be bound across the two orders.
  OrderCalcTableTest() {
    AddRecord(*ServicesTable, "SV", {{"Name", TVariant("Завтрак")}, {"Measure", TVariant("шт.")}});
    for (const char* order : {"O1", "O2"})
      AddRecord(FAccount.Orders(), order, {{"DateFrom", Day(2)}, {"DateTo", Day(4)}, {"RoomID", TVariant("R1")}});
  }
  void AddLiving(const TID& AID, const TID& AOrder, TFieldValues AValues) {
    // OrderID is put first, ahead of the caller's values.
    AValues.insert(AValues.begin(), {"OrderID", TVariant(AOrder)});
    AddRecord(FAccount.Living(), AID, AValues);
  }
  // The calculation row that stands for the living row ARow.
  bool LocateLiving(const TID& ARow) { return FCalc.Locate1(FCalc.ExistingLivingID(), TVariant(ARow)); }

  test::TOrderCalcAccount FAccount;
  // Declared after FAccount, so it is built after the account's tables exist and destroyed before
  // them.
  TOrderCalcTable FCalc;
};

TEST_F(OrderCalcTableTest, RowNamesFollowWhatTheRowsStandFor) {
  const struct {
    TID Row;
    TFieldValues Values;
    int Mode;
    std::string ViewName;
    std::string NameNoMeasure;
  } cases[] = {
      {"L1", {{"LocationID", TVariant("R1")}}, 1, "Номер 1, сут.", "Номер 1"},
      {"L2", {{"LocationID", TVariant("R1")}, {"PerHour", TVariant(1)}}, 1, "Номер 1, ч.", "Номер 1"},
      {"L3", {{"PerHour", TVariant(2)}}, 1, "Заказ, мес.", "Заказ"},
      {"L4", {{"Kind", TVariant(1)}}, 1, "Скидка", "Скидка"},
      {"L5",
       {{"Kind", TVariant(3)}, {"FromDate", Day(3)}},
       1,
       "Возврат обеспечительного платежа 03.01.2026",
       "Возврат обеспечительного платежа 03.01.2026"},
      {"L6", {{"Kind", TVariant(22)}}, 1, "Агентское вознаграждение", "Агентское вознаграждение"},
      {"L7", {{"Name", TVariant("Уборка")}, {"LocationID", TVariant("R1")}}, 3, "Уборка", "Уборка"},
  };
  // The unit follows PerHour: 0 for a day, 1 for an hour, 2 for a month. Without a LocationID the
  // name falls back to the order. Kind 3 appends FromDate, so Day(3) shows as 03.01.2026. A row
  // with its own Name gets mode 3.
  for (const auto& c : cases) AddLiving(c.Row, "O1", c.Values);
  AddRecord(FAccount.Services(), "J1",
            {{"OrderID", TVariant("O1")}, {"ServiceID", TVariant("SV")}, {"ServiceDate", Day(5)}});
  // Only O1 is shown; the empty list binds no other orders.
  FCalc.ShowValues("O1", {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    ASSERT_TRUE(LocateLiving(c.Row));
    EXPECT_EQ(FCalc.Mode()->Value(), c.Mode);
    EXPECT_EQ(FCalc.ViewName()->Value(), c.ViewName);
    EXPECT_EQ(FCalc.NameNoMeasure()->Value(), c.NameNoMeasure);
  }
  ASSERT_TRUE(FCalc.Locate1(FCalc.ExistingServicesID(), TVariant("J1")));
  // A service row's names start with its service date, and only ViewName adds the measure.
  EXPECT_EQ(FCalc.ViewName()->Value(), "05.01.2026 Завтрак, шт.");
  EXPECT_EQ(FCalc.NameNoMeasure()->Value(), "05.01.2026 Завтрак");
  // writing the view name writes the custom name
  FCalc.Edit();
  FCalc.ViewName()->SetValue("Свой");
  FCalc.Post();
  EXPECT_EQ(FCalc.CustomName()->Value(), "Свой");
}

TEST_F(OrderCalcTableTest, BoundOrdersRowsCarryTheirOrderAndCountInTheLivingPrice) {
  AddLiving("A", "O1", {{"LocationID", TVariant("R1")}, {"Price", Cash("10.5")}, {"Count", TVariant(3.0)}});
  AddLiving(
      "B", "O2",
      {{"LocationID", TVariant("R1")}, {"Price", Cash("100")}, {"Count", TVariant(1.0)}, {"Discount", TVariant(10)}});
  AddLiving("C", "O2", {{"Kind", TVariant(2)}, {"Price", Cash("500")}, {"Count", TVariant(1.0)}});
  FCalc.ShowValues("O1", {"O2"});
  ASSERT_TRUE(LocateLiving("A"));
  EXPECT_EQ(FCalc.BindedOrderID()->Value(), "");
  // Cur() is the calculation row's own ID, which is what CalcLivingPrice takes for exclusion.
  const TID rowA = FCalc.Cur();
  ASSERT_TRUE(LocateLiving("B"));
  EXPECT_EQ(FCalc.BindedOrderID()->Value(), "O2");
  // A gives 10.5 × 3 = 31.5, and B gives 100 less its discount of 10, that is 90, for a sum of
  // 121.5. Excluding row A leaves 90. C (Kind 2) is outside the living price but counts in the
  // total: 121.5 + 500 = 621.5.
  EXPECT_EQ(FCalc.CalcLivingPrice(), StrToCurrency("121.5"));
  EXPECT_EQ(FCalc.CalcLivingPrice({rowA}), StrToCurrency("90"));
  EXPECT_EQ(FCalc.CalcTotal(), StrToCurrency("621.5"));
}

TEST_F(OrderCalcTableTest, TimesCaptionFollowsTheTariff) {
  const struct {
    int TimeMode;
    const char* Caption;
  } cases[] = {{0, "Сутки"}, {1, "Часы"}, {2, "Месяца"}, {7, "Сутки"}};
  for (const auto& c : cases) {
    FCalc.UpdateTimesColumnCaption(c.TimeMode);
    EXPECT_EQ(FCalc.Times()->Caption(), c.Caption);
  }
}

TEST_F(OrderCalcTableTest, ApplyValuesDeletesTheRowsThatWentAndStoresNewIdentifiers) {
  AddLiving("A", "O1", {{"LocationID", TVariant("R1")}, {"Price", Cash("10")}, {"Count", TVariant(1.0)}});
  AddLiving("B", "O2", {{"LocationID", TVariant("R1")}, {"Price", Cash("20")}, {"Count", TVariant(1.0)}});
  FCalc.ShowValues("O1", {"O2"});
  ASSERT_TRUE(LocateLiving("A"));
  FCalc.Delete();
  // The deleted row is only listed until ApplyValues writes it back.
  EXPECT_EQ(FCalc.DeletedExistingLivings(), TIDs{"A"});
  FCalc.Append();
  FCalc.Mode()->SetValue(static_cast<int>(TOrderCalcMode::ocmCustom));
  FCalc.CustomName()->SetValue("Свой");
  FCalc.Measure()->SetValue("ч.");
  FCalc.Price()->SetValue(StrToCurrency("30"));
  FCalc.Count()->SetValue(1.0);
  FCalc.Post();
  const TID added = FCalc.Cur();
  // ApplyValues deletes living row A, clears the deleted list and stores the new row's living ID
  // back into its calculation row. O2's row B is left in place.
  FCalc.ApplyValues("O1");
  EXPECT_TRUE(FCalc.DeletedExistingLivings().empty());
  EXPECT_FALSE(FAccount.Living().Locate("A"));
  ASSERT_TRUE(FCalc.Locate(added));
  const TID stored = FCalc.ExistingLivingID()->Value();
  ASSERT_FALSE(stored.empty());
  const std::vector<test::TRowView> rows = FAccount.LivingRows("O1");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].ID, stored);
  EXPECT_EQ(rows[0].Name, "Свой");
  ASSERT_TRUE(FAccount.Living().Locate(stored));
  // The measure "ч." entered on the custom row gives the stored living row a TimeMode of 1.
  EXPECT_EQ(FAccount.Living().TimeMode()->Value(), 1);
  EXPECT_EQ(FAccount.LivingRows("O2").size(), 1u);
}

}  // namespace
}  // namespace nuvra
