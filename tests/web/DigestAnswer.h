#pragma once
// The answer of DigestWorker's "Digest" as the standing-worker tests read it: the status line and one line
// per table, "<name> <records> <hash>".

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessRunner.h"

namespace nuvra::test {

// The status line and the table lines of one answer.
struct TDigest {
  std::string Status;
  std::vector<std::string> Tables;
  bool Ok() const { return Status == "OK"; }
};

inline TDigest ParseDigest(const std::string& AAnswer) {
  std::vector<std::string> lines = SplitLines(AAnswer);
  if (lines.empty()) return {"<empty answer>", {}};
  return {lines.front(), std::vector<std::string>(lines.begin() + 1, lines.end())};
}

// Whether there are table lines and every one reads "<name> <records> <hash>".
inline bool WellFormed(const TDigest& ADigest) {
  static const std::regex line(R"(\S+ \d+ [0-9a-f]{16})");
  return !ADigest.Tables.empty() && std::all_of(ADigest.Tables.begin(), ADigest.Tables.end(),
                                                [](const std::string& ALine) { return std::regex_match(ALine, line); });
}

// The line of ATable, or an empty text.
inline std::string TableLine(const TDigest& ADigest, const std::string& ATable) {
  for (const std::string& line : ADigest.Tables)
    if (line.starts_with(ATable + " ")) return line;
  return {};
}

// The record count of ATable, or -1 when the digest has no line for it.
inline int RecordsOf(const TDigest& ADigest, const std::string& ATable) {
  std::istringstream line(TableLine(ADigest, ATable));
  std::string name;
  int records = -1;
  line >> name >> records;
  return records;
}

// The lines in which a standing worker's digest and a fresh worker's differ, one under the other.
inline std::string DigestDifference(const TDigest& AStanding, const TDigest& AFresh) {
  std::string text;
  for (std::size_t i = 0; i < std::max(AStanding.Tables.size(), AFresh.Tables.size()); ++i) {
    const std::string standing = i < AStanding.Tables.size() ? AStanding.Tables[i] : "<none>";
    const std::string fresh = i < AFresh.Tables.size() ? AFresh.Tables[i] : "<none>";
    if (standing != fresh) text += "  standing: " + standing + "\n  fresh:    " + fresh + "\n";
  }
  return text;
}

}  // namespace nuvra::test
