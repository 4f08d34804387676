// The formulas of the database: over a table's fields (as formula fields and automatic marks use them), over
// the general macros ("GLOBAL."), and calculating a field from the other fields of its table.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KeyOnlyDataBase.h"
#include "cuDateTime.h"
#include "unApplicationSession.h"
#include "unFormulaInterface.h"
#include "unMacros.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTable.h"
#include "unNuvraTableFormula.h"
#include "unPromoCodeFormula.h"
#include "unVariablesFormula.h"

namespace nuvra {
namespace {

// One record of a guest: an age, an arrival date, a name, a hidden field and three calculated fields.
class FormulaHosts : public ::testing::Test {
 protected:
  // Ping and Pong each name the other, so reading either of them must end in a circular reference;
  // the values are set only after the single record is made current, so they land in that record.
  FormulaHosts() : FDataBase("HOSTS-DATABASE"), FTable(&FDataBase, "T", "Guests", {}) {
    FAge = AddIntegerField(&FTable, "Age", "Возраст");
    FAge->SetMacro("AGE");
    FArrival = AddDateField(&FTable, "Arrival", "Заезд", false);
    FArrival->SetMacro("ARRIVAL");
    FName = AddStringField(&FTable, "Name", "Имя");
    FName->SetMacro("NAME");
    // The hidden field still yields its empty value to formulas, but it must not appear among the
    // links offered by GetLinks.
    AddStringField(&FTable, "Secret", "Скрытое", {TNuvraFieldOption::foHidden})->SetMacro("SECRET");
    FDoubleAge = AddFloatField(&FTable, "DoubleAge", "Двойной возраст");
    FDoubleAge->SetMacro("DOUBLEAGE");
    FDoubleAge->InitCalcByFormula("{AGE}*2");
    for (const auto& [name, formula] : {std::pair{"Ping", "{PONG}+1"}, std::pair{"Pong", "{PING}+1"}}) {
      TNuvraFloatField* field = AddFloatField(&FTable, name, name);
      field->SetMacro(UpperCase(name));
      field->InitCalcByFormula(formula);
    }
    // Balanced by the Release in the destructor.
    FTable.AddRef();
    FTable.AddRecords(1);
    FTable.SetCurrentRecordIndex(0);
    FAge->SetValue(20);
    FArrival->SetValue(EncodeDate(2024, 3, 1));
    FName->SetValue("Анна");
  }
  ~FormulaHosts() override { FTable.Release(); }

  // The value of AFormula over the table, or its error text.
  std::string TableFormulaValue(std::string_view AFormula, const TNuvraField* AOwnField = nullptr,
                                TGeneralMacrosSource AGeneralMacros = {}) {
    // With AOwnField set, that field's own macro cannot be found, so a field cannot read itself.
    TNuvraTableFormula formula(FTable, AOwnField, std::move(AGeneralMacros));
    formula.SetFormula(AFormula);
    try {
      return formula.CalcValue().AsString();
    } catch (const EFormula& E) {
      return std::string("error: ") + E.what();
    }
  }

