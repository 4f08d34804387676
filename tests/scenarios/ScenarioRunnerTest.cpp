// Runs the scenario files of this folder's area folders, one case per file: each file's account is written with
// the account tool's units into an installation of the real worker program of the build, its queries are asked
// of real worker processes, and every answer, every set of transaction files a query saved and every table dump
// must be exactly as the file says. A difference fails the case at the file's line. NUVRA_SCENARIO_FILE, when
// set, names the one file to run (ctest runs each file as a test of its own).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AccountDescription.h"
#include "AccountDump.h"
#include "AccountWriter.h"
#include "ElementLines.h"
#include "ExpectedLines.h"
#include "ProcessRunner.h"
#include "ScenarioScript.h"
#include "ScenarioWorker.h"
#include "SmallDisk.h"
#include "TransactionActionLines.h"
#include "WorkerInstallation.h"
#include "unAccountWriteLock.h"
#include "unApplicationSession.h"
#include "unNuvraDataBase.h"
#include "unTransactionFileName.h"

namespace nuvra::test {
namespace {

namespace fs = std::filesystem;

// The scenario files to run: the one named by NUVRA_SCENARIO_FILE, else every "*.scenario" of the area folders.
std::vector<fs::path> ScenarioFiles() {
  if (const char* file = std::getenv("NUVRA_SCENARIO_FILE")) return {fs::path(file)};
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(NUVRA_SCENARIO_FOLDER))
    if (entry.path().extension() == ".scenario") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// A case name from the area folder and the file name: letters and digits kept, anything else "_".
std::string CaseName(const ::testing::TestParamInfo<fs::path>& AInfo) {
  std::string name = AInfo.param.parent_path().filename().string() + "_" + AInfo.param.stem().string();
  std::replace_if(
      name.begin(), name.end(), [](unsigned char C) { return std::isalnum(C) == 0; }, '_');
  return name;
}

std::string JoinedLines(const std::vector<std::string>& ALines) {
  std::string text;
  for (const std::string& line : ALines) text += line + "\n";
  return text;
}

// One run of one scenario file over a fresh installation.
class TScenarioRun {
 public:
  explicit TScenarioRun(const fs::path& AFile) : FScript(AFile), FWorker(FInstallation) {}

  // Every step in order; a step that cannot be carried out ends the run there.
  void Run() {
    for (const TScenarioStep& step : FScript.Steps()) {
      SCOPED_TRACE(::testing::Message() << FScript.Path().string() << ":" << step.Line << ": " << step.Keyword << " "
                                        << step.Argument);
      try {
        RunStep(step);
      } catch (const std::exception& E) {
        ADD_FAILURE_AT(FScript.Path().c_str(), step.Line) << step.Keyword << " failed: " << E.what();
        return;
      }
    }
    // Every command that saves takes the account's write lock before its checks; a save without it is a
    // command whose row lacks its mark.
    EXPECT_EQ(FInstallation.LogText().find("WriteLock.Unannounced"), std::string::npos)
        << "a command saved without announcing its change; see the workers' logs";
  }

 private:
  void RunStep(const TScenarioStep& AStep) {
    if (AStep.Keyword == "account") return WriteAccountFolder(AStep.Block);
    if (AStep.Keyword == "transaction") return WriteTransactionFile(AStep);
    if (AStep.Keyword == "mode") return FWorker.SetMode(AStep.Argument);
    if (AStep.Keyword == "query") return AskQuery(AStep);
    if (AStep.Keyword == "keep") return KeepAnswerValue(AStep.Argument);
    if (AStep.Keyword == "dump") return ExpectDump(AStep);
    if (AStep.Keyword == "reload") return FWorker.Reload();
    if (AStep.Keyword == "remove") return RemoveTransactionFile(AStep.Argument);
    if (AStep.Keyword == "setting") return AddSetting(AStep.Argument);
    if (AStep.Keyword == "lock") return HoldWriteLock();
    if (AStep.Keyword == "unlock") return FWriteLock.reset();
    if (AStep.Keyword == "disk") return ChangeDisk(AStep.Argument);
  }

  fs::path Account() const { return FInstallation.Account(); }

  void WriteAccountFolder(const TScenarioBlock& ABlock) {
    WriteAccount(ParseAccountDescription(nlohmann::json::parse(JoinedLines(ABlock.Lines))), Account());
  }

  void WriteTransactionFile(const TScenarioStep& AStep) {
    WriteTransactionLines(Account() / AStep.Argument, AStep.Block.Lines, DataBaseID());
  }

  // The identifier of the account's database, which the transaction files of its other programs carry.
  const std::string& DataBaseID() {
    if (FDataBaseID.empty()) FDataBaseID = OpenAccount(Account())->DataBaseID();
    return FDataBaseID;
  }

