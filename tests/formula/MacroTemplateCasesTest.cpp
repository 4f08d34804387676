// The filling of text and HTML templates, case by case from MacroTemplateCases.txt: each case sets up a
// macro set in a few lines, fills one template and names the text expected (and, optionally, a log line).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../storage/NuvraTableFixture.h"
#include "MacroTestRows.h"
#include "TempFolder.h"
#include "cuDateTime.h"
#include "unDateTime.h"
#include "unGeneralMacros.h"
#include "unMacros.h"
#include "unNuvraDataBase.h"

namespace nuvra {
namespace {

// One case of the data file. Set-up lines are kept as "key" and the text after ": ".
struct TMacroTemplateCase {
  // The file line of the case's "case" key, used in the trace so a failure points at the case.
  int Line = 0;
  std::string Title;
  // Kept in file order and applied in that order by TCaseRun.
  std::vector<std::pair<std::string, std::string>> SetUp;
  bool IsHTML = false;
  std::string Template;
  std::string Expected;
  // Each entry must appear somewhere in the log captured while the case runs.
  std::vector<std::string> LogLines;
};

// "\n", "\r" and "\\" written in the data file as two characters.
std::string Unescape(std::string_view AText) {
  std::string result;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    // A backslash that ends the text is kept as it is.
    if (AText[i] != '\\' || i + 1 == AText.size()) {
      result += AText[i];
      continue;
    }
    const char next = AText[++i];
    // Any other escaped character is kept bare, so a written backslash pair gives one backslash,
    // and "\t" gives "t".
    result += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return result;
}

std::vector<TMacroTemplateCase> ReadCases() {
  // The data file is found next to this source file, whatever the working directory.
  const auto file = std::filesystem::path(__FILE__).parent_path() / "MacroTemplateCases.txt";
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<TMacroTemplateCase> cases;
  std::string line;
  // number counts every line, including blank and comment lines, so error messages and case lines
  // match the file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line.starts_with('#')) continue;
    // Only the first ": " separates key and value, so a value may contain further colons.
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) throw std::runtime_error("line " + std::to_string(number) + ": no key");
    const std::string key = line.substr(0, colon);
    std::string value = line.substr(colon + 2);
    if (key == "case") {
      cases.emplace_back();
      cases.back().Line = number;
      cases.back().Title = std::move(value);
    } else if (cases.empty()) {
      throw std::runtime_error("line " + std::to_string(number) + ": outside a case");
    } else if (key == "text" || key == "html") {
      cases.back().IsHTML = key == "html";
      cases.back().Template = Unescape(value);
    } else if (key == "expect") {
      cases.back().Expected = Unescape(value);
    } else if (key == "log") {
      // Log lines are not unescaped; they are matched as written.
      cases.back().LogLines.push_back(std::move(value));
    } else {
      // Unknown keys are kept here and only rejected by TCaseRun::SetUp, when the case runs.
      cases.back().SetUp.emplace_back(key, std::move(value));
    }
  }
  return cases;
}

// The clock of the worker with a fixed "now".
class TFixedClock final : public TDateTimeObject {
 public:
  explicit TFixedClock(TDateTime ANow) : FNow(ANow) {}
  TDateTime LocalDateTime() const override { return FNow; }

 private:
  TDateTime FNow;
};

// "NAME=value" split at the first "=".
std::pair<std::string, std::string> NameAndValue(const std::string& AText) {
  // The split is at the first "=", so the value may hold further "=" signs; only the value is
  // unescaped.
  const std::size_t equals = AText.find('=');
  if (equals == std::string::npos) throw std::runtime_error("no '=' in " + AText);
  return {AText.substr(0, equals), Unescape(AText.substr(equals + 1))};
}

// Builds the macro set of one case and fills its template.
class TCaseRun {
 public:
  // Keeps a reference to ACase, which must outlive the run.
  explicit TCaseRun(const TMacroTemplateCase& ACase) : FCase(ACase) {}

