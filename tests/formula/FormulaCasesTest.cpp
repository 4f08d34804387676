// The formula language against the table of cases in FormulaCases.txt: each case a formula and the text it
// evaluates to, or the error text every evaluation of it raises.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cuFormula.h"

namespace nuvra {
namespace {

const std::filesystem::path cCasesFile = std::filesystem::path(__FILE__).parent_path() / "FormulaCases.txt";

struct TFormulaCase {
  int Line = 0;
  std::string Formula;
  bool IsError = false;  // Expected is the error text rather than the value
  std::string Expected;
};

// AText with every "[[N*text]]" replaced by text written N times.
std::string ExpandRepeats(std::string_view AText) {
  std::string result;
  for (;;) {
    const std::size_t open = AText.find("[[");
    const std::size_t close = AText.find("]]", open);
    if (open == std::string_view::npos || close == std::string_view::npos) break;
    const std::string_view repeat = AText.substr(open + 2, close - open - 2);
    const std::size_t star = repeat.find('*');
    result += AText.substr(0, open);
    for (int i = std::stoi(std::string(repeat.substr(0, star))); i > 0; --i) result += repeat.substr(star + 1);
    AText.remove_prefix(close + 2);
  }
  return result + std::string(AText);
}

// The cases of the file: "<formula> => <value>" or "<formula> =>! <error>"; "#" lines and empty lines skipped.
std::vector<TFormulaCase> ReadCases() {
  std::ifstream in(cCasesFile);
  EXPECT_TRUE(in) << "cannot read " << cCasesFile;
  std::vector<TFormulaCase> cases;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line.starts_with('#')) continue;
    const std::size_t arrow = line.find(" =>");
    if (arrow == std::string::npos) {
      ADD_FAILURE_AT(cCasesFile.c_str(), number) << "no \" =>\" in the case: " << line;
      continue;
    }
    TFormulaCase item{number, ExpandRepeats(line.substr(0, arrow)), false, {}};
    std::string_view rest = std::string_view(line).substr(arrow + 3);
    item.IsError = rest.starts_with('!');
    if (item.IsError) rest.remove_prefix(1);
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    item.Expected = ExpandRepeats(rest);
    cases.push_back(std::move(item));
  }
  return cases;
}

// What the formula gives: its value, or the text of the EFormula it raises (marked by AIsError).
std::string Evaluate(const std::string& AFormula, bool& AIsError) {
  TCustomFormula formula;
  formula.SetFormula(AFormula);
  AIsError = false;
  try {
    return formula.CalcValue().AsString();
  } catch (const EFormula& E) {
    AIsError = true;
    EXPECT_TRUE(formula.GetError().empty() || formula.GetError() == E.Message())
        << "CalcValue raised another text than GetError";
    return E.Message();
  }
}

TEST(FormulaCasesTest, EveryFormulaOfTheTableGivesItsValueOrItsError) {
  const std::vector<TFormulaCase> cases = ReadCases();
  EXPECT_GT(cases.size(), 400u);
  for (const TFormulaCase& item : cases) {
    bool isError = false;
    const std::string actual = Evaluate(item.Formula, isError);
    if (isError != item.IsError || actual != item.Expected)
      ADD_FAILURE_AT(cCasesFile.c_str(), item.Line)
          << "formula: " << item.Formula.substr(0, 200) << "\n expected " << (item.IsError ? "error" : "value") << ": "
          << item.Expected << "\n got " << (isError ? "error" : "value") << ": " << actual.substr(0, 200);
  }
}

}  // namespace
}  // namespace nuvra
