#pragma once
// The worker a scenario talks to, in the scenario's current mode: one process per query with the query on
// its command line ("single"), or one standing worker kept between queries and asked through its shared
// block ("standing"). The words after the mode are the worker's own command-line arguments.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProcessRunner.h"
#include "StandingWorkerBlock.h"
#include "WorkerInstallation.h"
#include "unTransportText.h"

namespace nuvra::test {

class TScenarioWorker {
 public:
  explicit TScenarioWorker(const TWorkerInstallation& AInstallation) : FInstallation(AInstallation) {}

  // AMode: "single" or "standing", then the worker's arguments ("standing apikey=k1"). A standing worker
  // starts at once; one that was running is stopped first.
  void SetMode(const std::string& AMode) {
    std::vector<std::string> words = SplitTransportText(AMode);
    if (words.empty() || (words.front() != "single" && words.front() != "standing"))
      throw std::runtime_error("the mode is \"single\" or \"standing\", then the worker's arguments");
    FStanding = words.front() == "standing";
    FArguments.assign(words.begin() + 1, words.end());
    Reload();
  }

  // A new worker process: a standing worker is stopped and another started; single queries start one anyway.
  void Reload() {
    FBlock.reset();
    if (FStanding) FBlock = FInstallation.Start(FArguments);
  }

  // The answer lines to the query AParams.
  // A standing worker that asks to be replaced is, as a front end replaces it, before the next query.
  std::vector<std::string> Ask(const std::vector<std::string>& AParams) {
    if (FStanding) {
      if (FBlock->ReplaceAsked()) Reload();
      return SplitLines(FBlock->Ask(AParams, 20000, true));
    }
    std::vector<std::string> arguments = FArguments;
    arguments.insert(arguments.end(), AParams.begin(), AParams.end());
    const TProcessResult result = FInstallation.RunQuery(arguments);
    EXPECT_FALSE(result.TimedOut) << "the worker did not answer in time";
    EXPECT_EQ(result.ExitCode, 0) << "the worker failed: " << result.Stderr;
    return SplitLines(result.Stdout);
  }

 private:
  const TWorkerInstallation& FInstallation;
  bool FStanding = false;
  std::vector<std::string> FArguments;
  std::unique_ptr<TStandingWorkerBlock> FBlock;
};

}  // namespace nuvra::test
