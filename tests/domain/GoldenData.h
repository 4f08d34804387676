#pragma once
// Golden data of the schema tests: tab-separated text files in tests/domain/data, one header line naming
// the columns, then one line per row. Lists inside a cell are separated by single spaces.

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra::test {

// One row: column name → cell text.
using TGoldenRow = std::map<std::string, std::string, std::less<>>;

// The cells of one line, split at tabs (empty cells kept).
inline std::vector<std::string> SplitTabs(const std::string& ALine) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t tab; (tab = ALine.find('\t', start)) != std::string::npos; start = tab + 1)
    cells.push_back(ALine.substr(start, tab - start));
  cells.push_back(ALine.substr(start));
  return cells;
}

// The words of a list cell; none for an empty cell.
inline std::vector<std::string> SplitWords(std::string_view ACell) {
  std::vector<std::string> words;
  std::istringstream in{std::string(ACell)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The rows of the data file AName of tests/domain/data. A missing file, or a line whose cell count differs
// from the header's, raises std::runtime_error.
inline std::vector<TGoldenRow> ReadGoldenRows(std::string_view AName) {
  const std::filesystem::path file = std::filesystem::path(__FILE__).parent_path() / "data" / AName;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = SplitTabs(line);
  std::vector<TGoldenRow> rows;
  for (int number = 2; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> cells = SplitTabs(line);
    if (cells.size() != header.size())
      throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": wrong number of cells");
    TGoldenRow& row = rows.emplace_back();
    for (std::size_t i = 0; i < header.size(); ++i) row[header[i]] = cells[i];
  }
  return rows;
}

}  // namespace nuvra::test
