#include "cuFormulaMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "cuAmountInWords.h"
#include "cuFormulaValues.h"
#include "cuNumberText.h"

namespace nuvra {

namespace {

// The numbers of all arguments folded by ACombine, from the first one on.
template <typename TCombine>
double FoldNumbers(const TFaArguments& AArgs, TCombine ACombine) {
  double result = AArgs.Number(0);
  for (std::size_t i = 1; i < AArgs.Count(); ++i) result = ACombine(result, AArgs.Number(i));
  return result;
}

// 10^AExponent. The exact powers up to 10^22 and their reciprocals (the same doubles pow gives) come from a
// table, since rounding asks for them at every evaluation.
double PowerOfTen(double AExponent) {
  static constexpr std::array<double, 23> cPowers = [] {
    std::array<double, 23> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
  }();
  if (std::fabs(AExponent) >= double(cPowers.size())) return std::pow(10.0, AExponent);
  const auto magnitude = static_cast<std::size_t>(std::fabs(AExponent));
  return AExponent < 0 ? 1 / cPowers[magnitude] : cPowers[magnitude];
}

// AValue rounded to ADecimals decimals (negative: to tens, hundreds ...) with halves away from zero: divided
// by 10^-ADecimals, rounded to a whole number and multiplied back.
double RoundHalfAwayFromZero(double AValue, std::int64_t ADecimals) {
  const double step = PowerOfTen(-double(ADecimals));
  if (std::isinf(step)) return 0;  // a step beyond every double: the value rounds to 0
  const double steps = AValue / step;
  if (!std::isfinite(steps)) return AValue;  // more decimals than a double holds
  return std::round(steps) * step;
}

// ЗНАЧЕН's reading of a text: blanks, no-break spaces (the system thousands separator) dropped, "," read as ".".
std::string CleanNumberText(std::string_view AText) {
  std::string result;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == ' ') continue;
    if (AText.substr(i).starts_with(NoBreakSpace)) {
      i += NoBreakSpace.size() - 1;
      continue;
    }
    result.push_back(AText[i] == ',' ? '.' : AText[i]);
  }
  return result;
}

}  // namespace

double FaSumm(const TFaArguments& AArgs) { return FoldNumbers(AArgs, std::plus<>()); }

double FaMin(const TFaArguments& AArgs) {
  return FoldNumbers(AArgs, [](double A, double B) { return std::min(A, B); });
}

double FaMax(const TFaArguments& AArgs) {
  return FoldNumbers(AArgs, [](double A, double B) { return std::max(A, B); });
}

double FaAbs(const TFaArguments& AArgs) { return std::fabs(AArgs.Number(0)); }

TVariant FaOdd(const TFaArguments& AArgs) { return TVariant(std::fmod(std::nearbyint(AArgs.Number(0)), 2.0) == 0); }

double FaSrZnach(const TFaArguments& AArgs) { return FoldNumbers(AArgs, std::plus<>()) / double(AArgs.Count()); }

TVariant FaToInt(const TFaArguments& AArgs) {
  const TVariant value = AArgs.Value(0);
  if (value.VarType() == TVarType::vtBoolean) return TVariant(value.AsBoolean() ? 1 : 0);
  if (value.IsNumeric()) return value;
  const std::string text = FaText(value);
  if (text.empty()) RaiseFaNotNumber(text);
  if (text == cFaTrueText || text == cFaFalseText) return TVariant(text == cFaTrueText ? 1 : 0);
  const std::string cleaned = CleanNumberText(text);
  double result = 0;
  if (!TryStrToFloat(cleaned, result)) RaiseFaNotNumber(cleaned);
  return TVariant(result);
}

TVariant FaSignOf(const TFaArguments& AArgs) {
  const double value = AArgs.Number(0);
  return TVariant(value > 0 ? 1 : value < 0 ? -1 : 0);
}

double FaRoundTo(const TFaArguments& AArgs) {
  const double value = AArgs.Number(0);
  const std::int64_t decimals = AArgs.Count() > 1 ? AArgs.Integer(1) : 0;
  return RoundHalfAwayFromZero(value, decimals);
}

TVariant FaRoundUp(const TFaArguments& AArgs) {
  const double value = AArgs.Number(0);
  return FaIntegerResult(value < 0 ? std::floor(value) : std::ceil(value));
}

TVariant FaRoundDown(const TFaArguments& AArgs) { return FaIntegerResult(std::trunc(AArgs.Number(0))); }

double FaPi(const TFaArguments&) { return std::numbers::pi; }

TVariant FaCurrToText(const TFaArguments& AArgs) {
  const double amount = AArgs.Number(0);
  TAmountWordForms forms;
  std::string* const texts[] = {&forms.Unit1, &forms.Unit2, &forms.Unit5, &forms.Sub1, &forms.Sub2, &forms.Sub5};
  for (std::size_t i = 1; i < AArgs.Count() && i <= std::size(texts); ++i) *texts[i - 1] = AArgs.Text(i);
  const bool forceCents = AArgs.Count() > std::size(texts) + 1 && AArgs.Logical(std::size(texts) + 1);
  return FaTextResult(AmountInWords(amount, forms, forceCents));
}

}  // namespace nuvra
