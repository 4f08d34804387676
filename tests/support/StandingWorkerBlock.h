#pragma once
// A standing worker driven as a front end drives it: a worker program started as a real process on a fresh
// shared block, asked one query after another through the block.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "unTransportText.h"
#include "unWebMMF.h"
#include "unWorkerProcess.h"

namespace nuvra::test {

// Owns the block (unlinked at the end) and the worker process (ended at the end).
class TStandingWorkerBlock {
 public:
  // Starts AProgram with AArguments and "memorymappedfile=" the block's name.
  TStandingWorkerBlock(const std::string& AProgram, std::vector<std::string> AArguments)
      : FBlockName("nuvra-standing-" + std::to_string(::getpid()) + "-" + std::to_string(++BlockCount())),
        FBlock(std::make_unique<TWebMemoryMappedFile>(FBlockName)) {
    FBlock->SetServerState(TWebMMFServerState::wssWorking);
    FBlock->SetExecutorState(TWebMMFExecutorState::wesWaitForQuery);
    AArguments.push_back("memorymappedfile=" + FBlockName);
    FProcess = std::make_unique<TWorkerProcess>(AProgram, AArguments);
  }
  ~TStandingWorkerBlock() {
    FBlock->SetServerState(TWebMMFServerState::wssNeedTerminate);
    FProcess->WaitForExit(5000);
    FProcess.reset();
    FBlock.reset();
    TMemoryMappedFile::Unlink(FBlockName);
  }
  TStandingWorkerBlock(const TStandingWorkerBlock&) = delete;
  TStandingWorkerBlock& operator=(const TStandingWorkerBlock&) = delete;

  TWebMemoryMappedFile& Block() { return *FBlock; }
  TWorkerProcess& Process() { return *FProcess; }

  // Waits for the worker to hand an answer over; false after ATimeoutMs, or at once when the worker ended
  // without one.
  bool WaitForTakeIt(int ATimeoutMs = 20000) {
    const auto start = std::chrono::steady_clock::now();
    while (FBlock->ServerState() != TWebMMFServerState::wssTakeIt) {
      if (!FProcess->Running()) return FBlock->ServerState() == TWebMMFServerState::wssTakeIt;
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ATimeoutMs)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Hands the query over and returns the answer text, leaving the server state at wssWorking;
  // "<no answer>" when none came within ATimeoutMs. The worker must go on serving, unless AReplaceAllowed:
  // then it may ask to be replaced (ReplaceAsked()).
  std::string Ask(const std::vector<std::string>& AParams, int ATimeoutMs = 20000, bool AReplaceAllowed = false) {
    FBlock->SetText(JoinTransportText(AParams));
    FBlock->SetServerState(TWebMMFServerState::wssWaitForResult);
    if (!WaitForTakeIt(ATimeoutMs)) {
      ADD_FAILURE() << "no answer to " << JoinTransportText(AParams);
      return "<no answer>";
    }
    if (!AReplaceAllowed || !ReplaceAsked()) EXPECT_EQ(FBlock->ExecutorState(), TWebMMFExecutorState::wesReady);
    std::string text = FBlock->Text().value_or("<no text>");
    FBlock->SetServerState(TWebMMFServerState::wssWorking);
    return text;
  }
  // Whether the last answer came with the request to be replaced (the worker serves no further queries).
  bool ReplaceAsked() const { return FBlock->ExecutorState() == TWebMMFExecutorState::wesNeedTerminate; }
  // The first line of the answer: the status or the error text.
  std::string AskStatus(const std::vector<std::string>& AParams) {
    const std::string text = Ask(AParams);
    return text.substr(0, text.find("\r\n"));
  }

 private:
  static int& BlockCount() {
    static int count = 0;
    return count;
  }

  std::string FBlockName;
  std::unique_ptr<TWebMemoryMappedFile> FBlock;
  std::unique_ptr<TWorkerProcess> FProcess;
};

}  // namespace nuvra::test
