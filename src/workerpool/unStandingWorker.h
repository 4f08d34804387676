#pragma once
// TStandingWorker: the front end's end of one standing worker, the shared block it created and the worker
// process it started on that block, as NuvraWorkerClient and the gateway drive them.

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "unWebMMF.h"
#include "unWorkerProcess.h"

namespace nuvra {

// How one query ended, from the front end's point of view.
enum class TWorkerAnswerKind {
  wakReady,          // the answer; the worker serves further queries
  wakReplaceWorker,  // the answer; the worker serves no further query (wesNeedTerminate)
  wakFatalError,     // the worker failed to start; the text is its start error
  wakNoAnswer,       // the worker ended without answering; the text says how it ended
  wakTimedOut,       // no answer within the time-out; the worker was killed
};

struct TWorkerAnswer {
  TWorkerAnswerKind Kind = TWorkerAnswerKind::wakNoAnswer;
  std::string Text;
};

// Owns the block (removed at the end) and the worker process (asked to end at the end, killed when it does
// not end within a second).
class TStandingWorker {
 public:
  // Creates the block ABlockName and starts AProgram with AKeys and "memorymappedfile=" the block's name.
  TStandingWorker(const std::string& AProgram, std::vector<std::string> AKeys, std::string ABlockName);
  ~TStandingWorker();
  TStandingWorker(const TStandingWorker&) = delete;
  TStandingWorker& operator=(const TStandingWorker&) = delete;

  // Hands the query text over and waits for the answer at most ATimeout. Any kind but wakReady leaves the
  // worker unusable (a worker that timed out is killed at once).
  TWorkerAnswer Ask(std::string_view AQuery, std::chrono::milliseconds ATimeout);
  // The start error when the worker has already answered with one (it does so without a query).
  std::optional<TWorkerAnswer> StartError() const;
  // Gives a starting worker up to ATimeout to fail; its start error when it did.
  std::optional<TWorkerAnswer> WaitForStartError(std::chrono::milliseconds ATimeout);
  // Asks the worker to end and waits up to ATimeout, then kills it; true when it ended by itself.
  bool Stop(std::chrono::milliseconds ATimeout);

  bool Usable() const { return FUsable; }
  pid_t Pid() const { return FProcess ? FProcess->Pid() : -1; }

 private:
  TWorkerAnswer WaitForAnswer(std::chrono::milliseconds ATimeout);
  TWorkerAnswer TakeAnswer();

  std::string FBlockName;
  std::unique_ptr<TWebMemoryMappedFile> FBlock;
  std::unique_ptr<TWorkerProcess> FProcess;  // absent once stopped
  bool FUsable = true;
};

}  // namespace nuvra