  std::string Fill() {
    // Set-up lines run in file order; a "clock" line replaces any set built by an earlier one.
    for (const auto& [key, value] : FCase.SetUp) SetUp(key, value);
    // Without a "clock" line, the set is a plain one with no general macros.
    if (FMacros == nullptr) FMacros = std::make_unique<TMacros>(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
    // Plain macros, rows and pictures are added only after every set-up line, so the general
    // macros come first and win any clash, since Find returns the first of a name.
    for (const auto& [name, value] : FPlain) FMacros->Add(name, value);
    // The row sources are moved into the set, so each TCaseRun is filled only once.
    for (auto& [name, rows] : FRows) FMacros->AddRows(name, std::move(rows), {});
    for (const auto& [name, file] : FPictures) FMacros->AddPicture(name, file, {});
    // FValueProc stays empty unless a "hook" line set it.
    return FCase.IsHTML ? FMacros->ReplaceMacrosInHTML(FCase.Template, FValueProc)
                        : FMacros->ReplaceMacrosInText(FCase.Template, FValueProc);
  }

 private:
  void SetUp(const std::string& AKey, const std::string& AValue) {
    if (AKey == "clock") {
      UseGeneralMacros(StrToDateTime(AValue));
    } else if (AKey == "macro") {
      FPlain.push_back(NameAndValue(AValue));
    } else if (AKey == "rows") {
      auto [name, table] = NameAndValue(AValue);
      FRows.emplace_back(name, test::TMacroTestRows::FromText(table));
    } else if (AKey == "picture") {
      auto [name, file] = NameAndValue(AValue);
      const std::size_t colon = file.find(':');
      // The text of a picture line is "file:content": the part before the first colon names a file
      // written into the case's folder with the rest as its content, and the set receives the path
      // WriteFile returns.
      FPictures.emplace_back(name, FFolder.WriteFile(file.substr(0, colon), file.substr(colon + 1)));
    } else if (AKey == "hook") {
      // Each filled value becomes the macro name, then the hook text, then the original value.
      FValueProc = [AValue](std::string_view AMacroName, std::string& AText) {
        AText = std::string(AMacroName) + AValue + AText;
      };
    } else {
      throw std::runtime_error("unknown key " + AKey);
    }
  }

  // The general macros of an empty account "demo" on the moment ANow.
  void UseGeneralMacros(TDateTime ANow) {
    // The clock is built before the database that CreateGeneralMacros reads it through. FClock is
    // declared before FDataBase, so it is destroyed after it.
    FClock = std::make_unique<TFixedClock>(ANow);
    FDataBase = std::make_unique<TNuvraDataBase>(FFolder.Path().string() + "/");
    FDataBase->SetAccount("demo");
    // Asks for no own company, as the account is empty.
    FMacros = CreateGeneralMacros(*FDataBase, TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll, {});
  }

  const TMacroTemplateCase& FCase;
  test::TTempFolder FFolder;
  std::unique_ptr<TFixedClock> FClock;
  std::unique_ptr<TNuvraDataBase> FDataBase;
  std::unique_ptr<TMacros> FMacros;
  std::vector<std::pair<std::string, std::string>> FPlain;
  std::vector<std::pair<std::string, std::unique_ptr<TMacroRows>>> FRows;
  std::vector<std::pair<std::string, std::string>> FPictures;
  TMacroValueProc FValueProc;
};

TEST(MacroTemplateCasesTest, EveryCaseOfTheDataFileGivesItsText) {
  const std::vector<TMacroTemplateCase> cases = ReadCases();
  // An empty or all-comment data file fails here, rather than passing with no cases.
  ASSERT_FALSE(cases.empty());
  for (const TMacroTemplateCase& test : cases) {
    SCOPED_TRACE("MacroTemplateCases.txt:" + std::to_string(test.Line) + ": " + test.Title);
    const test::TLogCapture log;
    // A new TCaseRun, with its own folder and set, is built for each case, so no state carries
    // over between cases.
    EXPECT_EQ(TCaseRun(test).Fill(), test.Expected);
    // Each log line is looked for as a substring anywhere in the captured log.
    for (const std::string& line : test.LogLines) EXPECT_NE(log.Text().find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace nuvra
