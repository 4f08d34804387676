#pragma once
// The expression tree of a parsed formula: constants, links and function calls. A function node owns its
// argument expressions; the tree is owned by its TCustomFormula.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cuFormula.h"
#include "cuVariant.h"

namespace nuvra {

struct TFaFunctionClass;

// A node of the expression tree: something that has a value.
class TFaExpression {
 public:
  virtual ~TFaExpression() = default;
  virtual TVariant CalcValue() const = 0;
  // The number conversion of the value (FaNumber).
  virtual double CalcNumber() const;
  // Raises EFormula when the node, or then a node under it (in text order), is not well-formed.
  virtual void CheckStructure() const {}
};

// A constant: a text or a number written in the formula.
class TFaStatic final : public TFaExpression {
 public:
  explicit TFaStatic(TVariant AValue) : FValue(std::move(AValue)) {}
  TVariant CalcValue() const override { return FValue; }
  // Without copying the value: constants are most arguments of arithmetic.
  double CalcNumber() const override;

 private:
  TVariant FValue;
};

// A link to a value of the formula's host, written in braces; its value is asked of the host at each
// evaluation.
class TFaLink final : public TFaExpression {
 public:
  TFaLink(TCustomFormula& AFormula, std::string_view ALinkName) : FFormula(AFormula), FLinkName(ALinkName) {}
  TVariant CalcValue() const override;
  void CheckStructure() const override;

  const std::string& LinkName() const { return FLinkName; }
  TFaLinkObject Link() const { return FLink; }
  void SetLink(TFaLinkObject ALink) { FLink = ALink; }

 private:
  TCustomFormula& FFormula;  // the formula whose tree holds this link
  std::string FLinkName;
  TFaLinkObject FLink = nullptr;  // the host's object found for the name
};

// The argument expressions of a function call, in order, and the conversions the functions apply to their
// values. Each accessor evaluates the argument again.
class TFaArguments {
 public:
  std::size_t Count() const { return FItems.size(); }
  void Add(std::unique_ptr<TFaExpression> AArgument) { FItems.push_back(std::move(AArgument)); }
  const TFaExpression& operator[](std::size_t AIndex) const { return *FItems[AIndex]; }

  TVariant Value(std::size_t AIndex) const { return FItems[AIndex]->CalcValue(); }
  double Number(std::size_t AIndex) const;
  std::int64_t Integer(std::size_t AIndex) const;
  std::string Text(std::size_t AIndex) const;
  bool Logical(std::size_t AIndex) const;

 private:
  std::vector<std::unique_ptr<TFaExpression>> FItems;
};

// A call of a built-in function or operator: its class from the function list, and its arguments.
class TFaFunction final : public TFaExpression {
 public:
  explicit TFaFunction(const TFaFunctionClass& AClass) : FClass(AClass) {}
  TVariant CalcValue() const override;
  // The number of a number function without making a value; raises EFormula for an overflow.
  double CalcNumber() const override;
  // Checks the argument count against the class's limits, then the arguments.
  void CheckStructure() const override;

  const TFaFunctionClass& FunctionClass() const { return FClass; }
  TFaArguments& Arguments() { return FArguments; }
  const TFaArguments& Arguments() const { return FArguments; }

 private:
  const TFaFunctionClass& FClass;  // an entry of the process-wide function list
  TFaArguments FArguments;
};

}  // namespace nuvra
