#pragma once
// The text functions of the formula language. Positions and lengths count UTF-16 code units.

#include "cuFormulaExpressions.h"

namespace nuvra {

TVariant FaConcat(const TFaArguments& AArgs);     // a & b: the text forms joined
TVariant FaSubstring(const TFaArguments& AArgs);  // ПСТР(text; start; count), start 1-based
TVariant FaFind(const TFaArguments& AArgs);       // НАЙТИ(what; where): 1-based position or empty
TVariant FaFindIC(const TFaArguments& AArgs);     // ПОИСК(what; where): the same without case
// ПОДСТАВИТЬ(text; old; new): every occurrence replaced; the arguments are evaluated from the last.
TVariant FaReplace(const TFaArguments& AArgs);
TVariant FaRepeat(const TFaArguments& AArgs);     // ПОВТОР(text; count)
TVariant FaUpper(const TFaArguments& AArgs);      // ПРОПИСН(text)
TVariant FaLower(const TFaArguments& AArgs);      // СТРОЧН(text)
TVariant FaCopyLeft(const TFaArguments& AArgs);   // ЛЕВСИМВ(text[; count])
TVariant FaCopyRight(const TFaArguments& AArgs);  // ПРАВСИМВ(text[; count])
TVariant FaLength(const TFaArguments& AArgs);     // ДЛСТР(text)
TVariant FaCountIn(const TFaArguments& AArgs);    // КОЛВХ(what; where): non-overlapping occurrences

}  // namespace nuvra
