#pragma once
// TMacroRows: a row source behind a row macro, whose rows repeat a table row of an HTML template, with the
// formatting rules a source may report for spreadsheet documents.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "unEnumSet.h"
#include "unMacrosValueObject.h"

namespace nuvra {

// How a cell of a spreadsheet row joins its neighbour.
enum class TMacroCellMergeMode : std::uint8_t { mcrmmNone, mcrmmUseFarText, mcrmmUseThisText, mcrmmUnionTexts };
enum class TMacroFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TMacroFontStyles = TEnumSet<TMacroFontStyle, 4>;

// Formatting that a row source reports for one cell of a spreadsheet document.
struct TMacroCellRule {
  int CellX = 0;
  int CellY = 0;
  std::uint32_t BackColor = 0;
  bool AlignLeft = false;
  bool AlignCenter = false;
  bool AlignRight = false;
  std::uint32_t FontColor = 0;
  float FontSize = 0;
  int FontSizeInc = 0;
  TMacroFontStyles AddFontStyle;
  TMacroCellMergeMode MergeMode = TMacroCellMergeMode::mcrmmNone;
};
using TMacroCellRules = std::vector<TMacroCellRule>;

// A row source. The base has no rows and knows the field names "#" (the 1-based row number) and "#+1" (the
// row number plus one). Replacing a template brackets the use of a source by BeginReplacing and
// EndReplacing.
class TMacroRows : public TMacroValueObject {
 public:
  static constexpr std::string_view cRowNumberName = "#";
  static constexpr std::string_view cRowNumberPlusOneName = "#+1";

  virtual void BeginReplacing() {}
  // Ends what BeginReplacing began and hands back the cell rules gathered meanwhile.
  virtual TMacroCellRules EndReplacing() { return {}; }
  virtual bool CanSumm(std::string_view /*AFieldName*/) { return false; }
  virtual bool Eof() { return true; }
  virtual void First() { FIndex = 0; }
  // The field names, with their captions when ACaptions is given.
  virtual void GetFieldNames(std::vector<std::string>& AFieldNames, std::vector<std::string>* ACaptions);
  virtual std::string GetSumm(std::string_view /*AFieldName*/) { return {}; }
  // The value of the current row; "" for a name the source does not know.
  virtual std::string GetValue(std::string_view AFieldName);
  // The value for a given cell of the document (-1: no particular cell).
  virtual std::string GetValueEx(int /*ADestColIndex*/, int /*ADestRowIndex*/, std::string_view AFieldName) {
    return GetValue(AFieldName);
  }
  virtual void Next() { ++FIndex; }
  // Counts the rows by First and Next until Eof.
  int GetRowCount();

 protected:
  int FIndex = 0;  // the current row, 0 for the first
};

}  // namespace nuvra
