/*
 * Cuts a formula text into typed bricks in one left-to-right pass, each brick a view into the
 * text. Strings, links, numbers, comparison runs and identifiers are measured by the helpers here,
 * and other characters become one-character bricks. A + or - is typed by the brick before it,
 * bracket depth is counted on the way, and every fault raises EFormula.
 */
#include "cuFormulaBriks.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <string>

#include "cuFormula.h"

namespace nuvra {

namespace {

constexpr std::string_view cUnclosedString = "Не найден символ окончания строки";
constexpr std::string_view cUnclosedLink = "Не найден символ окончания ссылки: }";
constexpr std::string_view cTooManyClosing = "Закрывающих скобок больше, чем открывающих";
constexpr std::string_view cTooManyOpening = "Открывающих скобок больше, чем закрывающих";
constexpr std::string_view cUnexpectedChar = "Неожиданный символ: ";

bool IsDigit(char AChar) { return AChar >= '0' && AChar <= '9'; }
bool IsCompareChar(char AChar) { return AChar == '<' || AChar == '=' || AChar == '>'; }

// The code point at APos and the position after it; a byte that starts no valid UTF-8 sequence gives a
// negative code point and is one byte long.
UChar32 CodePointAt(std::string_view AText, std::size_t& APos) {
  // U8_NEXT works on a byte pointer with 32-bit indices, so the position is narrowed for the call
  // and widened back after it.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(AText.data());
  auto pos = static_cast<std::int32_t>(APos);
  UChar32 result = 0;
  U8_NEXT(bytes, pos, static_cast<std::int32_t>(AText.size()), result);
  APos = static_cast<std::size_t>(pos);
  return result;
}

// A negative value marks invalid UTF-8 and never starts an identifier; u_isalpha accepts letters
// of any script, so Cyrillic names are identifiers.
bool StartsIdentifier(UChar32 AChar) { return AChar == '_' || (AChar >= 0 && u_isalpha(AChar)); }
bool ContinuesIdentifier(UChar32 AChar) { return StartsIdentifier(AChar) || (AChar >= '0' && AChar <= '9'); }

// The end of the identifier starting at AStart.
std::size_t IdentifierEnd(std::string_view AText, std::size_t AStart) {
  std::size_t end = AStart;
  while (end < AText.size()) {
    std::size_t next = end;
    if (!ContinuesIdentifier(CodePointAt(AText, next))) break;
    end = next;
  }
  return end;
}

// The end of the text starting with the quote at AStart: after the first quote not followed by another one.
std::size_t StringEnd(std::string_view AText, std::size_t AStart) {
  std::size_t pos = AStart + 1;
  for (;;) {
    const std::size_t quote = AText.find('"', pos);
    if (quote == std::string_view::npos) throw EFormula(std::string(cUnclosedString));
    // A doubled quote stands for one quote inside the text and does not end it: for "a""b"
    // starting at 0, the quote at 2 is skipped together with the one at 3, and the end is 6.
    if (quote + 1 < AText.size() && AText[quote + 1] == '"') {
      pos = quote + 2;
      continue;
    }
    return quote + 1;
  }
}

// The end of the run of characters starting at AStart that AContinues accepts.
template <typename TPredicate>
std::size_t RunEnd(std::string_view AText, std::size_t AStart, TPredicate AContinues) {
  std::size_t end = AStart;
  while (end < AText.size() && AContinues(AText[end])) ++end;
  return end;
}

std::size_t LinkEnd(std::string_view AText, std::size_t AStart) {
  // The link ends at the first closing brace, so a link name cannot contain one.
  const std::size_t brace = AText.find('}', AStart + 1);
  if (brace == std::string_view::npos) throw EFormula(std::string(cUnclosedLink));
  return brace + 1;
}

[[noreturn]] void RaiseUnexpectedChar(std::string_view AText, std::size_t AStart, std::size_t AEnd, UChar32 AChar) {
  // An invalid byte is shown as a fixed replacement text instead of its raw bytes.
  const std::string shown = AChar < 0 ? std::string("\xEF\xBF\xBD") : std::string(AText.substr(AStart, AEnd - AStart));
  throw EFormula(std::string(cUnexpectedChar) + shown);
}

}  // namespace

TFaBrickKind TFormulaBriks::PlusMinusKind() const {
  // After an operand (text, name, number, closing bracket or link) the + or - is binary. At the
  // start, or after an operator, bracket or separator, it is a sign, so in 2-(-1) the first minus
  // is binary and the second is a sign.
  if (FItems.empty()) return TFaBrickKind::fbkSign;
  switch (FItems.back().Kind) {
    case TFaBrickKind::fbkString:
    case TFaBrickKind::fbkFunction:
    case TFaBrickKind::fbkNumber:
    case TFaBrickKind::fbkCloseBracket:
    case TFaBrickKind::fbkLink: return TFaBrickKind::fbkPlusMinus;
    default: return TFaBrickKind::fbkSign;
  }
}

void TFormulaBriks::Execute(std::string_view AText) {
  FItems.clear();
  int depth = 0;
  std::size_t pos = 0;
  while (pos < AText.size()) {
    const char current = AText[pos];
    const auto code = static_cast<unsigned char>(current);
    std::size_t end = pos + 1;
    // Bytes 1 to 32 (control characters and the space) separate bricks and are dropped.
    if (code >= 1 && code <= 32) {
      pos = end;
      continue;
    }
    switch (current) {
      case '"':
        end = StringEnd(AText, pos);
        Add(AText.substr(pos, end - pos), TFaBrickKind::fbkString);
        break;
      case '&': Add(AText.substr(pos, 1), TFaBrickKind::fbkConcat); break;
      case '(':
        ++depth;
        Add(AText.substr(pos, 1), TFaBrickKind::fbkOpenBracket);
        break;
      case ')':
        // A closing bracket with none open fails at once; unclosed opening brackets are found only
        // after the whole text.
        if (--depth < 0) throw EFormula(std::string(cTooManyClosing));
        Add(AText.substr(pos, 1), TFaBrickKind::fbkCloseBracket);
        break;
      case '*':
      case '/': Add(AText.substr(pos, 1), TFaBrickKind::fbkMulDiv); break;
      case ';': Add(AText.substr(pos, 1), TFaBrickKind::fbkArgumentSeparator); break;
      case '+':
      case '-': Add(AText.substr(pos, 1), PlusMinusKind()); break;
      case '{':
        end = LinkEnd(AText, pos);
        Add(AText.substr(pos, end - pos), TFaBrickKind::fbkLink);
        break;
      default:
        if (IsDigit(current)) {
          // Digits and points form one brick, so 1.2.3 is cut as a single number.
          end = RunEnd(AText, pos, [](char AChar) { return IsDigit(AChar) || AChar == '.'; });
          Add(AText.substr(pos, end - pos), TFaBrickKind::fbkNumber);
        } else if (IsCompareChar(current)) {
          // All adjacent comparison characters form one brick, so <= and <> are each one operator.
          end = RunEnd(AText, pos, IsCompareChar);
          Add(AText.substr(pos, end - pos), TFaBrickKind::fbkCompare);
        } else {
          // This branch decodes a whole code point, so a letter of several bytes is taken as one
          // character.
          end = pos;
          const UChar32 first = CodePointAt(AText, end);
          if (!StartsIdentifier(first)) RaiseUnexpectedChar(AText, pos, end, first);
          end = IdentifierEnd(AText, end);
          Add(AText.substr(pos, end - pos), TFaBrickKind::fbkFunction);
        }
    }
    pos = end;
  }
  if (depth > 0) throw EFormula(std::string(cTooManyOpening));
}

}  // namespace nuvra
