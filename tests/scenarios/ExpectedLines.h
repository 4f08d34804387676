#pragma once
// Expected lines of a scenario against the lines a worker or a file gave: equal line by line, where "{*}" in
// an expected line stands for any text (generated identifiers, times); a mismatch is shown as a difference.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra::test {

inline constexpr std::string_view cAnyText = "{*}";

// Whether AActual is AExpected with each "{*}" replaced by some text (possibly empty).
inline bool LineMatches(std::string_view AExpected, std::string_view AActual) {
  const std::size_t wildcard = AExpected.find(cAnyText);
  if (wildcard == std::string_view::npos) return AExpected == AActual;
  if (!AActual.starts_with(AExpected.substr(0, wildcard))) return false;
  const std::string_view rest = AExpected.substr(wildcard + cAnyText.size());
  for (std::size_t at = wildcard; at <= AActual.size(); ++at)
    if (LineMatches(rest, AActual.substr(at))) return true;
  return false;
}

inline bool LinesMatch(const std::vector<std::string>& AExpected, const std::vector<std::string>& AActual) {
  return AExpected.size() == AActual.size() &&
         std::equal(AExpected.begin(), AExpected.end(), AActual.begin(),
                    [](const std::string& AWanted, const std::string& AGot) { return LineMatches(AWanted, AGot); });
}

// Line by line: "  " a line that matches, "- " the expected line and "+ " the actual one where they differ,
// so the first differing line stands out among the ones around it.
inline std::string LinesDifference(const std::vector<std::string>& AExpected, const std::vector<std::string>& AActual) {
  std::string text;
  for (std::size_t i = 0; i < std::max(AExpected.size(), AActual.size()); ++i) {
    const bool hasExpected = i < AExpected.size();
    const bool hasActual = i < AActual.size();
    if (hasExpected && hasActual && LineMatches(AExpected[i], AActual[i])) {
      text += "  " + AActual[i] + "\n";
      continue;
    }
    if (hasExpected) text += "- " + AExpected[i] + "\n";
    if (hasActual) text += "+ " + AActual[i] + "\n";
  }
  return text;
}

}  // namespace nuvra::test
