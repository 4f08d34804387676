/*
 * Evaluates the logical functions by asking for argument values only as needed. И and ИЛИ stop
 * evaluating once the result is settled, ЕСЛИ evaluates only the branch it picks, and ЕСЛИОШИБКА
 * evaluates its fallback only after the first argument raises EFormula.
 */
#include "cuFormulaLogic.h"

namespace nuvra {

TVariant FaFalse(const TFaArguments&) { return TVariant(false); }

TVariant FaTrue(const TFaArguments&) { return TVariant(true); }

TVariant FaNot(const TFaArguments& AArgs) { return TVariant(!AArgs.Logical(0)); }

TVariant FaAnd(const TFaArguments& AArgs) {
  for (std::size_t i = 0; i < AArgs.Count(); ++i)
    if (!AArgs.Logical(i)) return TVariant(false);
  return TVariant(true);
}

TVariant FaOr(const TFaArguments& AArgs) {
  for (std::size_t i = 0; i < AArgs.Count(); ++i)
    if (AArgs.Logical(i)) return TVariant(true);
  return TVariant(false);
}

TVariant FaIf(const TFaArguments& AArgs) {
  if (AArgs.Logical(0)) return AArgs.Value(1);
  return AArgs.Count() > 2 ? AArgs.Value(2) : TVariant();
}

TVariant FaIfError(const TFaArguments& AArgs) {
  try {
    // Exceptions other than EFormula are not caught here and pass on to the caller.
    return AArgs.Value(0);
  } catch (const EFormula&) {
    return AArgs.Value(1);
  }
}

}  // namespace nuvra
