// An order recalculated in one process is read by another from the transaction files the first one saved:
// the account tool, a process of its own, loads the same living and service rows (identifiers, kinds, items,
// prices, days) and the same total.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include "../domain/OrderCalcAccount.h"
#include "ProcessRunner.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unOrderLivingTable.h"
#include "unOrderServicesTable.h"

namespace nuvra {
namespace {

using test::At;
using test::Day;
using json = nlohmann::ordered_json;

// The account tool of the build the tests run from.
std::string Tool() {
  const char* build = std::getenv("NUVRA_BUILD_DIR");
  return std::string(build != nullptr ? build : ".") + "/tools/NuvraAccountTool";
}

// The records of a table the tool dumps, with the fields named.
json DumpedRecords(const std::string& AFolder, const std::string& ATable, const std::vector<std::string>& AFields) {
  std::vector<std::string> arguments = {"dump", AFolder, ATable};
  arguments.insert(arguments.end(), AFields.begin(), AFields.end());
  const test::TProcessResult result = test::RunProcess(Tool(), arguments);
  EXPECT_EQ(result.ExitCode, 0) << result.Stderr;
  return json::parse(result.Stdout)["records"];
}

// The same fields of the same table in this process.
json OwnRecords(TNuvraTable& ATable, const std::vector<std::string>& AFields) {
  json records = json::array();
  ATable.ForEachRead([&](bool&) {
    json record;
    record["ID"] = ATable.Cur();
    for (const std::string& name : AFields) {
      const TVariant value = ATable.FindField(name)->GetAsVariant();
      if (!value.IsNull()) record[name] = value.AsString();
    }
    records.push_back(std::move(record));
  });
  return records;
}

// Values as text on both sides, so that the dump's JSON numbers compare with this process's values.
json AsTexts(const json& ARecords) {
  json records = json::array();
  for (const json& record : ARecords) {
    json texts;
    for (const auto& [name, value] : record.items())
      texts[name] = value.is_string() ? value.get<std::string>() : TVariant(value.get<double>()).AsString();
    records.push_back(std::move(texts));
  }
  return records;
}

TEST(OrderRecalcReadByTool, AnotherProcessLoadsTheSameRowsAndTotal) {
  test::TOrderCalcAccount account;
  test::AddRecord(account.Orders(), "O1",
                  {{"DateFrom", Day(2)},
                   {"TimeFrom", At(9)},
                   {"DateTo", Day(7)},
                   {"RoomID", TVariant("R1")},
                   {"PriceNumber", TVariant(0)}});
  account.Recalculate("O1");
  const TNullableCurrency total = account.Recalculate("O1");
  ASSERT_TRUE(total.has_value());

  const std::string folder = account.Account().DataBase().Path();
  const std::vector<std::string> living = {"OrderID", "Kind", "LocationID", "Count", "Days", "Price"};
  const std::vector<std::string> services = {"OrderID", "ServiceID", "Count", "Price"};
  EXPECT_EQ(AsTexts(DumpedRecords(folder, "OrderLiving", living)), AsTexts(OwnRecords(account.Living(), living)));
  EXPECT_EQ(AsTexts(DumpedRecords(folder, "OrderServices", services)),
            AsTexts(OwnRecords(account.Services(), services)));
  const json orders = DumpedRecords(folder, "Orders", {"Price"});
  ASSERT_EQ(orders.size(), 1U);
  EXPECT_EQ(orders[0]["Price"], CurrencyToStr(*total));
  EXPECT_GT(account.LivingRows("O1").size(), 1U) << "the stay crosses a change of price: two rows";
  EXPECT_FALSE(account.ServiceIDs("O1").empty()) << "an early arrival adds its service";
}

}  // namespace
}  // namespace nuvra
