/*
 * Orders texts naturally by splitting each into a run of decimal digits at its start, the text in
 * between, and a run of digits at its end. Leading numbers are compared first, then the middles
 * with CompareText, then the trailing numbers. A digit is any Unicode decimal digit, and numbers
 * stay digit strings, so no length overflows.
 */
#include "cuTextWithNumbers.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <optional>

#include "cuText.h"

namespace nuvra {

namespace {

// An integer of any length kept as its ASCII digits without leading zeros, so no value overflows.
using TDigits = std::string;

// The parts of a text as the natural order sees them.
struct TTextParts {
  // Set whenever the text starts with a digit, even with only zeros, so "0a" has a leading number
  // of zero (empty digits) while "a" has none.
  std::optional<TDigits> Leading;
  std::string_view Middle;
  TDigits Trailing;  // the largest 32-bit integer when the text has none
};

int DecimalDigitAt(std::string_view AText, std::size_t APosition, std::size_t& ANext) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(AText.data());
  auto i = static_cast<std::int32_t>(APosition);
  UChar32 ch;
  U8_NEXT(bytes, i, static_cast<std::int32_t>(AText.size()), ch);
  ANext = static_cast<std::size_t>(i);
  // Ill-formed bytes give a negative code point and count as no digit; the value is taken for
  // decimal digits of any script.
  return (ch >= 0 && u_charType(ch) == U_DECIMAL_DIGIT_NUMBER) ? u_charDigitValue(ch) : -1;
}

int DecimalDigitBefore(std::string_view AText, std::size_t AEnd, std::size_t& APrevious) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(AText.data());
  auto i = static_cast<std::int32_t>(AEnd);
  UChar32 ch;
  U8_PREV(bytes, 0, i, ch);
  APrevious = static_cast<std::size_t>(i);
  return (ch >= 0 && u_charType(ch) == U_DECIMAL_DIGIT_NUMBER) ? u_charDigitValue(ch) : -1;
}

void AppendDigit(TDigits& ANumber, int ADigit) {
  // Leading zeros are dropped, so "007" and "7" give the same digits, and zero itself is empty.
  if (ANumber.empty() && ADigit == 0) return;
  ANumber += static_cast<char>('0' + ADigit);
}

TTextParts SplitTextWithNumbers(std::string_view AText) {
  TTextParts parts;
  std::size_t start = 0;
  for (std::size_t next; start < AText.size(); start = next) {
    const int digit = DecimalDigitAt(AText, start, next);
    if (digit < 0) break;
    if (!parts.Leading) parts.Leading.emplace();
    AppendDigit(*parts.Leading, digit);
  }
  std::size_t end = AText.size();
  std::string reversed;
  // The scan stops at start, so a text made only of digits gives all of them to Leading and has no
  // trailing number.
  for (std::size_t previous; end > start; end = previous) {
    const int digit = DecimalDigitBefore(AText, end, previous);
    if (digit < 0) break;
    reversed += static_cast<char>('0' + digit);
  }
  parts.Middle = AText.substr(start, end - start);
  if (end == AText.size()) {
    // A text with no trailing digits sorts as if it ended in 2147483647: "a" comes after "a5" and
    // equals "a2147483647".
    parts.Trailing = "2147483647";
  } else {
    // The digits were gathered from the end; reading them back in reverse restores their order, so
    // AppendDigit can drop leading zeros: "a012" gives "12".
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) AppendDigit(parts.Trailing, *it - '0');
  }
  return parts;
}

int CompareNumbers(const TDigits& A, const TDigits& B) {
  // Without leading zeros, the longer digit string is the larger number; equal lengths compare as
  // text.
  if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
  return A.compare(B);
}

int Sign(int AValue) { return (AValue > 0) - (AValue < 0); }

}  // namespace

int CompareTextWithNumbers(std::string_view A, std::string_view B) {
  const TTextParts a = SplitTextWithNumbers(A);
  const TTextParts b = SplitTextWithNumbers(B);
  if (a.Leading && b.Leading) {
    const int byLeading = CompareNumbers(*a.Leading, *b.Leading);
    if (byLeading != 0) return Sign(byLeading);
  } else if (a.Leading || b.Leading) {
    // When only one text starts with a number, the whole texts are compared by locale instead.
    return Sign(CompareText(A, B));
  }
  const int byMiddle = CompareText(a.Middle, b.Middle);
  if (byMiddle != 0) return Sign(byMiddle);
  // compare may return any magnitude, so Sign turns each result into -1, 0 or 1.
  return Sign(CompareNumbers(a.Trailing, b.Trailing));
}

}  // namespace nuvra
