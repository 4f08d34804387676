// Stay pricing over an account folder written by the account tool, as another program of the product writes
// it: a category priced by a year of weekly rules, an item priced through its category, and a stay that runs
// across several rules, a month end and a leap day.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "AccountDescription.h"
#include "AccountDump.h"
#include "AccountWriter.h"
#include "TempFolder.h"
#include "cuDateTime.h"
#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraTableGuards.h"
#include "unStayPricingRooms.h"

namespace nuvra {
namespace {

constexpr int cWeeks = 52;
const TDateTime cYearStart = EncodeDate(2024, 1, 1);

// The rule of week k (from 1 January 2024 + 7k days) prices a night at 1000 + 10k.
int WeekPrice(int AWeek) { return 1000 + 10 * AWeek; }

nlohmann::json YearOfWeeklyRules() {
  nlohmann::json rules = nlohmann::json::array();
  for (int week = 0; week < cWeeks; ++week)
    rules.push_back({{"ID", "P" + std::to_string(week)},
                     {"TableAndFieldName", "RoomTypes.Price"},
                     {"RefID", "T1"},
                     {"ValueActualFrom", FormatDateTime("yyyy-mm-dd", cYearStart + 7 * week)},
                     {"PeriodValues", "<Prices Value=\"" + std::to_string(WeekPrice(week)) + "\"/>"}});
  return rules;
}

class PricedAccount : public ::testing::Test {
 protected:
  PricedAccount() {
    const nlohmann::json description = {
        {"tables",
         {{{"name", "RoomTypes"}, {"records", {{{"ID", "T1"}, {"Name", "Стандарт"}}}}},
          {{"name", "Rooms"}, {"records", {{{"ID", "R1"}, {"Name", "101"}, {"RoomTypeID", "T1"}, {"Places", 2}}}}},
          {{"name", "Prices"}, {"records", YearOfWeeklyRules()}}}}};
    WriteAccount(ParseAccountDescription(description), FFolder.Path() / "account");
    FDataBase = OpenAccount((FFolder.Path() / "account").string());
  }

  test::TTempFolder FFolder;
  std::unique_ptr<TNuvraDataBase> FDataBase;
};

TEST_F(PricedAccount, AStayIsPricedNightByNightByTheRuleOfEachNight) {
  const TNuvraTableReference rooms(*RoomsTable), types(*RoomTypesTable), prices(*PricesTable);
  TStayPricingRequest stay;
  stay.Locations = {"R1"};
  stay.Places = 1;
  stay.UnionPrices = true;
  stay.Period = {EncodeDate(2024, 2, 20) + 0.5, EncodeDate(2024, 3, 12) + 0.5};  // 21 nights over 29 February
  const std::vector<TStayPriceRow> rows = CalcPricingOfDataBase(stay);

  std::int64_t expected = 0;
  for (TDateTime night = EncodeDate(2024, 2, 20); night < EncodeDate(2024, 3, 12); night += 1)
    expected += WeekPrice(static_cast<int>(night - cYearStart) / 7);
  TCurrency total;
  for (const TStayPriceRow& row : rows) {
    ASSERT_TRUE(row.Price.has_value()) << "the item is priced through its category";
    total = total + *row.Price * (row.Count * row.Times);
  }
  EXPECT_EQ(total, TCurrency::FromInt(expected));
  EXPECT_EQ(rows.size(), 4u) << "equal nights merge: one row per weekly rule the stay meets";
}

}  // namespace
}  // namespace nuvra
