#include "unTransportText.h"

namespace nuvra {

namespace {

// Reads a quoted item starting at APos (on the opening quote); returns the position after it.
std::size_t ReadQuotedItem(std::string_view AText, std::size_t APos, std::string& AItem) {
  std::size_t i = APos + 1;
  while (i < AText.size()) {
    if (AText[i] == '"') {
      if (i + 1 < AText.size() && AText[i + 1] == '"') {
        AItem += '"';
        i += 2;
        continue;
      }
      return i + 1;
    }
    AItem += AText[i++];
  }
  return i;
}

}  // namespace

std::vector<std::string> SplitTransportText(std::string_view AText) {
  std::vector<std::string> result;
  if (AText.empty()) return result;
  std::size_t pos = 0;
  while (true) {
    std::string item;
    if (pos < AText.size() && AText[pos] == '"') {
      pos = ReadQuotedItem(AText, pos, item);
    } else {
      const std::size_t space = AText.find(' ', pos);
      const std::size_t end = space == std::string_view::npos ? AText.size() : space;
      item.assign(AText.substr(pos, end - pos));
      pos = end;
    }
    result.push_back(std::move(item));
    if (pos >= AText.size()) break;
    // Text right after a closing quote starts the next item; a space separates items.
    if (AText[pos] != ' ') continue;
    ++pos;
    if (pos == AText.size()) {
      result.emplace_back();  // a trailing space leaves an empty last item
      break;
    }
  }
  return result;
}

std::string JoinTransportText(const std::vector<std::string>& AParams) {
  std::string result;
  for (std::size_t i = 0; i < AParams.size(); ++i) {
    if (i > 0) result += ' ';
    const std::string& p = AParams[i];
    const bool quote = p.empty() || p.find_first_of(" \"") != std::string::npos;
    if (!quote) {
      result += p;
      continue;
    }
    result += '"';
    for (char c : p) {
      if (c == '"') result += '"';
      result += c;
    }
    result += '"';
  }
  return result;
}

}  // namespace nuvra
