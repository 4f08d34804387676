// Pricing a 30-night and a 365-night stay of one room through the items and price tables of an account:
// the room's day price has a year of weekly rules, each with 20 items of every kind. A stay of 365 nights
// must cost less than 20 times one of 30 (no re-scan of the rules or the rows per night).

#include <benchmark/benchmark.h>

#include <string>

#include "RoomsAccount.h"
#include "unPriceRules.h"
#include "unStayPricingRooms.h"

namespace {

using namespace nuvra;

constexpr int cItemsPerRule = 20;
constexpr int cWeeksOfRules = 52;

TDateTime FirstDay() { return EncodeDate(2025, 1, 1); }

// 20 items: "from the n-th night" and "every n-th night" items, week-end prices and one formula, most of
// them letting the next items apply too.
std::string WeekRule(int AWeek) {
  using enum TPricesTableValueItemKind;
  TPricesTableDateItem rule;
  rule.Value = TCurrency::FromInt(3000 + 10 * AWeek);
  for (int index = 0; index < cItemsPerRule; ++index) {
    TPricesTableValueItem& item = rule.AddValueItem();
    item.Kind = index == cItemsPerRule - 1 ? pikCustom : static_cast<TPricesTableValueItemKind>(index % 3);
    item.Pieces = 3 + index;
    item.Value = TCurrency::FromInt(90 - index);
    item.ValueIsPercent = true;
    item.WeekDaysUsed.Include(5);
    item.WeekDaysUsed.Include(6);
    item.ApplyMode = static_cast<TPricesTableValueItemApplyMode>(index % 3);
    item.NextItemsMode = TPricesTableValueItemNextItemsMode::pnimContinue;
    item.Formula = "ЕСЛИ({WEEKDAY}>5;{DEFVALUE}*1.1;ЛОЖЬ)";
  }
  return rule.GetAsPackedString();
}

// The account with room "R1" and its rules, made once for all runs.
test::TRoomsAccount& Account() {
  static test::TRoomsAccount* account = [] {
    auto* made = new test::TRoomsAccount();
    test::AddRecord(*RoomsTable, "R1", {{"Places", TVariant(2)}});
    for (int week = 0; week < cWeeksOfRules; ++week)
      test::AddRecord(*PricesTable, "P" + std::to_string(week),
                      {{"TableAndFieldName", TVariant("Rooms.Price")},
                       {"RefID", TVariant("R1")},
                       {"ValueActualFrom", TVariant::FromDateTime(FirstDay() + 7 * week)},
                       {"PeriodValues", TVariant(WeekRule(week))}});
    return made;
  }();
  return *account;
}

void PriceStay(benchmark::State& AState) {
  Account();
  TStayPricingRequest request;
  request.Locations = {"R1"};
  request.UnionPrices = true;
  request.Places = 1;
  const TDateTime start = FirstDay() + 20 + 0.5;
  request.Period = {start, start + double(AState.range(0))};
  std::size_t rows = 0;
  for (auto _ : AState) {
    const std::vector<TStayPriceRow> priced = CalcPricingOfDataBase(request);
    rows = priced.size();
    benchmark::DoNotOptimize(priced.data());
  }
  AState.counters["rows"] = double(rows);
}
BENCHMARK(PriceStay)->Arg(30)->Arg(365)->Unit(benchmark::kMicrosecond);

}  // namespace
