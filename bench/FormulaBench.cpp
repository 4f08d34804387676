// Formulas of 20 bricks over a host's links, evaluated 1 000 000 times: once parsed and then only evaluated,
// against parsed and evaluated anew each time. Hosts parse a formula once when its text is set, so evaluating
// must be the cheap part (at least ten times faster than parsing and evaluating). Two formulas: a condition
// that gives a text, as rules and templates use, and an amount that gives a fractional number, whose result
// is written as text by the general number format.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "cuFormula.h"
#include "cuFormulaBriks.h"

namespace {

using nuvra::TFaLinkObject;
using nuvra::TVariant;

constexpr std::size_t cBrickCount = 20;
constexpr int cEvaluations = 1000000;

// A host with the links {SUM}, {DISCOUNT}, {EXTRA}, {RATE} and {NIGHTS}.
class TBenchFormula : public nuvra::TCustomFormula {
 public:
  TFaLinkObject FindLink(std::string_view AName) override {
    for (std::size_t i = 0; i < cNames.size(); ++i)
      if (cNames[i] == AName) return &FValues[i];
    return nullptr;
  }
  void GetLinkValue(TFaLinkObject ALink, TVariant& AValue) override { AValue = *static_cast<TVariant*>(ALink); }

 private:
  static constexpr std::array<std::string_view, 5> cNames = {"SUM", "DISCOUNT", "EXTRA", "RATE", "NIGHTS"};
  std::array<TVariant, 5> FValues = {TVariant(9800.0), TVariant(500), TVariant("1200"), TVariant(1.2), TVariant(3)};
};

// The formula must have 20 bricks and give AResult.
void CheckFormula(benchmark::State& AState, std::string_view AFormula, std::string_view AResult) {
  nuvra::TFormulaBriks briks;
  briks.Execute(AFormula);
  TBenchFormula formula;
  formula.SetFormula(AFormula);
  if (briks.Count() != cBrickCount || formula.CalcValue().AsString() != AResult)
    AState.SkipWithError("the formula is not the one measured");
}

void BM_EvaluateParsedFormula(benchmark::State& AState, std::string_view AFormula, std::string_view AResult) {
  CheckFormula(AState, AFormula, AResult);
  TBenchFormula formula;
  formula.SetFormula(AFormula);
  for (auto _ : AState) benchmark::DoNotOptimize(formula.CalcValue());
}

void BM_ParseAndEvaluateFormula(benchmark::State& AState, std::string_view AFormula, std::string_view AResult) {
  CheckFormula(AState, AFormula, AResult);
  for (auto _ : AState) {
    TBenchFormula formula;
    formula.SetFormula(AFormula);
    benchmark::DoNotOptimize(formula.CalcValue());
  }
}

constexpr std::string_view cCondition = "ЕСЛИ(СУММ({SUM};-{DISCOUNT};{EXTRA})*{RATE}>3000;\"Дорого\";\"Дешево\")";
constexpr std::string_view cAmount = "ОКРУГЛ(СУММ({SUM};-{DISCOUNT};{EXTRA})*{RATE}/{NIGHTS}/9;2)";

BENCHMARK_CAPTURE(BM_EvaluateParsedFormula, condition, cCondition, "Дорого")->Iterations(cEvaluations);
BENCHMARK_CAPTURE(BM_ParseAndEvaluateFormula, condition, cCondition, "Дорого")->Iterations(cEvaluations);
BENCHMARK_CAPTURE(BM_EvaluateParsedFormula, amount, cAmount, "466.67")->Iterations(cEvaluations);
BENCHMARK_CAPTURE(BM_ParseAndEvaluateFormula, amount, cAmount, "466.67")->Iterations(cEvaluations);

}  // namespace

BENCHMARK_MAIN();
