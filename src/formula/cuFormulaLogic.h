#pragma once
// The logical functions of the formula language and the conditions ЕСЛИ and ЕСЛИОШИБКА.

#include "cuFormulaExpressions.h"

namespace nuvra {

TVariant FaFalse(const TFaArguments& AArgs);  // ЛОЖЬ
TVariant FaTrue(const TFaArguments& AArgs);   // ИСТИНА
TVariant FaNot(const TFaArguments& AArgs);    // НЕ(x)
TVariant FaAnd(const TFaArguments& AArgs);    // И(...): stops at the first false argument
TVariant FaOr(const TFaArguments& AArgs);     // ИЛИ(...): stops at the first true argument
// ЕСЛИ(condition; then[; else]): the chosen argument's value unconverted; empty without an else.
TVariant FaIf(const TFaArguments& AArgs);
// ЕСЛИОШИБКА(value; fallback): the fallback's value when the value raises EFormula.
TVariant FaIfError(const TFaArguments& AArgs);

}  // namespace nuvra
