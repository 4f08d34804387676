/*
 * Reads amounts as people type them by rewriting the text into the stored form that
 * TryStrToCurrency accepts. Blanks are removed, the fraction separator is found by its position
 * from the end, the remaining separators of the whole part are dropped, and the fraction is
 * rejoined with ".".
 */
#include "cuCurrencyText.h"

#include <string>

namespace nuvra {

namespace {

constexpr std::string_view cNoBreakSpace = "\xC2\xA0";

bool IsSeparator(char AChar) { return AChar == ',' || AChar == '.'; }
bool IsGroupSeparator(char AChar) { return IsSeparator(AChar) || AChar == '\''; }

std::string WithoutBlanks(std::string_view AText) {
  std::string text;
  for (std::size_t at = 0; at < AText.size(); ++at) {
    // The marker is two bytes long, so ++at together with the loop step skips both of them.
    if (AText.substr(at).starts_with(cNoBreakSpace)) {
      ++at;
      continue;
    }
    if (AText[at] != ' ') text += AText[at];
  }
  return text;
}

// The length of the fraction: 2 or 1 when a separator stands third or second from the end, else 0.
std::size_t FractionLength(const std::string& AText) {
  if (AText.size() >= 3 && IsSeparator(AText[AText.size() - 3])) return 2;
  if (AText.size() >= 2 && IsSeparator(AText[AText.size() - 2])) return 1;
  return 0;
}

}  // namespace

// Example "1.234,5": the fraction length is 1, the whole part "1.234" becomes "1234", and the
// result is "1234.5". "1.234" has no separator second or third from the end, so it reads as 1234.
std::optional<TCurrency> TryTextToCurrency(std::string_view AText) {
  const std::string text = WithoutBlanks(AText);
  const std::size_t fraction = FractionLength(text);
  const std::size_t wholeLength = fraction == 0 ? text.size() : text.size() - fraction - 1;
  std::string normalized;
  for (const char c : std::string_view(text).substr(0, wholeLength))
    if (!IsGroupSeparator(c)) normalized += c;
  if (fraction > 0) normalized += "." + text.substr(text.size() - fraction);
  TCurrency amount;
  if (!TryStrToCurrency(normalized, amount)) return std::nullopt;
  return amount;
}

TCurrency TextToCurrency(std::string_view AText, TCurrency ADefault) {
  return TryTextToCurrency(AText).value_or(ADefault);
}

}  // namespace nuvra
