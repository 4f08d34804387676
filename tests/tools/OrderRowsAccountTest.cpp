// The order rows over an account folder written by the account tool, as another program of the product
// writes it: the rows' money and the orders' sums come from rows read from table files.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "AccountDescription.h"
#include "AccountDump.h"
#include "AccountWriter.h"
#include "TempFolder.h"
#include "unCustomJobsTable.h"
#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOrderLivingTable.h"

namespace nuvra {
namespace {

// Each test gets its own temporary folder, into which the constructor writes an account from a
// JSON description and then opens it, so every table read below comes from files on disk.
class OrderRowsAccount : public ::testing::Test {
 protected:
  OrderRowsAccount() {
    // O1 has two living rows of Kind 0 (L1 at 3 × 10.5 with no Days, L2 at 100 for 2 days with 10
    // % off) and a Kind 2 row L3 that only the deposit sum picks up; L4 belongs to O2, so sums by
    // order must keep the orders apart.
    const nlohmann::json description = {
        {"tables",
         {{{"name", "Services"}, {"records", {{{"ID", "SV1"}, {"Name", "Завтрак"}, {"Measure", "шт."}}}}},
          {{"name", "OrderLiving"},
           {"records",
            {{{"ID", "L1"}, {"OrderID", "O1"}, {"Kind", 0}, {"Price", "10.5"}, {"Count", 3}},
             {{"ID", "L2"},
              {"OrderID", "O1"},
              {"Kind", 0},
              {"Price", "100"},
              {"Count", 1},
              {"Days", 2},
              {"Discount", 10}},
             {{"ID", "L3"}, {"OrderID", "O1"}, {"Kind", 2}, {"Price", "500"}, {"Count", 1}},
             {{"ID", "L4"}, {"OrderID", "O2"}, {"Kind", 0}, {"Price", "7"}, {"Count", 1}}}}},
          {{"name", "OrderServices"},
           {"records",
            {{{"ID", "S1"},
              {"OrderID", "O1"},
              {"ServiceID", "SV1"},
              {"Price", "999.99"},
              {"Count", 1},
              {"Discount", 15},
              {"DiscountFixed", "10"}}}}}}}};
    // The folder must be written before OpenAccount reads it back.
    WriteAccount(ParseAccountDescription(description), (FFolder.Path() / "account").string());
    FDataBase = OpenAccount((FFolder.Path() / "account").string());
  }

  // Declared before FDataBase so it is destroyed after it: the database is closed before the
  // folder is removed.
  test::TTempFolder FFolder;
  std::unique_ptr<TNuvraDataBase> FDataBase;
};

TEST_F(OrderRowsAccount, SumsAndRowMoneyComeFromTheRowsInTheFiles) {
  // The references keep the tables loaded for the test; the Services dictionary is among them
  // because a service row's FullName is read from it.
  const TNuvraTableReference living(*OrderLivingTable), services(*OrderServicesTable), dictionary(*ServicesTable);
  auto& rows = dynamic_cast<TOrderLivingTable&>(*OrderLivingTable);
  EXPECT_EQ(rows.CalcLivingSumm({"O1"}), StrToCurrency("211.5"));  // 31.5 + 200 less 10 %
  // Before the discount: 31.5 + 200.
  EXPECT_EQ(rows.CalcLivingPreSumm({"O1"}), StrToCurrency("231.5"));
  EXPECT_EQ(rows.CalcDepositSumm({"O1"}), StrToCurrency("500"));
  EXPECT_EQ(rows.CalcLivingSumm({"O2"}), StrToCurrency("7"));

  auto& jobs = dynamic_cast<TCustomJobsTable&>(*OrderServicesTable);
  ASSERT_TRUE(jobs.Locate("S1"));
  // 15 % of 999.99 counts as 150, and the fixed 10 is added to it, giving 160; Summ is 999.99 less
  // that.
  EXPECT_EQ(jobs.DiscountValue()->AsVariant(), TVariant::FromCurrency(StrToCurrency("160")));
  EXPECT_EQ(jobs.Summ()->AsVariant(), TVariant::FromCurrency(StrToCurrency("839.99")));
  EXPECT_EQ(jobs.FullName()->AsVariant(), TVariant("Завтрак"));
  EXPECT_EQ(jobs.CalcSumm({"O1"}), StrToCurrency("839.99"));
}

}  // namespace
}  // namespace nuvra
