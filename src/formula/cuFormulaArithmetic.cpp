#include "cuFormulaArithmetic.h"

#include <algorithm>
#include <cmath>

#include "cuNumberText.h"

namespace nuvra {

namespace {

// The left operand of a subtraction, taken without the number conversion: a logical value counts 1 or 0, a
// number itself, and a text is read in the system number format (either "," or "." as decimal separator).
double MinuendNumber(const TVariant& AValue) {
  if (!AValue.IsString()) return FaNumber(AValue);
  std::string text = AValue.AsString();
  std::replace(text.begin(), text.end(), ',', '.');
  double result = 0;
  if (!TryStrToFloat(text, result)) RaiseFaNotNumber(AValue.AsString());
  return result;
}

}  // namespace

double FaSignPlus(const TFaArguments& AArgs) { return AArgs.Number(0); }

double FaSignMinus(const TFaArguments& AArgs) { return -AArgs.Number(0); }

double FaPlus(const TFaArguments& AArgs) {
  const double left = AArgs.Number(0);
  return left + AArgs.Number(1);
}

TVariant FaMinus(const TFaArguments& AArgs) {
  const TVariant left = AArgs.Value(0);
  const double right = AArgs.Number(1);
  if (left.IsNull()) return {};
  return TVariant(FaFiniteNumber(MinuendNumber(left) - right));
}

double FaMul(const TFaArguments& AArgs) {
  const double left = AArgs.Number(0);
  return left * AArgs.Number(1);
}

double FaDiv(const TFaArguments& AArgs) {
  const double right = AArgs.Number(1);
  if (right == 0) RaiseFaDivisionByZero();
  return AArgs.Number(0) / right;
}

double FaMod(const TFaArguments& AArgs) {
  const double divisor = AArgs.Number(1);
  if (divisor == 0) RaiseFaDivisionByZero();
  const double dividend = std::nearbyint(AArgs.Number(0));
  const double wholeDivisor = std::nearbyint(divisor);
  if (wholeDivisor == 0) RaiseFaDivisionByZero();
  return std::fmod(dividend, wholeDivisor);
}

}  // namespace nuvra
