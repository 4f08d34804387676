// The rule documents of price lists: the packed form and what ValueOn gives a unit for every item kind, skip
// test, apply and next mode, rounding and week day.
#include "unPriceRules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "cuDateTime.h"
#include "cuLog.h"
#include "unPriceValueOn.h"

namespace nuvra {
namespace {

using enum TPricesTableValueItemKind;
using enum TPricesTableValueItemApplyMode;
using enum TPricesTableValueItemNextItemsMode;

TCurrency Money(std::string_view AText) { return StrToCurrency(AText); }

// Rule results are compared as text, and a missing value is written as "Null" so that it can
// appear in the expected column.
std::string Text(const TNullableCurrency& AValue) { return AValue ? CurrencyToStr(*AValue) : "Null"; }

// Monday 1 January 2024 and the days after it.
TDateTime Day(int AOffset) { return EncodeDate(2024, 1, 1) + AOffset; }
// The hour is added as a fraction of a day: hour 12 is 0.5 after midnight.
TDateTime Moment(int ADayOffset, int AHour) { return Day(ADayOffset) + AHour / 24.0; }

// The rule's base value comes from ABase, and the optional callback adds its value items.
TPricesTableDateItem Rule(std::string_view ABase, const std::function<void(TPricesTableDateItem&)>& AItems = {}) {
  TPricesTableDateItem rule;
  rule.Value = Money(ABase);
  if (AItems) AItems(rule);
  return rule;
}

// Returns a reference to the appended item so that callers can set further fields such as Pieces
// on it.
TPricesTableValueItem& Item(TPricesTableDateItem& ARule, TPricesTableValueItemKind AKind, std::string_view AValue) {
  TPricesTableValueItem& item = ARule.AddValueItem();
  item.Kind = AKind;
  item.Value = Money(AValue);
  return item;
}

// Week days are numbered from 1 for Monday, since 1 January 2024 is a Monday and Days({1}) skips
// Day(0).
TWeekDaySet Days(std::initializer_list<int> ADays) {
  TWeekDaySet set;
  for (int day : ADays) set.Include(day);
  return set;
}

// A day of a stay of ADays days from Monday 1 January 2024.
TPriceUnit StayDay(int ADays, int AIndex) { return DaysUnit({Day(0), Day(ADays - 1)}, Day(AIndex)); }

struct TValueOnCase {
  const char* Name;
  TPricesTableDateItem Rule;
  TPriceUnit Unit;
  std::string Expected;
};

std::vector<TValueOnCase> ValueOnCases() {
  // With Pieces 7 and value 0, zero-based indexes 6 and 13, which are the 7th and 14th nights, are
  // free.
  const auto everySeventhFree = Rule("1000", [](auto& R) { Item(R, pikThPiece, "0").Pieces = 7; });
  // With Pieces left as it is, the cases put the boundary after the 10th unit. NextPiecesOnly
  // prices only the units past it at 800, otherwise every unit is priced at 800 once the count is
  // large enough.
  const auto fromTenth = [](bool ANextOnly) {
    return Rule("1000", [ANextOnly](auto& R) { Item(R, pikMoreThanPieces, "800").NextPiecesOnly = ANextOnly; });
  };
  // The first item uses pnimContinue, so the second item still applies afterwards. The second
  // item's ApplyMode decides: low only keeps the lower 900, while high only and replace give 950.
  const auto twoItems = [](TPricesTableValueItemApplyMode AMode) {
    return Rule("1000", [AMode](auto& R) {
      Item(R, pikMoreThanPieces, "900").Pieces = 1;
      R.Items.back().NextItemsMode = pnimContinue;
      TPricesTableValueItem& second = Item(R, pikMoreThanPieces, "950");
      second.Pieces = 1;
      second.ApplyMode = AMode;
    });
  };
  // 33.333 percent of 100 is 33.333. Break returns it with every decimal kept, while continue
  // rounds it to 33.33.
  const auto percent = [](TPricesTableValueItemNextItemsMode AMode) {
    return Rule("100", [AMode](auto& R) {
      TPricesTableValueItem& item = Item(R, pikMoreThanPieces, "33.333");
      item.Pieces = 1;
      item.ValueIsPercent = true;
      item.NextItemsMode = AMode;
    });
  };
  // Monday to Friday are priced 100 to 500 and Sunday, index 6, is 700. Saturday, index 5, is left
  // without a value and so prices as Null.
  const auto weekValues = [] {
    TPricesTableDateItem rule;
    rule.Week = true;
    for (int day = 1; day <= 5; ++day) rule.WeekValues[day - 1] = TCurrency::FromInt(100 * day);
    rule.WeekValues[6] = TCurrency::FromInt(700);
    return rule;
  }();
  // The item prices every unit at 500, so a result of 1000 shows that the skip condition set by
  // ASkip held.
  const auto skipping = [](const std::function<void(TPricesTableValueItem&)>& ASkip) {
    return Rule("1000", [ASkip](auto& R) {
      TPricesTableValueItem& item = Item(R, pikThPiece, "500");
      item.Pieces = 1;
      ASkip(item);
    });
  };
  // The 9-to-17 window holds 8 hours of the 8-to-20 period, so Pieces 8 is met and Pieces 9 is
  // not.
  const auto hourWindow = [](int APieces) {
    return Rule("1000", [APieces](auto& R) {
      TPricesTableValueItem& item = Item(R, pikMoreThanPieces, "700");
      item.Pieces = APieces;
      item.FromHour = 9;
      item.ToHour = 17;
    });
  };
  // Kind 2 needs every used day to fall within the stay and prices only the used days themselves.
  // The Saturday-to-Sunday stay lacks a Friday and so stays at the base.
  const auto fridayAndSaturday = Rule("1000", [](auto& R) {
    Item(R, pikAllWeekDaysUsed, "1500").WeekDaysUsed = Days({5, 6});
  });
  // A formula that fails, gives no number or gives ЛОЖЬ leaves the base value. {INDEX} is
  // one-based: a count of 5 and index 2 give 5*10+3 = 53.
  const auto formula = [](std::string_view AFormula) {
    return Rule("1000", [AFormula](auto& R) { Item(R, pikCustom, "0").Formula = std::string(AFormula); });
  };
  const TDateTimePeriod dayHours{Moment(0, 8), Moment(0, 20)};
  return {
      {"kind 1: the 6th index is free", everySeventhFree, StayDay(14, 6), "0"},
      {"kind 1: the 13th index is free", everySeventhFree, StayDay(14, 13), "0"},
      {"kind 1: other nights at the base", everySeventhFree, StayDay(14, 5), "1000"},
      {"kind 1 with no pieces never applies", Rule("1000", [](auto& R) { Item(R, pikThPiece, "0").Pieces = 0; }),
       StayDay(14, 6), "1000"},
      {"kind 1 by thing index", Rule("50", [](auto& R) { Item(R, pikThPiece, "10").Pieces = 2; }),
       ThingsUnit(1, 3, Day(0)), "10"},
      {"kind 0 next only: the 10th unit at the base", fromTenth(true), StayDay(12, 9), "1000"},
      {"kind 0 next only: the 11th unit", fromTenth(true), StayDay(12, 10), "800"},
      {"kind 0 next only: the 12th unit", fromTenth(true), StayDay(12, 11), "800"},
      {"kind 0: all twelve", fromTenth(false), StayDay(12, 0), "800"},
      {"kind 0: none of nine", fromTenth(false), StayDay(9, 8), "1000"},
      {"kind 0 in things mode counts things", fromTenth(false), ThingsUnit(0, 10, Day(0)), "800"},
      {"replace, then low only", twoItems(pamLowOnly), StayDay(1, 0), "900"},
      {"replace, then high only", twoItems(pamHighOnly), StayDay(1, 0), "950"},
      {"replace, then replace", twoItems(pamAppy), StayDay(1, 0), "950"},
      {"break keeps every decimal", percent(pnimBreak), StayDay(1, 0), "33.333"},
      {"continue rounds to cents", percent(pnimContinue), StayDay(1, 0), "33.33"},
      {"a week value", weekValues, StayDay(7, 2), "300"},
      {"a Saturday without a value is Null", weekValues, StayDay(7, 5), "Null"},
      {"ignored week day", skipping([](auto& I) { I.WeekDaysIgnored = Days({1}); }), StayDay(3, 0), "1000"},
      {"other week day", skipping([](auto& I) { I.WeekDaysIgnored = Days({1}); }), StayDay(3, 1), "500"},
      {"before PieceIndexFrom", skipping([](auto& I) { I.PieceIndexFrom = 3; }), StayDay(9, 2), "1000"},
      {"at PieceIndexFrom", skipping([](auto& I) { I.PieceIndexFrom = 3; }), StayDay(9, 3), "500"},
      {"after PieceIndexTo", skipping([](auto& I) { I.PieceIndexTo = 5; }), StayDay(9, 6), "1000"},
      {"at PieceIndexTo", skipping([](auto& I) { I.PieceIndexTo = 5; }), StayDay(9, 5), "500"},
      {"before FromHour", skipping([](auto& I) { I.FromHour = 10; }), HoursUnit(dayHours, Moment(0, 9)), "1000"},
      {"after ToHour", skipping([](auto& I) { I.ToHour = 18; }), HoursUnit(dayHours, Moment(0, 19)), "1000"},
      {"in the ToHour hour", skipping([](auto& I) { I.ToHour = 18; }), HoursUnit(dayHours, Moment(0, 18)), "500"},
      {"hour window holds 8 hours", hourWindow(8), HoursUnit(dayHours, Moment(0, 10)), "700"},
      {"hour window holds no 9 hours", hourWindow(9), HoursUnit(dayHours, Moment(0, 10)), "1000"},
      {"hour window only on the first day", hourWindow(1), HoursUnit({Moment(0, 8), Moment(1, 20)}, Moment(1, 10)),
       "1000"},
      {"kind 2 on a used day", fridayAndSaturday, StayDay(7, 5), "1500"},
      {"kind 2 on another day", fridayAndSaturday, StayDay(7, 0), "1000"},
      {"kind 2 without a Friday in the stay", fridayAndSaturday, DaysUnit({Day(5), Day(6)}, Day(5)), "1000"},
      {"kind 3 on a Saturday", formula("ЕСЛИ({WEEKDAY}>5;{DEFVALUE}*1.2;ЛОЖЬ)"), StayDay(7, 5), "1200"},
      {"kind 3 false", formula("ЕСЛИ({WEEKDAY}>5;{DEFVALUE}*1.2;ЛОЖЬ)"), StayDay(7, 0), "1000"},
      {"kind 3 count and index", formula("{COUNT}*10+{INDEX}"), StayDay(5, 2), "53"},
      {"kind 3 dates", formula("{FINISHDATE}-{STARTDATE}"), StayDay(5, 2), "4"},
      {"kind 3 syntax error", formula("1+"), StayDay(5, 2), "1000"},
      {"kind 3 without a number", formula("\"abc\""), StayDay(5, 2), "1000"},
      {"kind 3 failing", formula("1/0"), StayDay(5, 2), "1000"},
      {"months mode counts average months", fromTenth(false), MonthsUnit({Day(0), Day(310)}, Day(0)), "800"},
  };
}

// A fresh context is made for each case, so nothing carries over between cases.
TEST(PriceRules, ValueOnCases) {
  for (TValueOnCase& test : ValueOnCases()) {
    TPriceLookupContext context;
    EXPECT_EQ(Text(ValueOn(test.Rule, test.Unit, context)), test.Expected) << test.Name;
  }
}

TEST(PriceRules, AFailingFormulaIsLoggedAndDoesNotApply) {
  test::TTempFolder folder;
  // FreeMajor is called before the log is read so that its lines are in the file when they are
  // counted.
  TLog::CreateMajor(folder / "log.txt", 0, 0);
  TPriceLookupContext context;
  for (const char* formula : {"1+", "1/0"}) {
    TPricesTableDateItem rule = Rule("1000", [formula](auto& R) { Item(R, pikCustom, "0").Formula = formula; });
    EXPECT_EQ(Text(ValueOn(rule, StayDay(1, 0), context)), "1000") << formula;
  }
  TLog::FreeMajor();
  std::ifstream log(folder / "log.txt");
  int errors = 0;
  for (std::string line; std::getline(log, line);)
    if (line.find("E;Prices.ValueOn") != std::string::npos) ++errors;
  // One error line is expected for each failing formula: one for the syntax error and one for the
  // division by zero.
  EXPECT_EQ(errors, 2);
}

TEST(PriceRules, AnOverriddenWeekDayPricesAsTheOverridingDay) {
  TPricesTableDateItem rule;
  rule.Week = true;
  for (int day = 1; day <= 7; ++day) rule.WeekValues[day - 1] = TCurrency::FromInt(100 * day);
  TPriceLookupContext context;
  // Monday, Day(0), is made to price as day 6, Saturday, giving 600. The following Tuesday keeps
  // its own 200.
  context.WeekDays.Override(DayNumber(MinuteNumber(Day(0))), 6);
  EXPECT_EQ(Text(ValueOn(rule, StayDay(2, 0), context)), "600");
  EXPECT_EQ(Text(ValueOn(rule, StayDay(2, 1), context)), "200");
}

TEST(PriceRules, UnitIndexAndCountPerMode) {
  struct TCase {
    const char* Name;
    TPriceUnit Unit;
    std::int64_t Index;
    std::int64_t Count;
  };
  const TCase cases[] = {
      {"days", DaysUnit({Day(0), Day(3)}, Day(2)), 2, 4},
      {"hours", HoursUnit({Moment(0, 10), Moment(0, 12) + 5.0 / 1440}, Moment(0, 12)), 2, 3},
      {"months", MonthsUnit({Day(0), Day(59)}, Day(31)), 1, 2},
      {"things", ThingsUnit(4, 9, Day(0)), 4, 9},
  };
  for (const TCase& test : cases) {
    EXPECT_EQ(test.Unit.Index, test.Index) << test.Name;
    EXPECT_EQ(test.Unit.Count, test.Count) << test.Name;
  }
}

// The rule sets fields of every item kind, so reading back its packed form must restore each field
// for equality to hold.
TEST(PriceRules, PackedFormRoundTrip) {
  TPricesTableDateItem rule = Rule("1000.5");
  Item(rule, pikMoreThanPieces, "800").NextPiecesOnly = true;
  TPricesTableValueItem& seventh = Item(rule, pikThPiece, "0");
  seventh.Pieces = 7;
  seventh.WeekDaysIgnored = Days({6, 7});
  seventh.PieceIndexFrom = 2;
  seventh.PieceIndexTo = 30;
  TPricesTableValueItem& weekend = Item(rule, pikAllWeekDaysUsed, "-10");
  weekend.WeekDaysUsed = Days({5, 6});
  weekend.ValueIsPercent = true;
  weekend.ApplyMode = pamLowOnly;
  weekend.NextItemsMode = pnimContinue;
  TPricesTableValueItem& custom = rule.AddValueItem();
  custom.Kind = pikCustom;
  custom.Formula = "ЕСЛИ({WEEKDAY}>5;{DEFVALUE}*1.2;ЛОЖЬ)";
  custom.FromHour = 9;
  custom.ToHour = 18;
  custom.ApplyMode = pamHighOnly;

  TPricesTableDateItem read;
  read.SetAsPackedString(rule.GetAsPackedString());
  EXPECT_EQ(read, rule);

  TPricesTableDateItem week;
  week.Week = true;
  week.WeekValues[0] = Money("100");
  week.WeekValues[5] = Money("600.25");
  // The same read object is reused, so the check also shows that SetAsPackedString replaces the
  // earlier items rather than adding to them.
  read.SetAsPackedString(week.GetAsPackedString());
  EXPECT_EQ(read, week);
}

TEST(PriceRules, PackedFormText) {
  const TPricesTableDateItem rule = Rule("1000", [](auto& R) { Item(R, pikThPiece, "0").Pieces = 7; });
  // Pieces is written as the "Days" attribute, and lines end in CRLF with items indented by a tab.
  // A rule with no value and no items packs to "<Prices/>".
  EXPECT_EQ(rule.GetAsPackedString(),
            "<Prices Value=\"1000\">\r\n\t<Item Kind=\"1\" Days=\"7\" Value=\"0\" ValueIsPercent=\"0\" "
            "ApplyMode=\"0\" NextItemsMode=\"0\"/>\r\n</Prices>");
  TPricesTableDateItem empty;
  EXPECT_EQ(empty.GetAsPackedString(), "<Prices/>");
}

TEST(PriceRules, ReadingDefaults) {
  TPricesTableDateItem rule;
  // An unreadable value leaves Value empty, and a bare Item reads as a default item. Kind 1
  // without "Days" gets Pieces 10, and the decimal comma in "12,5" reads as 12.5.
  rule.SetAsPackedString("<Prices Value=\"abc\"><Item/><Item Kind=\"1\" Value=\"12,5\"/></Prices>");
  EXPECT_FALSE(rule.Value.has_value());
  ASSERT_EQ(rule.Items.size(), 2U);
  EXPECT_EQ(rule.Items[0], TPricesTableValueItem());
  EXPECT_EQ(rule.Items[1].Kind, pikThPiece);
  EXPECT_EQ(rule.Items[1].Pieces, 10);
  EXPECT_EQ(rule.Items[1].Value, Money("12.5"));
  TNullableCurrency value;
  // A rule with items is not a simple fixed value, while a value with no items is one and is
  // returned through value.
  EXPECT_FALSE(rule.IsSimpleFixedValue(value));
  rule.SetAsPackedString("<Prices Value=\"750\"/>");
  EXPECT_TRUE(rule.IsSimpleFixedValue(value));
  EXPECT_EQ(value, Money("750"));
}

}  // namespace
}  // namespace nuvra
