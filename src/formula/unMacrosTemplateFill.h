#pragma once
// TMacrosTemplateFill: the macro replacement of one template in one pass. HTML row macros first repeat
// their table rows; then the text is read once from left to right and every {NAME} the set knows is
// replaced, so that no inserted value is ever searched for macros again.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "unMacros.h"

namespace nuvra {

class TMacroRows;

// One replacement of a template. Ownership: uses the set and the value procedure, which outlive it.
class TMacrosTemplateFill {
 public:
  TMacrosTemplateFill(TMacros& AMacros, bool AIsHTML, const TMacroValueProc& AValueProc);
  std::string Execute(std::string AText);

 private:
  // Values bound to tokens (the text between braces) in one part of the template.
  using TTokenValues = std::vector<std::pair<std::string, std::string>>;
  // A part of the template: its text, still to be filled, and the row values bound to it (a repeated row).
  struct TPiece {
    std::string Text;
    TTokenValues Values;
  };

  // HTML: repeats the rows of the row macros the template mentions and computes their counts and sums.
  void ProcessRowMacro(const TMacro& AMacro, TMacroRows& ARows);
  bool Mentions(std::string_view AText) const;
  // Repeats the table row around each "{NAME." (at most 1001 of them) once per row of ARows.
  void ExpandRows(const std::string& AName, TMacroRows& ARows, const std::vector<std::string>& AFieldNames);
  // A copy of the row template ATemplate for the current row of ARows, inside APiece; AFields are the tokens
  // of the row's fields the template holds, with their field names.
  TPiece RowCopy(const TPiece& APiece, std::string_view ATemplate, TMacroRows& ARows, const TTokenValues& AFields);
  void AddCountAndSums(const std::string& AName, TMacroRows& ARows, const std::vector<std::string>& AFieldNames);
  void AddTemplateValue(std::string AToken, std::string AValue);

  // The single pass over APiece, appended to AResult.
  void AppendFilled(std::string& AResult, const TPiece& APiece);
  // Appends the value of the token AToken; false when it is not a macro of this replacement.
  bool AppendTokenValue(std::string& AResult, std::string_view AToken, const TTokenValues& AValues);
  bool AppendMacroValue(std::string& AResult, TMacro& AMacro);
  // A value of the data as inserted: HTML-escaped in HTML.
  std::string DataValue(std::string_view AValue) const;
  void AppendData(std::string& AResult, std::string_view AValue) const;

  TMacros& FMacros;
  bool FIsHTML;
  const TMacroValueProc& FValueProc;
  std::vector<TPiece> FPieces;
  // Counts and sums of row macros by their tokens ("COUNT(NAME)", "SUMM(NAME.F)").
  TTokenValues FTemplateValues;
  // Picture tags and values changed by the value procedure, made once per replacement.
  std::unordered_map<const TMacro*, std::string> FMadeValues;
};

}  // namespace nuvra
