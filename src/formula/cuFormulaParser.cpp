/*
 * Turns a formula's bricks into an expression tree by recursive splitting. A range first loses the
 * brackets wrapping all of it. It is then split at the rightmost top-level brick of the
 * lowest-precedence node kind present, and that brick becomes a function node whose operands or
 * call arguments are parsed the same way one level deeper. A range without such a brick must be a
 * single string, number or link. Links are collected in FLinks as they are made.
 */
#include "cuFormulaParser.h"

#include <fmt/printf.h>

#include <array>

#include "cuFormulaFunctionList.h"
#include "cuNumberText.h"

namespace nuvra {

namespace {

constexpr std::string_view cBrokenStructure = "Нарушена структура формулы";
constexpr std::string_view cNoArgument = "Отсутствует аргумент";
constexpr std::string_view cTooDeep = "Превышена глубина вложенности формулы (1000)";
constexpr const char* cUnknownFunction = "Неизвестная функция %s";
constexpr const char* cNoLeftArgument = "Отсутствует левый аргумент для функции %s";
constexpr const char* cNoRightArgument = "Отсутствует правый аргумент для функции %s";

// The brick kinds that make a node, lowest precedence first.
constexpr std::array cNodeKinds = {TFaBrickKind::fbkCompare, TFaBrickKind::fbkConcat, TFaBrickKind::fbkPlusMinus,
                                   TFaBrickKind::fbkMulDiv,  TFaBrickKind::fbkSign,   TFaBrickKind::fbkFunction};

[[noreturn]] void RaiseBrokenStructure() { throw EFormula(std::string(cBrokenStructure)); }

// The text of a quoted brick: without its quotes, doubled quotes undoubled.
std::string UnquotedText(std::string_view ABrick) {
  std::string result;
  const std::string_view inner = ABrick.substr(1, ABrick.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    // Example: the brick "a""b" gives the inner text a""b. Its first quote is pushed, i then skips
    // the second one, and the result is a"b.
    result.push_back(inner[i]);
    if (inner[i] == '"') ++i;  // the second quote of a pair
  }
  return result;
}

// A number brick read with "." as decimal point; one that does not read (1.2.3) fails with the reader's message.
double NumberOfBrick(std::string_view ABrick) {
  try {
    return StrToFloat(ABrick);
  } catch (const EConvertError& E) {
    throw EFormula(E.Message());
  }
}

}  // namespace

std::unique_ptr<TFaExpression> TFormulaParser::Execute(const TFormulaBriks& ABriks) {
  FBriks = &ABriks;
  // Syntax errors are raised during ParseRange. CheckStructure runs only over the finished tree,
  // so argument-count errors are reported after every syntax error.
  std::unique_ptr<TFaExpression> root = ParseRange(0, ABriks.Count(), 1);
  root->CheckStructure();
  return root;
}

std::unique_ptr<TFaExpression> TFormulaParser::ParseRange(std::size_t ABegin, std::size_t AEnd, int ADepth) {
  if (ADepth > cMaxDepth) throw EFormula(std::string(cTooDeep));
  DropOuterBrackets(ABegin, AEnd);
  const std::size_t at = FindNodeBrick(ABegin, AEnd);
  return at == AEnd ? ParseOperand(ABegin, AEnd) : ParseNode(ABegin, AEnd, at, ADepth);
}

void TFormulaParser::DropOuterBrackets(std::size_t& ABegin, std::size_t& AEnd) const {
  // This loops because brackets can wrap a range more than once: ((1+2)) loses both pairs. The
  // scan stops before the last brick, so a depth reaching 0 earlier shows the first bracket closes
  // inside the range.
  while (AEnd - ABegin >= 2 && Is(ABegin, TFaBrickKind::fbkOpenBracket) &&
         Is(AEnd - 1, TFaBrickKind::fbkCloseBracket)) {
    int depth = 1;
    for (std::size_t i = ABegin + 1; i + 1 < AEnd && depth > 0; ++i) {
      if (Is(i, TFaBrickKind::fbkOpenBracket)) ++depth;
      if (Is(i, TFaBrickKind::fbkCloseBracket)) --depth;
    }
    if (depth == 0) return;  // the first bracket closes before the last one: "(1)+(2)"
    ++ABegin;
    --AEnd;
  }
}

std::size_t TFormulaParser::FindNodeBrick(std::size_t ABegin, std::size_t AEnd) const {
  std::array<std::size_t, cNodeKinds.size()> rightmost;
  rightmost.fill(AEnd);
  int depth = 0;
  // Scanning right to left with brackets counted records, for each kind, its rightmost index at
  // bracket depth 0. Splitting there groups equal-precedence operators to the left: 5-3-1 splits
  // at the second "-" into (5-3)-1.
  for (std::size_t i = AEnd; i-- > ABegin;) {
    const TFaBrickKind kind = FBriks->GetKinds(i);
    if (kind == TFaBrickKind::fbkCloseBracket) ++depth;
    if (kind == TFaBrickKind::fbkOpenBracket) --depth;
    if (depth != 0) continue;
    for (std::size_t k = 0; k < cNodeKinds.size(); ++k)
      if (kind == cNodeKinds[k] && rightmost[k] == AEnd) rightmost[k] = i;
  }
  // The first kind in precedence order that was found wins, so 1+2*3 splits at "+" and the product
  // becomes its right argument.
  for (const std::size_t at : rightmost)
    if (at != AEnd) return at;
  return AEnd;
}

std::unique_ptr<TFaExpression> TFormulaParser::ParseOperand(std::size_t ABegin, std::size_t AEnd) {
  // More than one brick here has no operator to join them, and an empty range has nothing to read;
  // both are broken structure.
  if (AEnd - ABegin != 1) RaiseBrokenStructure();
  const std::string_view brick = FBriks->GetValues(ABegin);
  switch (FBriks->GetKinds(ABegin)) {
    case TFaBrickKind::fbkString: return std::make_unique<TFaStatic>(UnquotedText(brick));
    case TFaBrickKind::fbkNumber: return std::make_unique<TFaStatic>(NumberOfBrick(brick));
    case TFaBrickKind::fbkLink: {
      // The braces are stripped to give the name. FLinks holds a non-owning pointer that stays
      // valid while the returned tree lives.
      auto link = std::make_unique<TFaLink>(FFormula, brick.substr(1, brick.size() - 2));
      FLinks.push_back(link.get());
      return link;
    }
    default: RaiseBrokenStructure();
  }
}

std::unique_ptr<TFaExpression> TFormulaParser::ParseNode(std::size_t ABegin, std::size_t AEnd, std::size_t AAt,
                                                         int ADepth) {
  const std::string_view name = FBriks->GetValues(AAt);
  const TFaFunctionClass* functionClass = FaFunctionList().Find(name, Is(AAt, TFaBrickKind::fbkSign));
  if (functionClass == nullptr) throw EFormula(fmt::sprintf(cUnknownFunction, name));
  auto node = std::make_unique<TFaFunction>(*functionClass);
  switch (functionClass->Kind) {
    case TFaMethodKind::fmkSign:
      // A sign must be the first brick of its range and have something after it; it takes the
      // whole rest of the range as its only argument.
      if (AAt != ABegin || AAt + 1 == AEnd) throw EFormula(std::string(cNoArgument));
      node->Arguments().Add(ParseRange(AAt + 1, AEnd, ADepth + 1));
      break;
    case TFaMethodKind::fmkFunction:
      if (AAt != ABegin) RaiseBrokenStructure();
      ParseCallArguments(*node, ABegin + 1, AEnd, ADepth);
      break;
    default:
      if (AAt == ABegin) throw EFormula(fmt::sprintf(cNoLeftArgument, name));
      if (AAt + 1 == AEnd) throw EFormula(fmt::sprintf(cNoRightArgument, name));
      node->Arguments().Add(ParseRange(ABegin, AAt, ADepth + 1));
      node->Arguments().Add(ParseRange(AAt + 1, AEnd, ADepth + 1));
  }
  return node;
}

// [ABegin, AEnd) are the bricks after the function name: nothing, or "(" arguments separated by ";" ")". An
// empty argument fails, except after the last separator, where it adds nothing.
void TFormulaParser::ParseCallArguments(TFaFunction& AFunction, std::size_t ABegin, std::size_t AEnd, int ADepth) {
  // A function written without brackets, such as СЕГОДНЯ, gets no arguments; CheckStructure later
  // decides whether that count is allowed.
  if (ABegin == AEnd) return;
  if (AEnd - ABegin < 2 || !Is(ABegin, TFaBrickKind::fbkOpenBracket) || !Is(AEnd - 1, TFaBrickKind::fbkCloseBracket))
    RaiseBrokenStructure();
  const std::size_t end = AEnd - 1;
  std::size_t start = ABegin + 1;
  int depth = 0;
  for (std::size_t i = start; i < end; ++i) {
    if (Is(i, TFaBrickKind::fbkOpenBracket)) ++depth;
    if (Is(i, TFaBrickKind::fbkCloseBracket)) --depth;
    // Only separators at the call's own bracket level split arguments, so in СУММ(1;МИН(2;3)) the
    // inner ";" stays with МИН.
    if (depth != 0 || !Is(i, TFaBrickKind::fbkArgumentSeparator)) continue;
    // A separator right after "(" or after another separator is an empty argument, so СУММ(;1) and
    // СУММ(1;;2) fail.
    if (i == start) RaiseBrokenStructure();
    AFunction.Arguments().Add(ParseRange(start, i, ADepth + 1));
    start = i + 1;
  }
  // When start equals end, the list was "()" or ended with ";", and nothing is added: СУММ(1;2;)
  // has two arguments.
  if (start < end) AFunction.Arguments().Add(ParseRange(start, end, ADepth + 1));
}

}  // namespace nuvra
