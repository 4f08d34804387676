#pragma once
// A scenario file read into its steps: one statement per line ("query command=Nope"), some followed by a
// block of lines up to "end", each step knowing the line it was written on so that a failure can name it.
// The format is described in README.md beside the scenario files.

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace nuvra::test {

// Lines given between a statement and its "end", with the number of the first one.
struct TScenarioBlock {
  int Line = 0;
  std::vector<std::string> Lines;
};

// One statement: its keyword, the rest of its line and its block. A "query" carries the "answer" that must
// follow it and the "writes" that may follow the answer (absent: the query must write nothing).
struct TScenarioStep {
  int Line = 0;
  std::string Keyword;
  std::string Argument;
  TScenarioBlock Block;
  TScenarioBlock Writes;
};

// The statements of a scenario file in file order.
class TScenarioScript {
 public:
  explicit TScenarioScript(const std::filesystem::path& APath) : FPath(APath) {
    std::ifstream in(APath);
    if (!in) throw std::runtime_error("cannot read " + APath.string());
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      FLines.push_back(line);
    }
    while (FNext < FLines.size()) ReadStatement();
  }

  const std::filesystem::path& Path() const { return FPath; }
  const std::vector<TScenarioStep>& Steps() const { return FSteps; }

 private:
  static const std::set<std::string>& KeywordsWithBlock() {
    static const std::set<std::string> keywords{"account", "transaction", "answer", "writes", "dump"};
    return keywords;
  }
  static const std::set<std::string>& KeywordsWithoutBlock() {
    static const std::set<std::string> keywords{"mode",    "query", "keep",   "reload", "remove",
                                                "setting", "lock",  "unlock", "disk"};
    return keywords;
  }

  // The next statement that is not blank or a comment, with its block; nothing at the end of the file.
  std::optional<TScenarioStep> NextStatement() {
    while (FNext < FLines.size()) {
      const std::string line = Trimmed(FLines[FNext++]);
      if (line.empty() || line.starts_with("#")) continue;
      TScenarioStep step;
      step.Line = static_cast<int>(FNext);
      const std::size_t space = line.find(' ');
      step.Keyword = line.substr(0, space);
      step.Argument = space == std::string::npos ? std::string() : Trimmed(line.substr(space + 1));
      const bool nothingWritten = step.Keyword == "writes" && step.Argument == "nothing";
      if (step.Keyword == "writes" && !step.Argument.empty() && !nothingWritten)
        Fail(step.Line, "\"writes\" takes a block or the word \"nothing\"");
      if (KeywordsWithBlock().contains(step.Keyword) && !nothingWritten) {
        step.Block = ReadBlock(step.Line);
      } else if (!KeywordsWithoutBlock().contains(step.Keyword) && !nothingWritten) {
        Fail(step.Line, "unknown statement \"" + step.Keyword + "\"");
      }
      return step;
    }
    return std::nullopt;
  }

  // The lines after the statement on line AStatementLine up to a line "end", kept exactly as written.
  TScenarioBlock ReadBlock(int AStatementLine) {
    TScenarioBlock block{static_cast<int>(FNext) + 1, {}};
    while (FNext < FLines.size()) {
      const std::string& line = FLines[FNext++];
      if (line == "end") return block;
      block.Lines.push_back(line);
    }
    Fail(AStatementLine, "no \"end\" for this block");
  }

  // A statement; a query takes its answer and optional writes with it.
  void ReadStatement() {
    std::optional<TScenarioStep> step = NextStatement();
    if (!step) return;
    if (step->Keyword == "answer" || step->Keyword == "writes")
      Fail(step->Line, "\"" + step->Keyword + "\" without a query");
    if (step->Keyword == "query") TakeQueryResults(*step);
    FSteps.push_back(*step);
  }

  void TakeQueryResults(TScenarioStep& AQuery) {
    const std::optional<TScenarioStep> answer = NextStatement();
    if (!answer || answer->Keyword != "answer") Fail(AQuery.Line, "a query must be followed by \"answer\"");
    AQuery.Block = answer->Block;
    AQuery.Writes.Line = AQuery.Line;
    const std::size_t afterAnswer = FNext;
    const std::optional<TScenarioStep> writes = NextStatement();
    if (writes && writes->Keyword == "writes") {
      AQuery.Writes = writes->Block;
      if (writes->Block.Line == 0) AQuery.Writes.Line = writes->Line;
    } else {
      FNext = afterAnswer;
    }
  }

  [[noreturn]] void Fail(int ALine, const std::string& AMessage) const {
    throw std::runtime_error(FPath.string() + ":" + std::to_string(ALine) + ": " + AMessage);
  }

  static std::string Trimmed(const std::string& AText) {
    const std::size_t first = AText.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return AText.substr(first, AText.find_last_not_of(" \t") + 1 - first);
  }

  std::filesystem::path FPath;
  std::vector<std::string> FLines;
  std::size_t FNext = 0;
  std::vector<TScenarioStep> FSteps;
};

}  // namespace nuvra::test
