#include "unStandingWorker.h"

#include <utility>

namespace nuvra {

namespace {

using TClock = std::chrono::steady_clock;

// While it waits for an answer the front end sleeps on the block's futex; it wakes at least this often to see
// whether the worker still runs (a worker that does not wake it, or one that died, is noticed so).
constexpr std::chrono::milliseconds cLivenessSlice{20};

}  // namespace

TStandingWorker::TStandingWorker(const std::string& AProgram, std::vector<std::string> AKeys, std::string ABlockName)
    : FBlockName(std::move(ABlockName)) {
  TMemoryMappedFile::Unlink(FBlockName);  // a block left behind by a front end that was killed
  FBlock = std::make_unique<TWebMemoryMappedFile>(FBlockName);
  FBlock->SetServerState(TWebMMFServerState::wssWorking);
  FBlock->SetExecutorState(TWebMMFExecutorState::wesWaitForQuery);
  AKeys.push_back("memorymappedfile=" + FBlockName);
  FProcess = std::make_unique<TWorkerProcess>(AProgram, AKeys);
}

TStandingWorker::~TStandingWorker() {
  Stop(std::chrono::seconds(1));
  FBlock.reset();
  TMemoryMappedFile::Unlink(FBlockName);
}

TWorkerAnswer TStandingWorker::Ask(std::string_view AQuery, std::chrono::milliseconds ATimeout) {
  if (!FUsable || !FProcess) return {TWorkerAnswerKind::wakNoAnswer, "the worker was stopped"};
  if (auto error = StartError()) {
    FUsable = false;
    return *error;
  }
  FBlock->SetText(AQuery);
  FBlock->SetServerState(TWebMMFServerState::wssWaitForResult);
  TWorkerAnswer answer = WaitForAnswer(ATimeout);
  if (answer.Kind == TWorkerAnswerKind::wakReady)
    FBlock->SetServerState(TWebMMFServerState::wssWorking);
  else
    FUsable = false;
  if (answer.Kind == TWorkerAnswerKind::wakTimedOut) FProcess.reset();  // kills it
  return answer;
}

std::optional<TWorkerAnswer> TStandingWorker::StartError() const {
  if (FBlock->ServerState() != TWebMMFServerState::wssTakeIt) return std::nullopt;
  if (FBlock->ExecutorState() != TWebMMFExecutorState::wesFatalError) return std::nullopt;
  return TWorkerAnswer{TWorkerAnswerKind::wakFatalError, FBlock->Text().value_or("")};
}

std::optional<TWorkerAnswer> TStandingWorker::WaitForStartError(std::chrono::milliseconds ATimeout) {
  if (FProcess) FProcess->WaitForExit(static_cast<int>(ATimeout.count()));
  return StartError();
}

bool TStandingWorker::Stop(std::chrono::milliseconds ATimeout) {
  FUsable = false;
  if (!FProcess) return true;
  FBlock->SetServerState(TWebMMFServerState::wssNeedTerminate);
  const bool ended = FProcess->WaitForExit(static_cast<int>(ATimeout.count()));
  FProcess.reset();
  return ended;
}

TWorkerAnswer TStandingWorker::WaitForAnswer(std::chrono::milliseconds ATimeout) {
  const auto deadline = TClock::now() + ATimeout;
  while (!FBlock->AwaitServerState({TWebMMFServerState::wssTakeIt}, cLivenessSlice)) {
    if (!FProcess->Running()) {
      // The worker may have answered just before it ended; look once more.
      if (FBlock->ServerState() == TWebMMFServerState::wssTakeIt) break;
      if (FBlock->ExecutorState() == TWebMMFExecutorState::wesFatalError)
        return {TWorkerAnswerKind::wakFatalError, "the worker failed to start while the query was handed over"};
      return {TWorkerAnswerKind::wakNoAnswer, "the worker ended without answering (" + FProcess->ExitText() + ")"};
    }
    if (TClock::now() >= deadline) return {TWorkerAnswerKind::wakTimedOut, "no answer within the time-out"};
  }
  return TakeAnswer();
}

TWorkerAnswer TStandingWorker::TakeAnswer() {
  TWorkerAnswer answer;
  answer.Text = FBlock->Text().value_or("");
  switch (FBlock->ExecutorState()) {
    case TWebMMFExecutorState::wesFatalError: answer.Kind = TWorkerAnswerKind::wakFatalError; break;
    case TWebMMFExecutorState::wesNeedTerminate: answer.Kind = TWorkerAnswerKind::wakReplaceWorker; break;
    default: answer.Kind = TWorkerAnswerKind::wakReady; break;
  }
  return answer;
}

}  // namespace nuvra
