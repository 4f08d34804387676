/*
 * Splits comma text: CommaTextElements skips blanks, reads one element with ReadElement, skips
 * blanks again and takes at most one comma, so blanks alone also separate elements.
 */
#include "cuCommaText.h"

namespace nuvra {

namespace {

// Every byte up to the space, control characters included, counts as blank.
bool IsBlank(char AChar) { return static_cast<unsigned char>(AChar) <= ' '; }

void SkipBlanks(std::string_view AText, std::size_t& APos) {
  while (APos < AText.size() && IsBlank(AText[APos])) ++APos;
}

// One element at APos: a double-quoted one (with "" for a quote) or a run up to a comma or a blank.
std::string ReadElement(std::string_view AText, std::size_t& APos) {
  std::string element;
  if (APos < AText.size() && AText[APos] == '"') {
    for (++APos; APos < AText.size(); ++APos) {
      if (AText[APos] != '"') {
        element += AText[APos];
      } else if (APos + 1 < AText.size() && AText[APos + 1] == '"') {
        element += '"';
        ++APos;
      } else {
        ++APos;
        break;
      }
    }
    return element;
  }
  while (APos < AText.size() && AText[APos] != ',' && !IsBlank(AText[APos])) element += AText[APos++];
  return element;
}

}  // namespace

std::vector<std::string> CommaTextElements(std::string_view AText) {
  std::vector<std::string> elements;
  std::size_t pos = 0;
  SkipBlanks(AText, pos);
  while (pos < AText.size()) {
    elements.push_back(ReadElement(AText, pos));
    SkipBlanks(AText, pos);
    if (pos < AText.size() && AText[pos] == ',') {
      ++pos;
      SkipBlanks(AText, pos);
      // "a, " gives "a" and an empty element; "a,,b" gives "a", "" and "b", since ReadElement
      // stops at the second comma at once.
      if (pos == AText.size()) elements.emplace_back();
    }
  }
  return elements;
}

}  // namespace nuvra
