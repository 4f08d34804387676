// The function list: the 56 built-in functions and operators in registration order, how names are found, and
// the sample formulas it gives the formula editor.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cuFormula.h"
#include "cuFormulaFunctionList.h"

namespace nuvra {
namespace {

// Names are compared as one vector, so registration order matters. "+" and "-" appear twice: first
// as signs (index 0 is fmkSign), then as binary operators (index 2 is fmkPlusMinus).
TEST(FormulaFunctionListTest, HoldsTheBuiltInFunctionsInRegistrationOrder) {
  const std::vector<std::string> expected = {
      "+",          "-",          "+",
      "-",          "*",          "/",
      "ОСТАТ",      ">",          ">=",
      "<",          "<=",         "=",
      "<>",         "ЛОЖЬ",       "ИСТИНА",
      "НЕ",         "И",          "ИЛИ",
      "СУММ",       "МИН",        "МАКС",
      "ABS",        "ЕЧЁТН",      "СРЗНАЧ",
      "ЕСЛИ",       "ЕСЛИОШИБКА", "ЗНАЧЕН",
      "ЗНАК",       "ОКРУГЛ",     "ОКРУГЛВВЕРХ",
      "ОКРУГЛВНИЗ", "ПИ",         "СУММАПРОПИСЬЮ",
      "&",          "ПСТР",       "НАЙТИ",
      "ПОИСК",      "ПОДСТАВИТЬ", "ПОВТОР",
      "ПРОПИСН",    "СТРОЧН",     "ЛЕВСИМВ",
      "ПРАВСИМВ",   "ДЛСТР",      "КОЛВХ",
      "ТЕКСТ",      "ДАТА",       "ДАТАЗНАЧ",
      "СЕГОДНЯ",    "ДЕНЬ",       "МЕСЯЦ",
      "ГОД",        "ДНИ",        "ДЕНЬНЕД",
      "ДАТАМЕС",    "КОНМЕСЯЦА",
  };
  const TFaFunctionList& list = FaFunctionList();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(list.GetItems(i).Data.Name);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(list.GetItems(0).Kind, TFaMethodKind::fmkSign);
  EXPECT_EQ(list.GetItems(2).Kind, TFaMethodKind::fmkPlusMinus);
  // Index 16 is "И", which is expected to accept any number of arguments.
  EXPECT_EQ(list.GetItems(16).Data.MaxArgs, cFaAnyArgCount);
}

TEST(FormulaFunctionListTest, FindsNamesWithoutCaseOfLatinLettersOnlyAndSignsApart) {
  const TFaFunctionList& list = FaFunctionList();
  struct TCase {
    std::string_view Name;
    bool IsSign;
    const char* Found;  // nullptr: not found
    TFaMethodKind Kind;
  };
  // Latin letters match without case ("aBs" finds ABS), while Cyrillic names need the exact case
  // ("если" is not found). The sign flag picks the entry: "-" finds the sign with true and the
  // binary form with false; "*" and "ABS" have no sign entry.
  const TCase cases[] = {
      {"abs", false, "ABS", TFaMethodKind::fmkFunction},
      {"aBs", false, "ABS", TFaMethodKind::fmkFunction},
      {"ЕСЛИ", false, "ЕСЛИ", TFaMethodKind::fmkFunction},
      {"если", false, nullptr, {}},
      {"Если", false, nullptr, {}},
      {"-", true, "-", TFaMethodKind::fmkSign},
      {"-", false, "-", TFaMethodKind::fmkPlusMinus},
      {"*", true, nullptr, {}},
      {"ABS", true, nullptr, {}},
      {"<>", false, "<>", TFaMethodKind::fmkCompare},
  };
  for (const TCase& item : cases) {
    const TFaFunctionClass* found = list.Find(item.Name, item.IsSign);
    // The Kind column is ignored for rows that expect no match.
    if (item.Found == nullptr) {
      EXPECT_EQ(found, nullptr) << item.Name;
      continue;
    }
    // ASSERT_NE returns from the test, so a missing entry is never dereferenced below.
    ASSERT_NE(found, nullptr) << item.Name;
    EXPECT_EQ(found->Data.Name, item.Found);
    EXPECT_EQ(found->Kind, item.Kind) << item.Name;
  }
}

// A host with the links the sample formulas use.
class TSampleHostFormula : public TCustomFormula {
 public:
  // Any name other than these three gives nullptr, so a sample that uses another link would fail
  // to parse.
  TFaLinkObject FindLink(std::string_view AName) override {
    return AName == "AGE" || AName == "CITY" || AName == "ROOM" ? this : nullptr;
  }
  // Every link reads the same value, 30, so the samples are checked only for evaluating, not for
  // their results.
  void GetLinkValue(TFaLinkObject, TVariant& AValue) override { AValue = 30; }
};

TEST(FormulaFunctionListTest, EverySampleFormulaEvaluates) {
  const TFaFunctionList& list = FaFunctionList();
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const TFaFunctionData& data = list.GetItems(i).Data;
    EXPECT_FALSE(data.Description.empty()) << data.Name;
    // Each function needs a description and at least one example. An empty example list ends the
    // whole test.
    ASSERT_FALSE(data.Examples.empty()) << data.Name;
    for (const std::string& example : data.Examples) {
      // A new formula object for each example, so no parsed state or error carries over from the
      // previous sample.
      TSampleHostFormula formula;
      formula.SetFormula(example);
      // Parse and link errors show in GetError after SetFormula; only the absence of an exception
      // is checked, not the value.
      EXPECT_EQ(formula.GetError(), "") << example;
      EXPECT_NO_THROW(formula.CalcValue()) << example;
    }
  }
}

}  // namespace
}  // namespace nuvra
