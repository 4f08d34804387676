// A formula's links to the values of its host: found by name when the text is set, read at every evaluation,
// found again by Relink; and the worker's clock behind СЕГОДНЯ.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cuFormula.h"
#include "unDateTime.h"

namespace nuvra {
namespace {

// A host whose links are the entries of a map; it records every name it was asked for.
class TTestHostFormula : public TCustomFormula {
 public:
  // Each link is three parts joined by "\x01". The map iterates in sorted key order, so links come
  // out in name order.
  void GetLinks(std::vector<std::string>& AList) override {
    for (const auto& [name, value] : Values) AList.push_back(name + "\x01Поле " + name + "\x01Тест");
  }
  // The name is recorded before the lookup, so the tests can count lookups. The link object points
  // at the map's value, so changing that value is seen at the next evaluation.
  TFaLinkObject FindLink(std::string_view AName) override {
    AskedNames.emplace_back(AName);
    const auto found = Values.find(AName);
    return found == Values.end() ? nullptr : &found->second;
  }
  // Copies the value through the pointer that FindLink returned as the link object.
  void GetLinkValue(TFaLinkObject ALink, TVariant& AValue) override { AValue = *static_cast<TVariant*>(ALink); }
  using TCustomFormula::Relink;

  // std::less<> lets find take the string_view directly, without building a std::string.
  std::map<std::string, TVariant, std::less<>> Values;
  std::vector<std::string> AskedNames;
};

// The value of AFormula as text, or "error: " and the text of the EFormula it raises.
std::string Evaluate(TCustomFormula& AFormula) {
  // Only EFormula is caught; any other exception escapes and fails the test.
  try {
    return AFormula.CalcValue().AsString();
  } catch (const EFormula& E) {
    return "error: " + E.Message();
  }
}

TEST(FormulaLinksTest, LinkValuesAreReadAtEveryEvaluation) {
  TTestHostFormula formula;
  formula.Values["AGE"] = 20;
  formula.SetFormula("ЕСЛИ({AGE}>=18;\"Взрослый\";\"Ребенок\")");
  EXPECT_EQ(formula.GetError(), "");
  EXPECT_EQ(Evaluate(formula), "Взрослый");
  formula.Values["AGE"] = 10;
  EXPECT_EQ(Evaluate(formula), "Ребенок");
  // One "AGE" after two evaluations: the name is looked up once, at SetFormula, and only its value
  // is re-read.
  EXPECT_EQ(formula.AskedNames, std::vector<std::string>{"AGE"});
}

TEST(FormulaLinksTest, LinkValuesOfEveryKindTakeTheFormulaConversions) {
  struct TCase {
    TVariant Value;
    std::string Formula;
    std::string Expected;
  };
  // Null acts as 0 for "+" ("1") but gives "" for "-". The text "5,5" converts for "-" (4.5) but
  // fails with "+". The currency with raw 125000 is 12.5 at four decimal places, doubled to 25.
  // The text length limit hits the result, yet ДЛСТР of the long text succeeds.
  const TCase cases[] = {
      {TVariant(), "{X}", ""},
      {TVariant(), "{X}+1", "1"},
      {TVariant(), "{X}-1", ""},
      {TVariant("abc"), "{X}&1", "abc1"},
      {TVariant("5,5"), "{X}-1", "4.5"},
      {TVariant("5,5"), "{X}+1", "error: Не удается преобразовать \"5,5\" в число"},
      {TVariant(true), "{X}", "ИСТИНА"},
      {TVariant(true), "{X}+1", "2"},
      {TVariant(5), "{X}*2", "10"},
      {TVariant(5), "ЛЕВСИМВ(\"abcdefg\";{X})", "abcde"},
      {TVariant(2.5), "{X}", "2.5"},
      {TVariant::FromDateTime(36891), "ТЕКСТ({X};\"ДД.ММ.ГГГГ\")", "31.12.2000"},
      {TVariant::FromCurrency(TCurrency::FromRaw(125000)), "{X}*2", "25"},
      {TVariant(std::string(1000001, 'a')), "{X}", "error: Превышена длина текста в формуле (1000000 символов)"},
      {TVariant(std::string(1000001, 'a')), "ДЛСТР({X})", "1000001"},
      {TVariant::FromArray({TVariant(1)}), "{X}",
       "error: Ошибка преобразования типов: Could not convert a value of type Array to String"},
  };
  for (const TCase& item : cases) {
    TTestHostFormula formula;
    formula.Values["X"] = item.Value;
    formula.SetFormula(item.Formula);
    EXPECT_EQ(Evaluate(formula), item.Expected) << item.Formula << " of " << VarTypeName(item.Value.VarType());
  }
}

TEST(FormulaLinksTest, ALinkTheHostDoesNotKnowFailsEveryEvaluation) {
  TTestHostFormula formula;
  formula.Values["AGE"] = 20;
  formula.SetFormula("{AGE}+{NOPE}+{ALSO}");
  EXPECT_EQ(formula.GetError(), "Не найдено значение по ссылке {NOPE}");
  EXPECT_EQ(Evaluate(formula), "error: Не найдено значение по ссылке {NOPE}");
  EXPECT_EQ(Evaluate(formula), "error: Не найдено значение по ссылке {NOPE}");
  // Lookups stop at the first unknown name: ALSO is never asked, and repeated evaluations add no
  // lookups.
  EXPECT_EQ(formula.AskedNames, (std::vector<std::string>{"AGE", "NOPE"}));
}

TEST(FormulaLinksTest, AnEmptyLinkNameIsAParseErrorAndNothingIsAsked) {
  TTestHostFormula formula;
  formula.SetFormula("1+{}");
  EXPECT_EQ(formula.GetError(), "Не задана ссылка");
  // Empty braces fail during parsing, before any lookup of the host.
  EXPECT_TRUE(formula.AskedNames.empty());
}

TEST(FormulaLinksTest, AParseErrorComesBeforeALinkError) {
  TTestHostFormula formula;
  formula.SetFormula("{NOPE}+");
  // NOPE is unknown too, but the parse error is the one reported.
  EXPECT_EQ(formula.GetError(), "Отсутствует правый аргумент для функции +");
}

TEST(FormulaLinksTest, LinkNamesAreTheTextBetweenTheBraces) {
  TTestHostFormula formula;
  formula.SetFormula("{ Имя поля }&{a{b}&{GLOBAL.X}");
  // A name runs to the first "}", so "a{b" keeps its inner brace and spaces are kept. At
  // SetFormula only the first, still unknown, name is asked.
  EXPECT_EQ(formula.AskedNames, std::vector<std::string>{" Имя поля "});
  formula.Values[" Имя поля "] = "1";
  formula.Values["a{b"] = "2";
  formula.Values["GLOBAL.X"] = "3";
  // Relink asks every name again in text order, which gives the four entries expected below.
  formula.Relink();
  EXPECT_EQ(Evaluate(formula), "123");
  EXPECT_EQ(formula.AskedNames, (std::vector<std::string>{" Имя поля ", " Имя поля ", "a{b", "GLOBAL.X"}));
}

TEST(FormulaLinksTest, RelinkFindsTheLinksAgain) {
  TTestHostFormula formula;
  formula.SetFormula("{NEW}*2");
  EXPECT_EQ(formula.GetError(), "Не найдено значение по ссылке {NEW}");
  formula.Values["NEW"] = 21;
  // Adding the value alone changes nothing; only Relink repeats the lookup.
  EXPECT_EQ(formula.GetError(), "Не найдено значение по ссылке {NEW}");
  formula.Relink();
  EXPECT_EQ(formula.GetError(), "");
  EXPECT_EQ(Evaluate(formula), "42");
  formula.Values.erase("NEW");
  // After the entry is erased, Relink fails the lookup again and evaluation reports the error.
  formula.Relink();
  EXPECT_EQ(Evaluate(formula), "error: Не найдено значение по ссылке {NEW}");
}

TEST(FormulaLinksTest, TheSameTextIsNotParsedAgainAndClearForgetsEverything) {
  TTestHostFormula formula;
  formula.Values["A"] = 1;
  formula.SetFormula("{A}");
  formula.SetFormula("{A}");
  // Setting the same text again does not parse it again, so there is no second lookup; a changed
  // text is parsed and looked up.
  EXPECT_EQ(formula.AskedNames.size(), 1u);
  formula.SetFormula("{A}+1");
  EXPECT_EQ(formula.AskedNames.size(), 2u);
  EXPECT_EQ(formula.Formula(), "{A}+1");
  formula.Clear();
  EXPECT_EQ(formula.Formula(), "");
  EXPECT_EQ(formula.GetError(), "Не задана формула");
  EXPECT_EQ(Evaluate(formula), "error: Не задана формула");
  // A failed parse leaves no error behind once a valid text is set: {A}+2 gives 1+2 = 3.
  formula.SetFormula("1+");
  formula.SetFormula("{A}+2");
  EXPECT_EQ(formula.GetError(), "");
  EXPECT_EQ(Evaluate(formula), "3");
}

TEST(FormulaLinksTest, TheBaseFormulaHasNoLinks) {
  TCustomFormula formula;
  std::vector<std::string> links;
  formula.GetLinks(links);
  EXPECT_TRUE(links.empty());
  EXPECT_EQ(formula.FindLink("A"), nullptr);
  TVariant value = 5;
  // The base GetLinkValue overwrites the 5 with null.
  formula.GetLinkValue(nullptr, value);
  EXPECT_TRUE(value.IsNull());
  formula.SetFormula("{A}");
  EXPECT_EQ(formula.GetError(), "Не найдено значение по ссылке {A}");
}

TEST(FormulaLinksTest, AHostListsItsLinks) {
  TTestHostFormula formula;
  formula.Values["AGE"] = 1;
  formula.Values["NAME"] = "x";
  std::vector<std::string> links;
  formula.GetLinks(links);
  EXPECT_EQ(links, (std::vector<std::string>{"AGE\x01Поле AGE\x01Тест", "NAME\x01Поле NAME\x01Тест"}));
}

// A clock whose "now" is fixed, in the worker's clock object's place while it lives.
class TFixedClock : public TDateTimeObject {
 public:
  // "Now" is fixed 30 seconds before midnight on a leap day, so СЕГОДНЯ must give 29.02.2024.
  TDateTime LocalDateTime() const override { return EncodeDateTime(2024, 2, 29, 23, 59, 30, 0); }
};

TEST(FormulaLinksTest, TodayIsTheDateOfTheWorkersClock) {
  TCustomFormula formula;
  formula.SetFormula("ТЕКСТ(СЕГОДНЯ;\"ДД.ММ.ГГГГ\")&\" \"&(СЕГОДНЯ()=ДАТА(2024;2;29))");
  {
    TFixedClock clock;
    EXPECT_EQ(Evaluate(formula), "29.02.2024 ИСТИНА");
  }
  // With the fixed clock destroyed, no clock object is left and СЕГОДНЯ falls back to the system
  // date.
  ASSERT_EQ(DateTimeObject(), nullptr);
  formula.SetFormula("ТЕКСТ(СЕГОДНЯ;\"ДД.ММ.ГГГГ\")");
  // The date is taken before and after evaluation, so a run that crosses midnight still passes.
  const std::string before = DateToStr(Date());
  const std::string today = Evaluate(formula);
  const std::string after = DateToStr(Date());
  EXPECT_TRUE(today == before || today == after) << today;
}

}  // namespace
}  // namespace nuvra
