/*
 * Splits and joins the space-separated parameter text. Joining quotes only what splitting would
 * otherwise break apart or lose.
 */
#include "unTransportText.h"

#include "cuID.h"

namespace nuvra {

std::vector<std::string> SplitTransportText(std::string_view AText) { return SplitDelimitedText(AText, ' '); }

std::string JoinTransportText(const std::vector<std::string>& AParams) {
  std::string result;
  for (std::size_t i = 0; i < AParams.size(); ++i) {
    if (i > 0) result += ' ';
    const std::string& p = AParams[i];
    // An empty parameter must be quoted or it would disappear between two spaces. For example, a
    // b"c becomes "a b""c".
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
