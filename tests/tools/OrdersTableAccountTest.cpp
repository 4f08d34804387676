// Orders over an account folder written by the account tool, as another program of the product writes it:
// every stored field of an order reads back, and the calculated fields work on what was read.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "AccountDescription.h"
#include "AccountDump.h"
#include "AccountWriter.h"
#include "TempFolder.h"
#include "cuDateTime.h"
#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOrdersTable.h"

namespace nuvra {
namespace {

// Wraps a currency amount as a variant, so expected money compares with AsVariant() as currency
// rather than as text.
TVariant Money(std::string_view AText) { return TVariant::FromCurrency(StrToCurrency(AText)); }

class OrdersTableAccount : public ::testing::Test {
 protected:
  // O1 is bound to O2 through BindToOrderID and BindFromOrderID; its rooms name R1 and R9, of
  // which only R1 has a Rooms record; each order has one living row of 2 days, and O1 one service
  // row for SV1.
  OrdersTableAccount() {
    const nlohmann::json description = {
        {"tables",
         {{{"name", "Rooms"}, {"records", {{{"ID", "R1"}, {"Name", "Номер 1"}}}}},
          {{"name", "Services"}, {"records", {{{"ID", "SV1"}, {"Name", "Завтрак"}}}}},
          {{"name", "Orders"},
           {"records",
            {{{"ID", "O1"},
              {"Key", "004217"},
              {"State", 1},
              {"Price", "2000"},
              {"PriceReceived", "500"},
              {"PrePrice", "300"},
              {"DateFrom", "2026-01-01"},
              {"TimeFrom", "14:00"},
              {"DateTo", "2026-01-03"},
              {"RoomID", {"R1", "R9"}},
              {"Places", 2},
              {"PriceNumber", 2},
              {"UseHourPrices", 0},
              {"BindToOrderID", "O2"},
              {"Notes", "Поздний заезд"}},
             {{"ID", "O2"},
              {"Key", "004217"},
              {"State", 1},
              {"DateFrom", "2026-01-03"},
              {"DateTo", "2026-01-05"},
              {"RoomID", {"R1"}},
              {"BindFromOrderID", "O1"}}}}},
          {{"name", "OrderLiving"},
           {"records",
            {{{"ID", "L1"}, {"OrderID", "O1"}, {"Kind", 0}, {"Price", "100"}, {"Count", 1}, {"Days", 2}},
             {{"ID", "L2"}, {"OrderID", "O2"}, {"Kind", 0}, {"Price", "150"}, {"Count", 1}, {"Days", 2}}}}},
          {{"name", "OrderServices"},
           {"records", {{{"ID", "S1"}, {"OrderID", "O1"}, {"ServiceID", "SV1"}, {"Price", "99"}, {"Count", 1}}}}}}}};
    WriteAccount(ParseAccountDescription(description), (FFolder.Path() / "account").string());
    FDataBase = OpenAccount((FFolder.Path() / "account").string());
  }

  test::TTempFolder FFolder;
  std::unique_ptr<TNuvraDataBase> FDataBase;
};

TEST_F(OrdersTableAccount, StoredFieldsReadBackAndCalculatedOnesWork) {
  // The dictionaries are referenced too, since location names and job names are looked up in Rooms
  // and Services.
  const TNuvraTableReference orders(*OrdersTable), rooms(*RoomsTable), living(*OrderLivingTable),
      services(*OrderServicesTable), dictionary(*ServicesTable);
  auto& table = dynamic_cast<TOrdersTable&>(*OrdersTable);
  ASSERT_TRUE(table.Locate("O1"));
  EXPECT_EQ(table.Key()->Value(), "004217");
  // State 1 from the file reads as osLiving.
  EXPECT_EQ(table.State()->Value(), osLiving);
  EXPECT_EQ(table.Places()->Value(), 2);
  EXPECT_EQ(table.PriceNumber()->Value(), 2);
  EXPECT_EQ(table.Notes()->Value(), "Поздний заезд");
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn", table.CurrentPeriod().Start), "01.01.2026 14:00");
  // The file gives no time of departure; the period ends at 12:00 of DateTo.
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn", table.CurrentPeriod().Finish), "03.01.2026 12:00");
  // 2000 priced and 500 received: partly paid, with 1500 still needed.
  EXPECT_EQ(table.PayState()->Value(), opsPartialPaid);
  EXPECT_EQ(table.PriceNeed()->AsVariant(), Money("1500"));
  // R9 has no Rooms record, so its place in the list holds the text for a missing record.
  EXPECT_EQ(table.LocationNames()->Value(), "Номер 1, (запись не найдена)");
  // Days, living price and per-day price run over the bound orders: 2 nights of O1 and 2 of O2
  // make 4, 100 × 2 + 150 × 2 make 500, and 500 / 4 is 125.
  EXPECT_EQ(table.Days()->Value(), 4);
  EXPECT_EQ(table.PriceLiving()->AsVariant(), Money("500"));
  EXPECT_EQ(table.PriceLivingPerDay()->AsVariant(), Money("125"));
  EXPECT_EQ(table.ServicesPrice()->AsVariant(), Money("99"));
  EXPECT_EQ(table.JobNames()->Value(), "Завтрак");
  // O1 comes first, then the order it is bound to.
  EXPECT_EQ(table.GetCurrentAndBindedOrders(), (TIDs{"O1", "O2"}));
}

}  // namespace
}  // namespace nuvra
