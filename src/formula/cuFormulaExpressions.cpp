/*
 * Evaluates and checks the nodes of the formula expression tree. A link asks its formula for the
 * value through GetLinkValue at every evaluation. A function node calls whichever evaluator its
 * class has set, going through the number evaluator whenever one exists. Its structure check tests
 * the argument count first, then descends into each argument in order.
 */
#include "cuFormulaExpressions.h"

#include <fmt/printf.h>

#include "cuFormulaFunctionList.h"
#include "cuFormulaValues.h"

namespace nuvra {

namespace {

constexpr std::string_view cNoLinkName = "Не задана ссылка";
constexpr const char* cTooFewArgs = "Недостаточно аргументов функции %s";
constexpr const char* cTooManyArgs = "Избыток аргументов функции %s";

}  // namespace

double TFaExpression::CalcNumber() const { return FaNumber(CalcValue()); }

double TFaStatic::CalcNumber() const { return FaNumber(FValue); }

TVariant TFaLink::CalcValue() const {
  TVariant value;
  FFormula.GetLinkValue(FLink, value);
  return value;
}

void TFaLink::CheckStructure() const {
  if (FLinkName.empty()) throw EFormula(std::string(cNoLinkName));
}

double TFaArguments::Number(std::size_t AIndex) const { return FItems[AIndex]->CalcNumber(); }
std::int64_t TFaArguments::Integer(std::size_t AIndex) const { return FaInteger(Value(AIndex)); }
std::string TFaArguments::Text(std::size_t AIndex) const { return FaText(Value(AIndex)); }
bool TFaArguments::Logical(std::size_t AIndex) const { return FaLogical(Value(AIndex)); }

TVariant TFaFunction::CalcValue() const {
  // A number function's value is built from CalcNumber, so the finiteness check below also applies
  // when the value is asked for as a variant.
  if (FClass.EvaluateNumber != nullptr) return TVariant(CalcNumber());
  return FClass.Evaluate(FArguments);
}

double TFaFunction::CalcNumber() const {
  if (FClass.EvaluateNumber == nullptr) return FaNumber(FClass.Evaluate(FArguments));
  // The raw double is passed through FaFiniteNumber, which is the check for a finite result that
  // the TFaEvaluateNumber type leaves to its caller.
  return FaFiniteNumber(FClass.EvaluateNumber(FArguments));
}

void TFaFunction::CheckStructure() const {
  const TFaFunctionData& data = FClass.Data;
  const std::size_t count = FArguments.Count();
  if (count < static_cast<std::size_t>(data.MinArgs)) throw EFormula(fmt::sprintf(cTooFewArgs, data.Name));
  if (count > static_cast<std::size_t>(data.MaxArgs)) throw EFormula(fmt::sprintf(cTooManyArgs, data.Name));
  for (std::size_t i = 0; i < count; ++i) FArguments[i].CheckStructure();
}

}  // namespace nuvra
