#pragma once
// Natural order of texts that carry numbers: "2 floor" before "10 floor", "Room 9" before "Room 10".

#include <string>
#include <string_view>

namespace nuvra {

// Negative, 0 or positive. Each text is split into a leading integer (its leading decimal digits), a middle
// text and a trailing integer (its trailing decimal digits); a missing trailing integer counts as
// 2147483647. When both leading integers exist and differ, they decide; when only one text has one, the
// whole texts are compared without case by the locale; otherwise the middle texts decide (without case,
// locale rules) and then the trailing integers. Digits are those of the Unicode decimal-digit category.
int CompareTextWithNumbers(std::string_view A, std::string_view B);

// Strict weak order for sorting in the natural order.
struct TTextWithNumbersLess {
  bool operator()(std::string_view A, std::string_view B) const { return CompareTextWithNumbers(A, B) < 0; }
};

}  // namespace nuvra
