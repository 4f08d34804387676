#pragma once
// TFormulaParser: builds the expression tree of a formula from its bricks.

#include <cstddef>
#include <memory>
#include <vector>

#include "cuFormulaBriks.h"
#include "cuFormulaExpressions.h"

namespace nuvra {

class TFaFunction;

// Parses a range of bricks by finding its operator of lowest precedence at bracket depth 0 (the rightmost of
// its kind, so that operators group from the left), making it the node and parsing the bricks beside it as
// its arguments. Used once per formula text.
class TFormulaParser {
 public:
  // The links made are given to AFormula's tree and listed in ALinks in text order.
  TFormulaParser(TCustomFormula& AFormula, std::vector<TFaLink*>& ALinks) : FFormula(AFormula), FLinks(ALinks) {}

  // The checked tree of ABriks (at least one brick); raises EFormula for the first fault found.
  std::unique_ptr<TFaExpression> Execute(const TFormulaBriks& ABriks);

  // Deeper trees are refused, so that no formula exhausts the worker's stack.
  static constexpr int cMaxDepth = 1000;

 private:
  // The range [ABegin, AEnd) as a node at depth ADepth (the root is at depth 1).
  std::unique_ptr<TFaExpression> ParseRange(std::size_t ABegin, std::size_t AEnd, int ADepth);
  // A range of one brick: a constant or a link.
  std::unique_ptr<TFaExpression> ParseOperand(std::size_t ABegin, std::size_t AEnd);
  std::unique_ptr<TFaExpression> ParseNode(std::size_t ABegin, std::size_t AEnd, std::size_t AAt, int ADepth);
  void ParseCallArguments(TFaFunction& AFunction, std::size_t ABegin, std::size_t AEnd, int ADepth);
  // Drops the brackets around a whole range as long as they match each other.
  void DropOuterBrackets(std::size_t& ABegin, std::size_t& AEnd) const;
  // The brick that becomes the range's node, or AEnd when the range has no operator or function.
  std::size_t FindNodeBrick(std::size_t ABegin, std::size_t AEnd) const;
  bool Is(std::size_t AIndex, TFaBrickKind AKind) const { return FBriks->GetKinds(AIndex) == AKind; }

  TCustomFormula& FFormula;
  std::vector<TFaLink*>& FLinks;
  const TFormulaBriks* FBriks = nullptr;
};

}  // namespace nuvra