  // Members are built in declaration order, so the session exists before the database and table
  // and is destroyed after them.
  TApplicationSession FSession;
  test::TKeyOnlyDataBase FDataBase;
  TNuvraTable FTable;
  TNuvraIntegerField* FAge;
  TNuvraDateField* FArrival;
  TNuvraStringField* FName;
  TNuvraFloatField* FDoubleAge;
};

TEST_F(FormulaHosts, TableFormulasReadFieldsAsFormulasSeeThem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{AGE}+1", "21"},
      {"ЕСЛИ({AGE}>=18;\"Взрослый\";\"Ребенок\")", "Взрослый"},
      {"{ARRIVAL}", "45352"},  // a date is its day number
      {"ТЕКСТ({ARRIVAL};\"ДД.ММ.ГГГГ\")", "01.03.2024"},
      {"{NAME}&\"!\"", "Анна!"},
      {"{SECRET}", ""},  // hidden from the editor's list, still a value
      {"{DOUBLEAGE}", "40"},
      {"{NOSUCH}", "error: Не найдено значение по ссылке {NOSUCH}"},
      {"{GLOBAL.DBACCOUNT}", "error: Не найдено значение по ссылке {GLOBAL.DBACCOUNT}"},
  };
  // Streaming the formula names the failing case in the report.
  for (const auto& [formula, expected] : cases) EXPECT_EQ(TableFormulaValue(formula), expected) << formula;
}

TEST_F(FormulaHosts, AFormulaFieldIsNoValueOfItsOwnFormula) {
  // Only the owner's macro is hidden; the other fields stay readable.
  EXPECT_EQ(TableFormulaValue("{AGE}", FAge), "error: Не найдено значение по ссылке {AGE}");
  EXPECT_EQ(TableFormulaValue("{NAME}", FAge), "Анна");
}

TEST_F(FormulaHosts, GeneralMacrosAreBuiltOnceAndNamedAfterGlobal) {
  int built = 0;
  // The counter shows the source is called only on first use: two CalcValue calls leave it at 1.
  const TGeneralMacrosSource general = [&built] {
    ++built;
    auto macros = std::make_unique<TMacros>(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
    macros->Add("DBACCOUNT", "acc-1", "Идентификатор базы данных");
    // Deprecated, so the last offered link is DBACCOUNT and not OWNNAME.
    macros->Add("OWNNAME", "old", "", {TMacroOption::moDeprecated});
    return macros;
  };
  TNuvraTableFormula formula(FTable, nullptr, general);
  formula.SetFormula("{GLOBAL.DBACCOUNT}&\"/\"&{NAME}");
  EXPECT_EQ(formula.CalcValue().AsString(), "acc-1/Анна");
  EXPECT_EQ(formula.CalcValue().AsString(), "acc-1/Анна");
  EXPECT_EQ(built, 1);

  std::vector<std::string> links;
  formula.GetLinks(links);
  // Each link joins the macro name and its description with \x01 separators, and field links come
  // first in field order.
  EXPECT_EQ(links.front(), "AGE\x01Возраст.\x01");
  EXPECT_EQ(std::count(links.begin(), links.end(), "SECRET\x01Скрытое.\x01"), 0) << "hidden fields are not offered";
  EXPECT_EQ(links.back(), "GLOBAL.DBACCOUNT\x01Идентификатор базы данных\x01") << "deprecated macros are not offered";
}

TEST_F(FormulaHosts, ACalculatedFieldFollowsTheFieldsItNames) {
  // 20*2; after AGE becomes 7, reading the field again gives 14 without any explicit
  // recalculation.
  EXPECT_DOUBLE_EQ(FDoubleAge->Value(), 40);
  FAge->SetValue(7);
  EXPECT_DOUBLE_EQ(FDoubleAge->Value(), 14) << "the named field became a source of the calculated one";
}

TEST_F(FormulaHosts, FieldsCalculatedFromEachOtherAreACircularReference) {
  try {
    // Ping needs Pong, which needs Ping again, so the evaluation throws instead of recursing
    // forever.
    FTable.FindField("Ping")->AsVariant();
    FAIL() << "a circular reference was calculated";
  } catch (const EFormula& E) {
    EXPECT_STREQ(E.what(), "Циклическая ссылка в формуле");
  }
}

TEST_F(FormulaHosts, TheFieldsReachTheFormulaLanguageThroughTheRegisteredService) {
  // Errors are kept in GetError and not thrown, as the unclosed "{AGE" shows; the same compiled
  // condition reads the current values on each evaluation: 20>=18 is true and 5>=18 is false.
  const std::unique_ptr<TFieldFormula> condition = CompileFieldFormula("{AGE}>=18", FTable, nullptr);
  EXPECT_EQ(condition->GetError(), "");
  EXPECT_TRUE(condition->EvaluateCondition());
  FAge->SetValue(5);
  EXPECT_FALSE(condition->EvaluateCondition());
  EXPECT_EQ(CompileFieldFormula("{AGE", FTable, nullptr)->GetError(), "Не найден символ окончания ссылки: }");
}

TEST(VariablesFormula, ReadsTheVariablesSetBeforeEachEvaluation) {
  // Only the names given here may be set; setting any other name throws, and a formula that names
  // one keeps a lookup error.
  TVariablesFormula formula({"WEEKDAY", "DEFVALUE"});
  formula.SetFormula("ЕСЛИ({WEEKDAY}>5;{DEFVALUE}*1.2;ЛОЖЬ)");
  formula.SetVariable("WEEKDAY", TVariant(6));
  formula.SetVariable("DEFVALUE", TVariant(1000.0));
  // 6>5, so 1000*1.2 gives 1200; with 2 the condition fails and the ЛОЖЬ branch is returned.
  EXPECT_EQ(formula.CalcValue().AsString(), "1200");
  formula.SetVariable("WEEKDAY", TVariant(2));
  EXPECT_EQ(formula.CalcValue().AsString(), "ЛОЖЬ");
  EXPECT_THROW(formula.SetVariable("COUNT", TVariant(1)), EInvalidOperation);
  formula.SetFormula("{COUNT}");
  EXPECT_EQ(formula.GetError(), "Не найдено значение по ссылке {COUNT}");
}

TEST_F(FormulaHosts, APromoCodeFormulaReadsThePriceAndTheOtherOrdersSumOnce) {
  TPromoCodeFormula formula(FTable, {});
  formula.SetFormula("{SUMM}*0.1+ЕСЛИ({ACTUALORDERS.SUMM}>5000;{AGE};0)");
  int summed = 0;
  const auto otherOrders = [&summed] {
    ++summed;
    return TNullableCurrency(TCurrency::FromInt(6000));
  };
  // Price 2000 gives 2000*0.1=200, and the other orders (6000>5000) add AGE 20, making 220; the
  // second evaluation reuses the cached sum.
  formula.Prepare(otherOrders, TCurrency::FromInt(2000));
  EXPECT_EQ(formula.CalcValue().AsString(), "220");
  EXPECT_EQ(formula.CalcValue().AsString(), "220");
  EXPECT_EQ(summed, 1);
  // A new Prepare drops the cached sum: 100+20 gives 120 and calls the source again.
  formula.Prepare(otherOrders, TCurrency::FromInt(1000));
  EXPECT_EQ(formula.CalcValue().AsString(), "120");
  EXPECT_EQ(summed, 2) << "a new price counts the other orders anew";
  formula.SetFormula("{ACTUALORDERS.SUMM}");
  // A null sum stays null and renders as an empty string.
  formula.Prepare([] { return TNullableCurrency(); }, TCurrency::FromInt(1000));
  EXPECT_EQ(formula.CalcValue().AsString(), "") << "no other order: Null, not 0";
}

}  // namespace
}  // namespace nuvra
