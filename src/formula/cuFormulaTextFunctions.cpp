/*
 * Implements the text functions of the formula language on top of TFaArguments. Each function
 * reads its arguments as text or integers, works on UTF-8 strings, and counts positions and
 * lengths in UTF-16 code units through the cuText helpers. Results that can grow are either passed
 * through FaTextResult or checked against cFaMaxTextLength while they are built, so a text that is
 * too long raises EFormula. Searches give a 1-based position, or an empty value when nothing is
 * found.
 */
#include "cuFormulaTextFunctions.h"

#include <algorithm>

#include "cuFormulaValues.h"
#include "cuText.h"

namespace nuvra {

namespace {

// A count argument as a count of code units: 0 for a count of 0 or less.
std::size_t CountOf(std::int64_t ACount) { return ACount > 0 ? static_cast<std::size_t>(ACount) : 0; }

// The 1-based UTF-16 position of AWhat in AWhere, or empty when it is not there (an empty AWhat is nowhere).
TVariant PositionOf(std::string_view AWhat, std::string_view AWhere) {
  // std::u16string::find finds an empty needle at 0, which would report position 1, so an empty
  // AWhat returns empty instead.
  if (AWhat.empty()) return {};
  // Both texts are converted to UTF-16 so the index found is already a code-unit count. For
  // example, "б" in "аб" is at unit 1 and gives 2, while in UTF-8 it starts at byte 2.
  const std::size_t found = Utf8ToUtf16(AWhere).find(Utf8ToUtf16(AWhat));
  if (found == std::u16string::npos) return {};
  return TVariant(found + 1);
}

}  // namespace

TVariant FaConcat(const TFaArguments& AArgs) {
  std::string result = AArgs.Text(0);
  result += AArgs.Text(1);
  return FaTextResult(std::move(result));
}

TVariant FaSubstring(const TFaArguments& AArgs) {
  const std::string text = AArgs.Text(0);
  // A start below 1 is raised to 1, so 0 or -5 reads from the first character. Utf16Mid then gets
  // the 0-based offset start - 1, e.g. ПСТР("абвг"; 2; 2) passes offset 1 and count 2 and gives
  // "бв".
  const std::int64_t start = std::max<std::int64_t>(AArgs.Integer(1), 1);
  const std::size_t count = CountOf(AArgs.Integer(2));
  return TVariant(Utf16Mid(text, static_cast<std::size_t>(start - 1), count));
}

TVariant FaFind(const TFaArguments& AArgs) {
  const std::string what = AArgs.Text(0);
  return PositionOf(what, AArgs.Text(1));
}

TVariant FaFindIC(const TFaArguments& AArgs) {
  // Both texts are lowered with the same LowerCase, so the search below compares them without
  // case.
  const std::string what = LowerCase(AArgs.Text(0));
  return PositionOf(what, LowerCase(AArgs.Text(1)));
}

TVariant FaReplace(const TFaArguments& AArgs) {
  // These three reads run from the last argument to the first and must keep this order.
  const std::string replacement = AArgs.Text(2);
  const std::string pattern = AArgs.Text(1);
  const std::string text = AArgs.Text(0);
  // An empty pattern would be found at every position without `from` ever advancing, so the loop
  // would not end; the text is returned as it is.
  if (pattern.empty()) return TVariant(text);
  const std::size_t replacementLength = Utf16Length(replacement);
  std::size_t length = 0;  // of the result so far, counted as it grows so that no result outgrows the limit
  std::string result;
  std::size_t from = 0;
  for (std::size_t found = text.find(pattern); found != std::string::npos; found = text.find(pattern, from)) {
    const std::string_view before = std::string_view(text).substr(from, found - from);
    // Only the part before the match and the replacement are counted here, and FaTextResult checks
    // the final tail. For example, "aXbX" with "X" replaced by "yy" reaches 3 after the first
    // match and 6 after the second.
    length += Utf16Length(before) + replacementLength;
    if (length > cFaMaxTextLength) RaiseFaTextTooLong();
    result.append(before).append(replacement);
    // Searching resumes after the match, so matches never overlap and inserted replacements are
    // never searched again.
    from = found + pattern.size();
  }
  result.append(text, from);
  return FaTextResult(std::move(result));
}

TVariant FaRepeat(const TFaArguments& AArgs) {
  const std::string text = AArgs.Text(0);
  const std::size_t count = CountOf(AArgs.Integer(1));
  // A count of 0 or less, or an empty text, gives an empty text. The empty test also keeps the
  // division below from dividing by zero.
  if (count == 0 || text.empty()) return TVariant("");
  const std::size_t length = Utf16Length(text);
  // The limit is tested by division so that count × length cannot overflow. With length 3, a count
  // of 333333 (999999 units) passes and 333334 is refused.
  if (count > cFaMaxTextLength / length) RaiseFaTextTooLong();
  std::string result;
  // This reserves UTF-8 bytes, since text.size() counts bytes rather than code units.
  result.reserve(text.size() * count);
  for (std::size_t i = 0; i < count; ++i) result += text;
  return TVariant(std::move(result));
}

TVariant FaUpper(const TFaArguments& AArgs) { return FaTextResult(UpperCase(AArgs.Text(0))); }

TVariant FaLower(const TFaArguments& AArgs) { return FaTextResult(LowerCase(AArgs.Text(0))); }

TVariant FaCopyLeft(const TFaArguments& AArgs) {
  const std::string text = AArgs.Text(0);
  // Without a count argument one character is taken; a count of 0 or less takes none.
  const std::size_t count = AArgs.Count() > 1 ? CountOf(AArgs.Integer(1)) : 1;
  return TVariant(Utf16Left(text, count));
}

TVariant FaCopyRight(const TFaArguments& AArgs) {
  const std::string text = AArgs.Text(0);
  const std::size_t count = AArgs.Count() > 1 ? CountOf(AArgs.Integer(1)) : 1;
  const std::size_t length = Utf16Length(text);
  // A count that covers the whole text returns it unchanged, which also keeps length - count from
  // wrapping below zero.
  if (count >= length) return TVariant(text);
  // For example, "абвгд" with count 2 has length 5, so the offset is 3 and the result is "гд".
  return TVariant(Utf16Mid(text, length - count, count));
}

// A character outside the Basic Multilingual Plane counts as 2 here.
TVariant FaLength(const TFaArguments& AArgs) { return TVariant(Utf16Length(AArgs.Text(0))); }

TVariant FaCountIn(const TFaArguments& AArgs) {
  const std::string what = AArgs.Text(0);
  const std::string where = AArgs.Text(1);
  std::size_t count = 0;
  // Each search resumes after the previous match, so "аа" occurs once in "ааа". An empty `what`
  // counts 0.
  if (!what.empty())
    for (std::size_t found = where.find(what); found != std::string::npos;
         found = where.find(what, found + what.size()))
      ++count;
  return TVariant(count);
}

}  // namespace nuvra
