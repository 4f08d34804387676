#pragma once
// The numeric functions of the formula language: sums, extremes, rounding, reading numbers from text and the
// amount in words.
// The functions that return double always give a number; their node raises for one that is not finite.

#include "cuFormulaExpressions.h"

namespace nuvra {

double FaSumm(const TFaArguments& AArgs);     // СУММ(...)
double FaMin(const TFaArguments& AArgs);      // МИН(...)
double FaMax(const TFaArguments& AArgs);      // МАКС(...)
double FaAbs(const TFaArguments& AArgs);      // ABS(x)
TVariant FaOdd(const TFaArguments& AArgs);    // ЕЧЁТН(x): x rounded with halves to even is even
double FaSrZnach(const TFaArguments& AArgs);  // СРЗНАЧ(...): the mean
// ЗНАЧЕН(x): a number read from text with blanks and thousands separators dropped and "." or "," as decimal
// separator.
TVariant FaToInt(const TFaArguments& AArgs);
TVariant FaSignOf(const TFaArguments& AArgs);     // ЗНАК(x): 1, -1 or 0
double FaRoundTo(const TFaArguments& AArgs);      // ОКРУГЛ(x[; decimals]): halves away from zero
TVariant FaRoundUp(const TFaArguments& AArgs);    // ОКРУГЛВВЕРХ(x): away from zero
TVariant FaRoundDown(const TFaArguments& AArgs);  // ОКРУГЛВНИЗ(x): towards zero
double FaPi(const TFaArguments& AArgs);           // ПИ
// СУММАПРОПИСЬЮ(amount[; unit1; unit2; unit5; sub1; sub2; sub5; force])
TVariant FaCurrToText(const TFaArguments& AArgs);

}  // namespace nuvra
