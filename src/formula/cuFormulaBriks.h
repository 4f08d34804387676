#pragma once
// TFormulaBriks: the lexer of the formula language, which cuts a formula text into bricks.

#include <cstddef>
#include <string_view>
#include <vector>

namespace nuvra {

enum class TFaBrickKind {
  fbkString,             // a text in double quotes, the quotes included
  fbkFunction,           // an identifier: a function name
  fbkNumber,             // digits and points
  fbkCompare,            // a run of "<", "=" and ">"
  fbkConcat,             // "&"
  fbkPlusMinus,          // "+" or "-" between two operands
  fbkMulDiv,             // "*" or "/"
  fbkSign,               // "+" or "-" before an operand
  fbkOpenBracket,        // "("
  fbkCloseBracket,       // ")"
  fbkArgumentSeparator,  // ";"
  fbkLink,               // a link name in braces, the braces included
};

// One brick: its text (a view into the formula text) and its kind.
struct TFormulaBrik {
  std::string_view Value;
  TFaBrickKind Kind;
};

// The bricks of one formula text, in order. The bricks view the text given to Execute, which must outlive them.
class TFormulaBriks {
 public:
  // Cuts AText into bricks; a text that cannot be cut raises EFormula with the reason.
  void Execute(std::string_view AText);

  std::size_t Count() const { return FItems.size(); }
  std::string_view GetValues(std::size_t AIndex) const { return FItems[AIndex].Value; }
  TFaBrickKind GetKinds(std::size_t AIndex) const { return FItems[AIndex].Kind; }

 private:
  void Add(std::string_view AValue, TFaBrickKind AKind) { FItems.push_back({AValue, AKind}); }
  // The kind of a "+" or "-" by the brick before it.
  TFaBrickKind PlusMinusKind() const;

  std::vector<TFormulaBrik> FItems;
};

}  // namespace nuvra
