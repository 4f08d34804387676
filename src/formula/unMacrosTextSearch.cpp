/*
 * Case-insensitive forward and backward searches in template text, where only the ASCII letters A
 * to Z fold, and a decoder for the two HTML escapes that conditions need for comparison signs.
 */
#include "unMacrosTextSearch.h"

#include <algorithm>

namespace nuvra {

namespace {

// Bytes of any other letter must match exactly.
char LowerLatin(char AChar) { return AChar >= 'A' && AChar <= 'Z' ? static_cast<char>(AChar - 'A' + 'a') : AChar; }

bool MatchesAt(std::string_view AText, std::string_view AWhat, std::size_t APos) {
  // A match that would run past the end of the text fails instead of reading beyond it.
  if (APos > AText.size() || AText.size() - APos < AWhat.size()) return false;
  return std::equal(AWhat.begin(), AWhat.end(), AText.begin() + static_cast<std::ptrdiff_t>(APos),
                    [](char A, char B) { return LowerLatin(A) == LowerLatin(B); });
}

}  // namespace

std::size_t FindIgnoringLatinCase(std::string_view AText, std::string_view AWhat, std::size_t AFrom) {
  for (std::size_t pos = AFrom; pos + AWhat.size() <= AText.size(); ++pos)
    if (MatchesAt(AText, AWhat, pos)) return pos;
  return std::string_view::npos;
}

std::size_t FindLastIgnoringLatinCase(std::string_view AText, std::string_view AWhat, std::size_t AAtOrBefore) {
  if (AText.size() < AWhat.size()) return std::string_view::npos;
  // Starts at AAtOrBefore or at the last position where AWhat still fits, whichever is lower: for
  // a 10-byte text, a 3-byte AWhat and AAtOrBefore 20 it starts at 7, then steps down to 0.
  for (std::size_t pos = std::min(AAtOrBefore, AText.size() - AWhat.size()) + 1; pos-- > 0;)
    if (MatchesAt(AText, AWhat, pos)) return pos;
  return std::string_view::npos;
}

std::string UnescapeConditionHTML(std::string_view ACondition) {
  std::string result;
  result.reserve(ACondition.size());
  for (std::size_t pos = 0; pos < ACondition.size();) {
    const std::string_view rest = ACondition.substr(pos);
    // Only "&lt;" and "&gt;" are decoded; other entities such as "&amp;" stay as written.
    if (rest.starts_with("&lt;") || rest.starts_with("&gt;")) {
      result += rest[1] == 'l' ? '<' : '>';
      pos += 4;
    } else {
      result += ACondition[pos++];
    }
  }
  return result;
}

}  // namespace nuvra
