// NuvraWorkerClient: plays the front end's side of a standing worker. It creates the shared block, starts
// the worker with the given keys and "memorymappedfile=", hands it queries one after another, prints each
// answer and stops the worker cleanly.
//
//   NuvraWorkerClient --worker PATH [--block NAME] [--timeout SECONDS] [--frames] [--stats]
//                     [--query TEXT]... [KEY=VALUE]...
//
// KEY=VALUE arguments ("db=...", "apikey=...", "lang=...", "session=...") go to the worker's command line.
// Each query is one line of query text: parameters separated by spaces, a parameter with spaces inside
// double quotes. Without --query the queries are read from standard input, one per line, each line once the
// answer to the one before is printed.

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "unStandingWorker.h"

namespace nuvra {
namespace {

using TClock = std::chrono::steady_clock;

// What the command line asked for.
struct TClientOptions {
  std::string Worker;
  std::string Block = "NuvraWorkerClient-" + std::to_string(::getpid());
  int TimeoutSeconds = 120;
  bool Frames = false;
  bool Stats = false;
  std::vector<std::string> Queries;
  bool QueriesFromInput = true;
  std::vector<std::string> WorkerKeys;
};

const char* StateName(TWebMMFExecutorState AState) {
  switch (AState) {
    case TWebMMFExecutorState::wesWaitForQuery: return "wesWaitForQuery";
    case TWebMMFExecutorState::wesWorking: return "wesWorking";
    case TWebMMFExecutorState::wesReady: return "wesReady";
    case TWebMMFExecutorState::wesFatalError: return "wesFatalError";
    case TWebMMFExecutorState::wesNeedTerminate: return "wesNeedTerminate";
  }
  return "unknown";
}

[[noreturn]] void Usage(const std::string& AProblem) {
  std::cerr << "NuvraWorkerClient: " << AProblem << "\n"
            << "usage: NuvraWorkerClient --worker PATH [--block NAME] [--timeout SECONDS] [--frames] [--stats]\n"
            << "                         [--query TEXT]... [KEY=VALUE]...\n";
  std::exit(64);
}

TClientOptions ParseOptions(int argc, char** argv) {
  TClientOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--worker")
      options.Worker = value();
    else if (arg == "--block")
      options.Block = value();
    else if (arg == "--timeout")
      options.TimeoutSeconds = std::max(1, std::atoi(value().c_str()));
    else if (arg == "--frames")
      options.Frames = true;
    else if (arg == "--stats")
      options.Stats = true;
    else if (arg == "--query") {
      options.Queries.push_back(value());
      options.QueriesFromInput = false;
    } else if (arg.rfind("--", 0) == 0)
      Usage("unknown option " + arg);
    else
      options.WorkerKeys.push_back(arg);
  }
  if (options.Worker.empty()) Usage("--worker is required");
  return options;
}

// One standing worker at a time on the client's block; a worker that asked to be replaced is replaced by a
// fresh one at the next query.
class TFrontEnd {
 public:
  explicit TFrontEnd(const TClientOptions& AOptions) : FOptions(AOptions) { StartWorker(); }

  TWorkerAnswer Ask(const std::string& AQuery) {
    if (!FWorker->Usable()) StartWorker();
    TWorkerAnswer answer = FWorker->Ask(AQuery, Timeout());
    if (!FWorker->Usable()) FWorker->Stop(Timeout());  // a worker that serves no more ends at once
    return answer;
  }
  std::optional<TWorkerAnswer> WaitForStartError(std::chrono::milliseconds ATimeout) {
    return FWorker->WaitForStartError(ATimeout);
  }
  bool StopWorker() { return FWorker->Stop(Timeout()); }

 private:
  std::chrono::milliseconds Timeout() const { return std::chrono::seconds(FOptions.TimeoutSeconds); }
  void StartWorker() {
    FWorker.reset();  // removes the block before the next worker's block of the same name is made
    FWorker = std::make_unique<TStandingWorker>(FOptions.Worker, FOptions.WorkerKeys, FOptions.Block);
  }