  void AskQuery(const TScenarioStep& AQuery) {
    const std::set<std::string> before = TransactionFiles();
    FLastAnswer = FWorker.Ask(SplitTransportText(WithKeptValues(AQuery.Argument)));
    const TScenarioBlock answer{AQuery.Block.Line, JoinedElementLines(AQuery.Block.Lines)};
    ExpectLines(answer, FLastAnswer, "the answer to \"" + AQuery.Argument + "\"");
    ExpectLines(AQuery.Writes, WrittenLines(before), "the transaction files written by \"" + AQuery.Argument + "\"");
  }
  // "keep NAME KEY": the value of the first attribute KEY of the last answer, put into later queries for
  // "{NAME}".
  void KeepAnswerValue(const std::string& AArgument) {
    std::istringstream words(AArgument);
    std::string name;
    std::string key;
    words >> name >> key;
    if (name.empty() || key.empty()) throw std::runtime_error("\"keep\" takes a name and an attribute");
    const std::string opening = " " + key + "=\"";
    for (const std::string& line : FLastAnswer) {
      const std::size_t at = line.find(opening);
      const std::size_t end = at == std::string::npos ? at : line.find('"', at + opening.size());
      if (end == std::string::npos) continue;
      FKept["{" + name + "}"] = line.substr(at + opening.size(), end - at - opening.size());
      return;
    }
    throw std::runtime_error("the last answer has no attribute " + key);
  }
  // AText with each kept "{NAME}" replaced by its value.
  std::string WithKeptValues(std::string AText) const {
    for (const auto& [name, value] : FKept)
      for (std::size_t at = AText.find(name); at != std::string::npos; at = AText.find(name, at + value.size()))
        AText.replace(at, name.size(), value);
    return AText;
  }

  // For each transaction file that is not among ABefore, in name order: its name, then its lines.
  std::vector<std::string> WrittenLines(const std::set<std::string>& ABefore) const {
    std::vector<std::string> lines;
    for (const std::string& name : TransactionFiles()) {
      if (ABefore.contains(name)) continue;
      lines.push_back(name);
      for (std::string& line : ReadTransactionLines(Account() / name)) lines.push_back(std::move(line));
    }
    return lines;
  }

  std::set<std::string> TransactionFiles() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Account()))
      if (IsTransactionFileName(entry.path().filename().string())) names.insert(entry.path().filename().string());
    return names;
  }

  // "dump TABLE [FIELD ...]": the stored fields, or the fields named.
  void ExpectDump(const TScenarioStep& AStep) const {
    std::istringstream words(AStep.Argument);
    std::string table;
    words >> table;
    const std::vector<std::string> fields{std::istream_iterator<std::string>(words), {}};
    ExpectLines(AStep.Block, SplitLines(DumpTable(Account(), table, nullptr, fields).dump(2)), "the dump of " + table);
  }

  // "setting KEY=VALUE": a line of the worker's settings, for the workers started from then on.
  void AddSetting(const std::string& AArgument) const {
    const std::size_t equals = AArgument.find('=');
    if (equals == std::string::npos) throw std::runtime_error("\"setting\" takes KEY=VALUE");
    FInstallation.AddSetting(AArgument.substr(0, equals), AArgument.substr(equals + 1));
  }

  // "lock": the account's write lock held by the runner, as another worker holds it during a change.
  void HoldWriteLock() {
    FWriteLock = std::make_unique<TAccountWriteLock>(Account().string() + "/", std::chrono::microseconds(0));
    FWriteLock->Acquire();
  }

  // "disk small" moves the account onto a small disk of its own (before any worker starts); "disk full",
  // "disk free", "disk readonly" and "disk writable" then change that disk.
  void ChangeDisk(const std::string& AArgument) {
    if (AArgument == "small") {
      FSmallDisk = std::make_unique<TSmallDisk>(Account().string());
      return;
    }
    if (!FSmallDisk) throw std::runtime_error("\"disk small\" comes first");
    if (AArgument == "full") return FSmallDisk->Fill();
    if (AArgument == "free") return FSmallDisk->Free();
    if (AArgument == "readonly" || AArgument == "writable") return FSmallDisk->SetReadOnly(AArgument == "readonly");
    throw std::runtime_error("\"disk\" takes small, full, free, readonly or writable");
  }

  void RemoveTransactionFile(const std::string& AName) const {
    if (!fs::remove(Account() / AName)) throw std::runtime_error("no file " + AName + " in the account");
  }

  // The lines must match as they are; a difference is shown one element per line.
  void ExpectLines(const TScenarioBlock& AExpected, const std::vector<std::string>& AActual,
                   const std::string& AWhat) const {
    if (LinesMatch(AExpected.Lines, AActual)) return;
    ADD_FAILURE_AT(FScript.Path().c_str(), AExpected.Line)
        << AWhat << " is not as the scenario says (- expected, + actual):\n"
        << LinesDifference(LaidOutElementLines(AExpected.Lines), LaidOutElementLines(AActual));
  }

  TApplicationSession FSession;
  TScenarioScript FScript;
  TWorkerInstallation FInstallation{"app/NuvraApartmentsPublic"};
  std::unique_ptr<TSmallDisk> FSmallDisk;  // the account's own disk from "disk small" on; outlived by no worker
  TScenarioWorker FWorker;
  std::string FDataBaseID;
  std::vector<std::string> FLastAnswer;
  std::map<std::string, std::string> FKept;       // "{NAME}" and its value
  std::unique_ptr<TAccountWriteLock> FWriteLock;  // held between "lock" and "unlock"
};

class ScenarioRunnerTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(ScenarioRunnerTest, GivesEveryAnswerAndFileTheScenarioShows) { TScenarioRun(GetParam()).Run(); }

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioRunnerTest, ::testing::ValuesIn(ScenarioFiles()), CaseName);

}  // namespace
}  // namespace nuvra::test
