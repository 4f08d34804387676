#pragma once
// A worker program installed in a temporary folder as a front end installs it: the program of the build with
// its settings file (a short poll interval, a log file per run) and the folder of the account "acc-1", for
// tests that run real workers over that account, standing or one query per process.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProcessRunner.h"
#include "StandingWorkerBlock.h"
#include "TempFolder.h"

namespace nuvra::test {

// The path of a program of the build, given below the build folder ("tools/NuvraAccountTool").
inline std::string BuildProgram(const std::string& APath) {
  const char* build = std::getenv("NUVRA_BUILD_DIR");
  if (build == nullptr) throw std::runtime_error("NUVRA_BUILD_DIR is not set (ctest sets it)");
  return std::string(build) + "/" + APath;
}

// Owns the temporary folder: "bin/" the program and its settings, "accounts/acc-1/" the account, and room
// for a test's own files.
class TWorkerInstallation {
 public:
  explicit TWorkerInstallation(const std::string& AProgram) {
    namespace fs = std::filesystem;
    const std::string name = fs::path(AProgram).filename().string();
    FProgram = FTemp / ("bin/" + name);
    fs::create_directories(FTemp.Path() / "bin");
    fs::create_directories(Account());
    std::error_code error;
    fs::create_hard_link(BuildProgram(AProgram), FProgram, error);
    if (error) fs::copy_file(BuildProgram(AProgram), FProgram);
    FTemp.WriteFile("bin/" + name + ".ini",
                    "[Settings]\nDataBasePath=../accounts\nPollInterval=20\nLog=1\nLogPath=logs\n");
  }

  const TTempFolder& Temp() const { return FTemp; }

  // Adds the line "AKey=AValue" to the program's settings; workers started from now on read it.
  void AddSetting(const std::string& AKey, const std::string& AValue) const {
    std::ofstream(FProgram + ".ini", std::ios::app) << AKey << "=" << AValue << "\n";
  }
  const std::string& Program() const { return FProgram; }
  std::string Account() const { return FTemp / "accounts/acc-1"; }

  // Everything the workers of the installation logged.
  std::string LogText() const {
    std::string text;
    if (!std::filesystem::exists(FTemp.Path() / "bin/logs")) return text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FTemp.Path() / "bin/logs"))
      if (entry.is_regular_file()) text += ReadWholeFile(entry.path());
    return text;
  }

  // A standing worker for the account, with AArguments added to its command line.
  std::unique_ptr<TStandingWorkerBlock> Start(std::vector<std::string> AArguments = {}) const {
    AArguments.insert(AArguments.begin(), "db=acc-1");
    return std::make_unique<TStandingWorkerBlock>(FProgram, AArguments);
  }

  // One query by a worker process of its own, the query on its command line.
  TProcessResult RunQuery(std::vector<std::string> AArguments, int ATimeoutMs = 60000) const {
    AArguments.insert(AArguments.begin(), "db=acc-1");
    return RunProcess(FProgram, AArguments, {}, {}, ATimeoutMs);
  }

 private:
  TTempFolder FTemp;
  std::string FProgram;
};

}  // namespace nuvra::test
