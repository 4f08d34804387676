// Stay pricing: period normalisation per tariff and round mode, remainders, counts per guest with and
// without associations, merging of equal rows, month ends and leap days; and a property over random stays.
#include "unStayPricing.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "StayPricingItems.h"
#include "cuDateTime.h"

namespace nuvra {
namespace {

using enum TStayTimeMode;
using enum TPricesTableValueItemKind;
using test::TStayItem;
using test::TStayItems;

// 2024 is a leap year, so the "over a leap day" case crosses 29 February.
TDateTime At(int AMonth, int ADay, int AHour = 0, int AMinute = 0) {
  return EncodeDateTime(2024, AMonth, ADay, AHour, AMinute, 0, 0);
}

// A rule with just a base value and no value items.
TPricesTableDateItem Base(int AValue) {
  TPricesTableDateItem rule;
  rule.Value = TCurrency::FromInt(AValue);
  return rule;
}

// A base of 1000 with every AEvery-th unit free.
TPricesTableDateItem EveryNthFree(int AEvery) {
  // One value item of kind pikThPiece, with Pieces set to AEvery and a zero value. For F1 from 1
  // to 7 January, nights 3 and 6 cost 0, which splits the stay into four rows.
  TPricesTableDateItem rule = Base(1000);
  TPricesTableValueItem& item = rule.AddValueItem();
  item.Kind = pikThPiece;
  item.Pieces = AEvery;
  item.Value = TCurrency();
  return rule;
}

// "R1": 2 places per room at 1000; "G1": 3 places per guest at 500; "F1": every 3rd unit free; "M1": 1000 up
// to January, 1200 from 1 February 2024.
TStayItems Items() {
  // Each TStayItem is built from {Places, PricePerClient, Rules}. Every item has a rule from 1
  // January, so every day the cases price has a rule.
  TStayItems items;
  items.Items["R1"] = {2, false, {{At(1, 1), Base(1000)}}};
  items.Items["G1"] = {3, true, {{At(1, 1), Base(500)}}};
  items.Items["F1"] = {1, false, {{At(1, 1), EveryNthFree(3)}}};
  // Price takes the latest rule starting on or before the day: 31 January gives 1000 and 1
  // February gives 1200.
  items.Items["M1"] = {1, false, {{At(1, 1), Base(1000)}, {At(2, 1), Base(1200)}}};
  return items;
}

TStayPriceRow Row(const char* AItem, TDateTime AFromDate, double ACount, double ATimes, int APrice) {
  return {AItem, AFromDate, ACount, ATimes, TCurrency::FromInt(APrice)};
}

// Empty braces for RoundModes give {0, 0}, the default rounding for hours and for days.
struct TCase {
  const char* Name;
  TStayPricingRequest Request;
  TStayRoundModes RoundModes;
  std::vector<TStayPriceRow> Expected;
};

// By default, rows of equal units are united and one place is asked for.
TStayPricingRequest Stay(TIDs AItems, TStayTimeMode AMode, TDateTime AStart, TDateTime AFinish, bool AUnion = true,
                         int APlaces = 1) {
  TStayPricingRequest request;
  request.Locations = std::move(AItems);
  request.TimeMode = AMode;
  request.Period = {AStart, AFinish};
  request.UnionPrices = AUnion;
  request.Places = APlaces;
  return request;
}

// One guest per association text, named C0, C1 and so on, so Clients and ClientToItemsAssocs have
// the same length.
TStayPricingRequest WithGuests(TStayPricingRequest ARequest, std::vector<std::string> AAssocs) {
  for (std::size_t guest = 0; guest < AAssocs.size(); ++guest) ARequest.Clients.push_back("C" + std::to_string(guest));
  ARequest.ClientToItemsAssocs = std::move(AAssocs);
  return ARequest;
}

std::vector<TCase> Cases() {
  // From 14:00 on 1 January to 12:00 on 4 January. By dates this is 3 nights, which rounding mode
  // 999 turns into 2 and mode 1000 keeps at 3.
  const TDateTimePeriod dayStay{At(1, 1, 14), At(1, 4, 12)};
  const TDateTime hourStart = At(1, 1, 10);
  // From 10:00 to 12:05 is 2 hours and 5 minutes. The last 5 minutes count as 1 hour by default or
  // with mode 1000, as 0.25 with mode 15, as 10/60 with mode 10, as 0.5 with mode 30, and as
  // exactly 5/60 with mode -1.
  const TDateTime hourFinish = At(1, 1, 12, 5);
  const auto hours = [&](bool AUnion) { return Stay({"R1"}, stmHours, hourStart, hourFinish, AUnion); };
  TStayPricingRequest noPrices = Stay({"R1"}, stmDays, dayStay.Start, dayStay.Finish);
  // A price number of -1 yields no rows at all, as the "no price list" case expects.
  noPrices.PriceNumber = -1;
  return {
      {"days, united", Stay({"R1"}, stmDays, dayStay.Start, dayStay.Finish), {}, {Row("R1", At(1, 1), 1, 3, 1000)}},
      {"days, one row per day",
       Stay({"R1"}, stmDays, dayStay.Start, dayStay.Finish, false),
       {},
       {Row("R1", At(1, 1), 1, 1, 1000), Row("R1", At(1, 2), 1, 1, 1000), Row("R1", At(1, 3), 1, 1, 1000)}},
      {"days rounded up",
       Stay({"R1"}, stmDays, dayStay.Start, dayStay.Finish),
       {0, 1000},
       {Row("R1", At(1, 1), 1, 3, 1000)}},
      {"days rounded down",
       Stay({"R1"}, stmDays, dayStay.Start, dayStay.Finish),
       {0, 999},
       {Row("R1", At(1, 1), 1, 2, 1000)}},
      {"a stay within one date",
       Stay({"R1"}, stmDays, At(1, 5, 10), At(1, 5, 18)),
       {},
       {Row("R1", At(1, 5), 1, 1, 1000)}},
      {"hours, default rounding", hours(true), {}, {Row("R1", At(1, 1), 1, 3, 1000)}},
      {"hours, 15 minutes", hours(true), {15, 0}, {Row("R1", At(1, 1), 1, 2.25, 1000)}},
      {"hours, 10 minutes", hours(true), {10, 0}, {Row("R1", At(1, 1), 1, 2 + 10.0 / 60, 1000)}},
      {"hours, 30 minutes", hours(true), {30, 0}, {Row("R1", At(1, 1), 1, 2.5, 1000)}},
      {"hours, whole hours up", hours(true), {1000, 0}, {Row("R1", At(1, 1), 1, 3, 1000)}},
      {"hours, not rounded", hours(true), {-1, 0}, {Row("R1", At(1, 1), 1, 2 + 5.0 / 60, 1000)}},
      {"hours, one row per hour",
       hours(false),
       {15, 0},
       {Row("R1", At(1, 1), 1, 1, 1000), Row("R1", At(1, 1), 1, 1, 1000), Row("R1", At(1, 1), 1, 0.25, 1000)}},
      {"months with a remainder",
       Stay({"R1"}, stmMonths, At(1, 10), At(2, 25)),
       {},
       {Row("R1", At(1, 10), 1, 2, 1000)}},
      {"months, one row per month",
       Stay({"R1"}, stmMonths, At(1, 10), At(2, 25), false),
       {},
       {Row("R1", At(1, 10), 1, 1, 1000), Row("R1", At(2, 10), 1, 1, 1000)}},
      {"a price change is never merged",
       Stay({"F1"}, stmDays, At(1, 1), At(1, 7)),
       {},
       {Row("F1", At(1, 1), 1, 2, 1000), Row("F1", At(1, 3), 1, 1, 0), Row("F1", At(1, 4), 1, 2, 1000),
        Row("F1", At(1, 6), 1, 1, 0)}},
      {"across a month end with a new rule",
       Stay({"M1"}, stmDays, At(1, 30), At(2, 2)),
       {},
       {Row("M1", At(1, 30), 1, 2, 1000), Row("M1", At(2, 1), 1, 1, 1200)}},
      {"over a leap day", Stay({"M1"}, stmDays, At(2, 28, 14), At(3, 2, 12)), {}, {Row("M1", At(2, 28), 1, 3, 1200)}},
      {"guests on their places",
       WithGuests(Stay({"G1"}, stmDays, At(1, 1), At(1, 2), true, 3), {"G1#1", "G1#2"}),
       {},
       {Row("G1", At(1, 1), 1, 1, 500), Row("G1", At(1, 1), 1, 1, 500), Row("G1", At(1, 1), 1, 1, 500)}},
      {"per guest without associations",
       Stay({"G1"}, stmDays, At(1, 1), At(1, 2), true, 2),
       {},
       {Row("G1", At(1, 1), 2, 1, 500)}},
      {"per room uses up its places",
       Stay({"R1", "G1"}, stmDays, At(1, 1), At(1, 2), true, 4),
       {},
       {Row("R1", At(1, 1), 1, 1, 1000), Row("G1", At(1, 1), 2, 1, 500)}},
      {"associations with other items and unknown places",
       WithGuests(Stay({"R1", "G1"}, stmDays, At(1, 1), At(1, 2), true, 3), {"R1#1+G1#3", "G1#7 X9#1"}),
       {},
       {Row("G1", At(1, 1), 1, 1, 500), Row("R1", At(1, 1), 1, 1, 1000), Row("G1", At(1, 1), 0, 1, 500)}},
      {"an unknown item is skipped",
       Stay({"X9", "R1"}, stmDays, At(1, 1), At(1, 2)),
       {},
       {Row("R1", At(1, 1), 1, 1, 1000)}},
      {"no price list", noPrices, {}, {}},
  };
}

// Each case gets its own freshly built items.
TEST(StayPricing, Cases) {
  for (const TCase& test : Cases()) {
    TStayItems items = Items();
    EXPECT_EQ(CalcPricing(test.Request, items, test.RoundModes), test.Expected) << test.Name;
  }
}

// Places are split on '+' and on spaces, quotes are dropped, and a place that is missing or not a
// number becomes 0. Empty text gives no places.
TEST(StayPricing, AssociationTexts) {
  EXPECT_EQ(ParseClientToItemsAssoc("R1#1+R2#x + \"R3#2\" R4"),
            (std::vector<TItemPlace>{{"R1", 1}, {"R2", 0}, {"R3", 2}, {"R4", 0}}));
  EXPECT_TRUE(ParseClientToItemsAssoc("").empty());
}

// One priced unit of a stay as the test derives it on its own.
struct TUnit {
  TNullableCurrency Price;
  double Units;
};

// The units of a stay of one per-room item, from the written rules of normalisation and remainders.
std::vector<TUnit> UnitsOf(TStayItems& AItems, const TStayPricingRequest& ARequest, const TStayRoundModes& AModes) {
  // Models a stay independently of CalcPricing: it walks from start to finish one unit at a time
  // and prices each unit through the same TStayItems.
  std::vector<TUnit> units;
  const TID& item = ARequest.Locations.front();
  std::int64_t start = MinuteNumber(ARequest.Period.Start);
  std::int64_t finish = MinuteNumber(ARequest.Period.Finish);
  // Outside hours mode, both ends are cut to midnight. A stay within one date, such as 10:00 to
  // 18:00 on 5 January, becomes one whole day.
  if (ARequest.TimeMode != stmHours) {
    start = DayNumber(start) * cMinutesPerDay;
    finish = DayNumber(finish) * cMinutesPerDay;
    if (finish == start) finish += cMinutesPerDay;
  }
  const TDateTime from = MinuteToDateTime(start);
  // The last priced day is the one before the normalised finish.
  const TDateTime to = MinuteToDateTime(finish - cMinutesPerDay);
  for (std::int64_t p = start; p < finish;) {
    const TDateTime on = MinuteToDateTime(p);
    switch (ARequest.TimeMode) {
      case stmDays:
        units.push_back({AItems.Price(item, DaysUnit({from, to}, on)), 1});
        p += cMinutesPerDay;
        break;
      case stmHours: {
        const std::int64_t left = finish - p;
        const int mode = AModes.HourOrdersRoundMode;
        double share = 1;
        if (left < 60)
          share = mode == -1 ? left / 60.0 : mode > 0 && mode < 1000 ? ((left + mode - 1) / mode * mode) / 60.0 : 1;
        units.push_back({AItems.Price(item, HoursUnit({from, MinuteToDateTime(finish)}, on)), share});
        p += 60;
        break;
      }
      case stmMonths: {
        const std::int64_t next = MinuteNumber(IncMonth(on, 1));
        units.push_back(
            {AItems.Price(item, MonthsUnit({from, to}, on)), next > finish ? double((finish - p) / 43830 + 1) : 1});
        p = next;
        break;
      }
    }
  }
  return units;
}

// A random rule of one of the plain kinds.
TPricesTableDateItem RandomRule(std::mt19937& ARandom) {
  std::uniform_int_distribution<int> price(0, 5000);
  std::uniform_int_distribution<int> small(0, 6);
  TPricesTableDateItem rule = Base(price(ARandom));
  // The value 0 to 6 taken modulo 4 gives 0 to 3 items. Kinds, apply modes and next-item modes are
  // drawn only from the first few values of their enums.
  const int itemCount = small(ARandom) % 4;
  for (int index = 0; index < itemCount; ++index) {
    TPricesTableValueItem& item = rule.AddValueItem();
    item.Kind = static_cast<TPricesTableValueItemKind>(small(ARandom) % 3);
    item.Pieces = 1 + small(ARandom);
    item.Value = TCurrency::FromInt(price(ARandom));
    item.ValueIsPercent = small(ARandom) == 0;
    item.WeekDaysUsed.Include(1 + small(ARandom));
    item.WeekDaysIgnored.Include(1 + small(ARandom) * 2);
    item.ApplyMode = static_cast<TPricesTableValueItemApplyMode>(small(ARandom) % 3);
    item.NextItemsMode = static_cast<TPricesTableValueItemNextItemsMode>(small(ARandom) % 2);
  }
  return rule;
}

TEST(StayPricing, RowsSumTheUnitsAndNeverHideAPriceChange) {
  // A fixed seed makes every run repeat the same 300 stays.
  std::mt19937 random(20240229);
  std::uniform_int_distribution<int> mode(0, 2);
  std::uniform_int_distribution<int> minute(0, 365 * 24 * 60);
  std::uniform_int_distribution<int> ruleCount(1, 4);
  const int hourModes[] = {0, -1, 10, 15, 20, 30, 1000};
  for (int run = 0; run < 300; ++run) {
    TStayItems items;
    TStayItem& item = items.Items["R1"];
    for (int rule = ruleCount(random); rule > 0; --rule)
      item.Rules[DateOf(At(1, 1) + minute(random) / 1440.0)] = RandomRule(random);
    // A rule dated 31 December 2023 comes before any start drawn, so every unit has a rule.
    item.Rules[At(1, 1) - 1] = RandomRule(random);
    const TStayTimeMode timeMode = static_cast<TStayTimeMode>(mode(random));
    // The longest stay drawn: 72 hours, 40 days, or 400 days in months mode.
    const int span = timeMode == stmHours ? 60 * 72 : timeMode == stmDays ? 60 * 24 * 40 : 60 * 24 * 400;
    const TDateTime start = At(1, 1) + minute(random) / 1440.0;
    const TDateTime finish = start + std::uniform_int_distribution<int>(1, span)(random) / 1440.0;
    const TStayPricingRequest request = Stay({"R1"}, timeMode, start, finish);
    // The hour round mode cycles through all seven modes across the runs.
    const TStayRoundModes modes{hourModes[run % 7], 0};

    const std::vector<TUnit> units = UnitsOf(items, request, modes);
    const std::vector<TStayPriceRow> rows = CalcPricing(request, items, modes);
    std::size_t unit = 0;
    long double rowsSum = 0;
    long double unitsSum = 0;
    for (const TStayPriceRow& row : rows) {
      rowsSum += (row.Price ? row.Price->ToDouble() : 0) * row.Times;
      // The units the row holds, each at the row's price.
      for (double held = 0; held < row.Times - 1e-9 && unit < units.size(); held += units[unit++].Units)
        ASSERT_EQ(units[unit].Price, row.Price) << "run " << run << " unit " << unit;
    }
    // Every unit was taken, so the rows cover the whole stay.
    EXPECT_EQ(unit, units.size()) << "run " << run;
    for (const TUnit& each : units) unitsSum += (each.Price ? each.Price->ToDouble() : 0) * each.Units;
    // The total of price times units matches between the rows and the modelled units.
    EXPECT_NEAR(double(rowsSum), double(unitsSum), 1e-6) << "run " << run;
  }
}

}  // namespace
}  // namespace nuvra
