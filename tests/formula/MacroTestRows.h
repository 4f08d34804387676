/*
 * Parses a text into field names and rows once, at construction, and then serves them to the macro
 * engine as a TMacroRows. The first ';'-separated part gives the names and each later part is a
 * row split on ','; a trailing '+' marks a name as summable and is stripped from it. The base's
 * FIndex chooses the row GetValue reads and ends the rows in Eof, and names this source does not
 * know fall through to the base. Begun and Ended count the replacement calls a test can check.
 */
#pragma once
// A row source for tests: fixed rows of texts, written "F1,F2+;a,1;b,2" (the field names, then the rows; a
// field name ending in "+" can be summed, its values being whole numbers).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "unMacrosRows.h"

namespace nuvra::test {

class TMacroTestRows : public TMacroRows {
 public:
  explicit TMacroTestRows(std::string_view AText) {
    std::vector<std::vector<std::string>> lines;
    // Split always returns at least one part, so lines.front() exists even for an empty text;
    // "F1,F2+;a,1;b,2" gives {F1,F2+}, {a,1} and {b,2}.
    for (std::string_view line : Split(AText, ';')) lines.push_back(Split(line, ','));
    // Taken by value so that pop_back changes the copy, not lines; "F2+" is stored as "F2" with
    // FSummable true.
    for (std::string name : lines.front()) {
      const bool summable = name.ends_with('+');
      if (summable) name.pop_back();
      FNames.push_back(name);
      FSummable.push_back(summable);
    }
    FRows.assign(lines.begin() + 1, lines.end());
  }
  static std::unique_ptr<TMacroTestRows> FromText(std::string_view AText) {
    return std::make_unique<TMacroTestRows>(AText);
  }

  // How often BeginReplacing and EndReplacing ran.
  int Begun = 0;
  int Ended = 0;

  void BeginReplacing() override { ++Begun; }
  TMacroCellRules EndReplacing() override {
    ++Ended;
    return {TMacroCellRule{}};
  }
  // With the text "X" there are no rows, so Eof is true before any row is read.
  bool Eof() override { return static_cast<std::size_t>(FIndex) >= FRows.size(); }
  void GetFieldNames(std::vector<std::string>& AFieldNames, std::vector<std::string>* ACaptions) override {
    // The base's names come first and this source's names follow them.
    TMacroRows::GetFieldNames(AFieldNames, ACaptions);
    AFieldNames.insert(AFieldNames.end(), FNames.begin(), FNames.end());
  }
  bool CanSumm(std::string_view AFieldName) override {
    const int column = Column(AFieldName);
    // An unknown name gives -1 and so is never summable.
    return column >= 0 && FSummable[static_cast<std::size_t>(column)];
  }
  std::string GetSumm(std::string_view AFieldName) override {
    // Sums the column over every row, whatever the current row; "a,10;{NAME},-3" gives 7, and
    // std::stoll throws on text that is not a number.
    long long total = 0;
    for (const std::vector<std::string>& row : FRows)
      total += std::stoll(row[static_cast<std::size_t>(Column(AFieldName))]);
    return std::to_string(total);
  }
  std::string GetValue(std::string_view AFieldName) override {
    const int column = Column(AFieldName);
    return column >= 0 ? FRows[static_cast<std::size_t>(FIndex)][static_cast<std::size_t>(column)]
                       : TMacroRows::GetValue(AFieldName);
  }

 private:
  // An empty text gives one empty part and a trailing separator gives a trailing empty part, so
  // "a," becomes {"a", ""}; when find returns npos, substr takes the rest of the text.
  static std::vector<std::string> Split(std::string_view AText, char ASeparator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
      const std::size_t end = AText.find(ASeparator, start);
      parts.emplace_back(AText.substr(start, end - start));
      if (end == std::string_view::npos) return parts;
      start = end + 1;
    }
  }
  // A linear search in which the first of any duplicate names wins.
  int Column(std::string_view AFieldName) const {
    for (std::size_t i = 0; i < FNames.size(); ++i)
      if (FNames[i] == AFieldName) return static_cast<int>(i);
    return -1;
  }

  std::vector<std::string> FNames;
  std::vector<bool> FSummable;
  std::vector<std::vector<std::string>> FRows;
};

}  // namespace nuvra::test
