#pragma once
// The arithmetic operators and signs of the formula language, and the six comparisons.
// The functions that return double always give a number; their node raises for one that is not finite.

#include "cuFormulaExpressions.h"
#include "cuFormulaValues.h"

namespace nuvra {

double FaSignPlus(const TFaArguments& AArgs);   // + x: the number of x
double FaSignMinus(const TFaArguments& AArgs);  // - x
double FaPlus(const TFaArguments& AArgs);       // a + b
// a - b: a is taken without the number conversion (empty gives empty, a text is read in the system number
// format), b is a number.
TVariant FaMinus(const TFaArguments& AArgs);
double FaMul(const TFaArguments& AArgs);  // a * b
double FaDiv(const TFaArguments& AArgs);  // a / b, b evaluated first
// ОСТАТ(a; b): b evaluated first, both rounded to integers with halves to even, the remainder has the sign of a.
double FaMod(const TFaArguments& AArgs);

// The comparisons share one form: the two arguments, left first, converted and compared by TCompare.
// >, >=, <, <= compare numbers.
template <typename TCompare>
TVariant FaCompareNumbers(const TFaArguments& AArgs) {
  const double left = AArgs.Number(0);
  const double right = AArgs.Number(1);
  return TVariant(TCompare{}(left, right));
}

// = and <> compare the text forms, case-sensitively.
template <typename TCompare>
TVariant FaCompareTexts(const TFaArguments& AArgs) {
  const std::string left = AArgs.Text(0);
  const std::string right = AArgs.Text(1);
  return TVariant(TCompare{}(left, right));
}

}  // namespace nuvra
