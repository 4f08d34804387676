#include "unBookingCartParams.h"

#include "cuNumberText.h"
#include "cuText.h"

namespace nuvra {

namespace {

bool IsSeparator(char AChar) { return AChar == ',' || static_cast<unsigned char>(AChar) <= ' '; }

// The double-quoted entry at APos (which holds the opening quote); APos ends after the closing quote.
std::string ReadQuotedEntry(std::string_view AText, std::size_t& APos) {
  std::string entry;
  for (++APos; APos < AText.size(); ++APos) {
    if (AText[APos] != '"') {
      entry += AText[APos];
    } else if (APos + 1 < AText.size() && AText[APos + 1] == '"') {
      entry += '"';
      ++APos;
    } else {
      ++APos;
      break;
    }
  }
  return entry;
}

}  // namespace

std::int32_t SelectionCount(std::string_view AValue) {
  for (const std::string_view word : {"on", "yes", "true"})
    if (SameAsciiText(AValue, word)) return 1;
  int count = 0;
  return TryStrToInt(AValue, count) && count > 0 ? count : 0;
}

std::vector<std::string> SelectionEntries(std::string_view AText) {
  std::vector<std::string> entries;
  std::size_t pos = 0;
  while (pos < AText.size()) {
    if (IsSeparator(AText[pos])) {
      ++pos;
      continue;
    }
    std::string entry;
    if (AText[pos] == '"') {
      entry = ReadQuotedEntry(AText, pos);
    } else {
      const std::size_t start = pos;
      while (pos < AText.size() && !IsSeparator(AText[pos])) ++pos;
      entry = AText.substr(start, pos - start);
    }
    if (!entry.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace nuvra
