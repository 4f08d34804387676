#pragma once
// TFaFunctionList: the built-in functions and operators of the formula language, in registration order.

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cuFormulaExpressions.h"

namespace nuvra {

// How the parser places a function: the two-operand operators by precedence, the unary signs, and the
// functions called by name.
enum class TFaMethodKind { fmkCompare, fmkConcat, fmkPlusMinus, fmkMulDiv, fmkSign, fmkFunction };

// MaxArgs of a function that takes any number of arguments.
inline constexpr int cFaAnyArgCount = INT_MAX;

// What a function says about itself; the description and the sample formulas serve the formula editor.
struct TFaFunctionData {
  std::string Name;  // the function name or the operator sign
  std::string Description;
  int MinArgs = 0;
  int MaxArgs = 0;
  std::vector<std::string> Examples;
};

// Computes a function's value from its arguments.
using TFaEvaluate = TVariant (*)(const TFaArguments& AArgs);
// Computes the value of a function whose value is always a number; the caller checks that it is finite.
using TFaEvaluateNumber = double (*)(const TFaArguments& AArgs);

// One built-in function or operator: exactly one of its two evaluators is set.
struct TFaFunctionClass {
  TFaFunctionData Data;
  TFaMethodKind Kind;
  TFaEvaluate Evaluate = nullptr;
  // Set for the functions whose value is a number, so that arithmetic over them makes no values.
  TFaEvaluateNumber EvaluateNumber = nullptr;
};

// The process-wide list of the built-in functions, created on first use (FaFunctionList()).
class TFaFunctionList {
 public:
  TFaFunctionList(const TFaFunctionList&) = delete;
  TFaFunctionList& operator=(const TFaFunctionList&) = delete;

  // The first class in registration order named AName (Latin letters a-z compared without case, all other
  // characters exactly) among the unary signs when AIsSign, else among the others; nullptr when none is.
  const TFaFunctionClass* Find(std::string_view AName, bool AIsSign) const;
  const TFaFunctionClass& GetItems(std::size_t AIndex) const { return FItems[AIndex]; }
  std::size_t Count() const { return FItems.size(); }

 private:
  TFaFunctionList();
  friend const TFaFunctionList& FaFunctionList();

  std::vector<TFaFunctionClass> FItems;
};

const TFaFunctionList& FaFunctionList();

}  // namespace nuvra