  const TClientOptions& FOptions;
  std::unique_ptr<TStandingWorker> FWorker;
};

void PrintAnswer(const TClientOptions& AOptions, TWebMMFExecutorState AState, const std::string& AText) {
  if (AOptions.Frames) std::cout << "ANSWER " << StateName(AState) << ' ' << AText.size() << '\n';
  std::cout << AText;
  // A start error has no line break of its own; answers end with one.
  if (!AOptions.Frames && !AText.empty() && AText.back() != '\n') std::cout << '\n';
  std::cout.flush();
}

// The query after AIndex earlier ones: the command line's in turn, or the next line of standard input, read
// only once the previous answer is printed, so that a program may write a query from an earlier answer.
bool NextQuery(const TClientOptions& AOptions, std::size_t AIndex, std::string& AQuery) {
  if (!AOptions.QueriesFromInput) {
    if (AIndex >= AOptions.Queries.size()) return false;
    AQuery = AOptions.Queries[AIndex];
    return true;
  }
  if (!std::getline(std::cin, AQuery)) return false;
  if (!AQuery.empty() && AQuery.back() == '\r') AQuery.pop_back();
  return true;
}

void PrintStats(std::vector<double> AMilliseconds) {
  if (AMilliseconds.empty()) return;
  std::sort(AMilliseconds.begin(), AMilliseconds.end());
  const double mean = std::accumulate(AMilliseconds.begin(), AMilliseconds.end(), 0.0) / AMilliseconds.size();
  std::fprintf(stderr, "NuvraWorkerClient: %zu queries, round trip median %.3f ms, mean %.3f ms, max %.3f ms\n",
               AMilliseconds.size(), AMilliseconds[AMilliseconds.size() / 2], mean, AMilliseconds.back());
}

int Run(const TClientOptions& AOptions) {
  TFrontEnd frontEnd(AOptions);
  std::vector<double> roundTrips;
  std::string query;
  while (NextQuery(AOptions, roundTrips.size(), query)) {
    const auto started = TClock::now();
    const TWorkerAnswer answer = frontEnd.Ask(query);
    roundTrips.push_back(std::chrono::duration<double, std::milli>(TClock::now() - started).count());
    switch (answer.Kind) {
      case TWorkerAnswerKind::wakReady: PrintAnswer(AOptions, TWebMMFExecutorState::wesReady, answer.Text); break;
      case TWorkerAnswerKind::wakReplaceWorker:
        PrintAnswer(AOptions, TWebMMFExecutorState::wesNeedTerminate, answer.Text);
        std::cerr << "NuvraWorkerClient: the worker serves no further queries; a new worker takes the next one\n";
        break;
      case TWorkerAnswerKind::wakFatalError:
        PrintAnswer(AOptions, TWebMMFExecutorState::wesFatalError, answer.Text);
        std::cerr << "NuvraWorkerClient: the worker failed to start: " << answer.Text << "\n";
        return 2;
      case TWorkerAnswerKind::wakNoAnswer:
      case TWorkerAnswerKind::wakTimedOut: std::cerr << "NuvraWorkerClient: " << answer.Text << "\n"; return 3;
    }
  }
  if (roundTrips.empty()) {
    // Without queries the client still reports a worker that cannot start: such a worker ends at once.
    if (auto error = frontEnd.WaitForStartError(std::chrono::seconds(1))) {
      PrintAnswer(AOptions, TWebMMFExecutorState::wesFatalError, error->Text);
      std::cerr << "NuvraWorkerClient: the worker failed to start: " << error->Text << "\n";
      return 2;
    }
  }
  if (AOptions.Stats) PrintStats(roundTrips);
  if (!frontEnd.StopWorker()) {
    std::cerr << "NuvraWorkerClient: the worker did not end after wssNeedTerminate\n";
    return 4;
  }
  return 0;
}

}  // namespace
}  // namespace nuvra

int main(int argc, char** argv) {
  try {
    return nuvra::Run(nuvra::ParseOptions(argc, argv));
  } catch (const std::exception& e) {
    std::cerr << "NuvraWorkerClient: " << e.what() << "\n";
    return 1;
  }
}
