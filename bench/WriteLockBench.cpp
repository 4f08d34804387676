// The account's turn to write, measured on real standing workers driven through the shared block, each figure
// beside its peer in the same run. The account has six rooms, two offers with prices and four orders.
//   Write             "ConfirmOrderPayment2 order=O1 money=1" (one payment: one transaction file saved
//                     crash-safely, with fsync) asked alternately of the worker, which takes the account's
//                     write lock for each command (counters WithLock_*), and of bench/UnlockedWorker, the same
//                     libraries and executor holding the lock from its start, so that no command takes it
//                     (WithoutLock_*), each on its own account; alternating puts both under the same disk and
//                     processor load. ratio_p50 is WithLock / WithoutLock; *_cpu_us is the processor time
//                     each worker process spent per payment, and ratio_cpu their ratio.
//   ReadAlone         "GetAccessibleItems2" for a week on the worker, nobody writing.
//   ReadWhileWriting  the same read while another standing worker of the same account pays 50 times a second
//                     on its own thread: /LockedWriter the worker, /UnlockedWriter bench/UnlockedWorker
//                     (writes_per_s: the pace kept). A read first applies the payments saved since the previous
//                     read, whatever the lock does; the ratio of the two writers isolates the lock.
// Each reports the median, 99th percentile and mean of its round trips (p50_us, p99_us, mean_us); the run ends
// with the ratios of the medians over the repetitions.
//
//   ninja -C build-bench WriteLockBench && build-bench/bench/WriteLockBench --benchmark_repetitions=5
//     --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "BenchInstallation.h"
#include "unDomainSchema.h"
#include "unStandingWorker.h"

namespace {

using namespace nuvra;
using TClock = std::chrono::steady_clock;

constexpr std::string_view cPayment = "command=ConfirmOrderPayment2 order=O1 money=1";
constexpr std::string_view cFreeOffers = "command=GetAccessibleItems2 date_from=2031-06-10 date_to=2031-06-17";
constexpr std::chrono::milliseconds cStartTimeout{60000};
constexpr std::chrono::milliseconds cAnswerTimeout{10000};
constexpr int cWarmUpQueries = 20;
// Fixed counts, so that each run starts its workers once and every run has as many round trips.
constexpr benchmark::IterationCount cPaymentPairs = 1000;
constexpr benchmark::IterationCount cReads = 50000;
// The writer's pace while the reads are measured: 50 payments a second, one each 20 ms, more than a payment
// takes even when the disk is slow to flush.
constexpr std::chrono::milliseconds cPaymentPeriod{20};

constexpr const char* cHotel = R"({
  "gen": {"WebApiKey": "k1"},
  "generalValues": {"1007": "1,6,128,1073741824,16777216", "40": "14:00", "41": "11:00"},
  "tables": [
    {"name": "WebBooking", "records": [{"ID": "ACACAC12ACACAC34ACACAC56ACACAC78", "AuthMode": 1}]},
    {"name": "RoomTypes", "records": [{"ID": "T1", "Name": "Standard"}]},
    {"name": "Rooms", "records": [
      {"ID": "R1", "Name": "Room 1", "RoomTypeID": "T1"}, {"ID": "R2", "Name": "Room 2", "RoomTypeID": "T1"},
      {"ID": "R3", "Name": "Room 3", "RoomTypeID": "T1"}, {"ID": "R4", "Name": "Room 4", "RoomTypeID": "T1"},
      {"ID": "R5", "Name": "Suite 5"}, {"ID": "R6", "Name": "Suite 6"}
    ]},
    {"name": "InternetItems", "records": [
      {"ID": "I1", "Name": "Standard", "RoomTypeID": "T1", "Weight": 2, "Price": "1000"},
      {"ID": "I2", "Name": "Suite", "RoomID": "R5", "Weight": 1, "Price": "2500"}
    ]},
    {"name": "Prices", "records": [
      {"ID": "P1", "TableAndFieldName": "InternetItems.Price", "RefID": "I1", "ValueActualFrom": "2020-01-01",
       "PeriodValues": "<Prices Value=\"1000\"/>"},
      {"ID": "P2", "TableAndFieldName": "InternetItems.Price", "RefID": "I2", "ValueActualFrom": "2020-01-01",
       "PeriodValues": "<Prices Value=\"2500\"/>"}
    ]},
    {"name": "Orders", "records": [
      {"ID": "O1", "Key": "000101", "State": 5, "DateFrom": "2031-06-11", "DateTo": "2031-06-14", "RoomID": ["R1"],
       "Price": "3000"},
      {"ID": "O2", "Key": "000102", "State": 5, "DateFrom": "2031-06-12", "DateTo": "2031-06-15", "RoomID": ["R2"],
       "Price": "3000"},
      {"ID": "O3", "Key": "000103", "State": 5, "DateFrom": "2031-06-09", "DateTo": "2031-06-11", "RoomID": ["R5"],
       "Price": "5000"},
      {"ID": "O4", "Key": "000104", "State": 5, "DateFrom": "2031-06-16", "DateTo": "2031-06-20", "RoomID": ["R6"],
       "Price": "6000"}
    ]}
  ]
})";

// The worker programs, made at the first use; each benchmark run writes its own accounts into it.
TBenchInstallation& Installation() {
  static TBenchInstallation installation("write-lock-bench");
  return installation;
}

std::string LockingWorker() { return Installation().Worker(); }

std::string UnlockedWorker() {
  static const std::string program = Installation().AddBenchWorker("UnlockedWorker");
  return program;
}

// A new account of the hotel; its name.
std::string NewHotel() {
  static int hotels = 0;
  static const TAccountDescription hotel = ParseAccountDescription(nlohmann::json::parse(cHotel));
  const std::string account = "hotel-" + std::to_string(++hotels);
  Installation().AddAccount(account, hotel);
  return account;
}

// A standing worker of AProgram serving AAccount with its key, on a block of its own.
std::unique_ptr<TStandingWorker> StartWorker(const std::string& AProgram, const std::string& AAccount) {
  static int blocks = 0;
  const std::string block = "write-lock-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++blocks);
  return std::make_unique<TStandingWorker>(AProgram, std::vector<std::string>{"db=" + AAccount, "apikey=k1"}, block);
}

// Whether the worker answered AQuery with "OK".
bool AnswersOk(TStandingWorker& AWorker, std::string_view AQuery, std::chrono::milliseconds ATimeout) {
  const TWorkerAnswer answer = AWorker.Ask(AQuery, ATimeout);
  return answer.Kind == TWorkerAnswerKind::wakReady && answer.Text.starts_with("OK");
}

// Waits for the worker's start, then asks AQuery a few times so that the measured queries find its tables
// loaded and its caches warm; false unless every answer was "OK".
bool WarmUp(TStandingWorker& AWorker, std::string_view AQuery) {
  if (!AnswersOk(AWorker, AQuery, cStartTimeout)) return false;
  for (int i = 0; i < cWarmUpQueries; ++i)
    if (!AnswersOk(AWorker, AQuery, cAnswerTimeout)) return false;
  return true;
}

// The median, 99th percentile and mean of one measure's round trips in one run, in microseconds.
struct TRoundTripFigures {
  double P50 = 0;
  double P99 = 0;
  double Mean = 0;
};

// The figures of every run of each measure, for the ratios at the end.
std::map<std::string, std::vector<TRoundTripFigures>>& RunFigures() {
  static std::map<std::string, std::vector<TRoundTripFigures>> figures;
  return figures;
}

// The round-trip times of one measure in one run.
class TRoundTripTimes {
 public:
  // Asks AQuery of AWorker and keeps the round trip's time; false unless the worker answered "OK".
  bool Ask(TStandingWorker& AWorker, std::string_view AQuery) {
    const auto start = TClock::now();
    const bool ok = AnswersOk(AWorker, AQuery, cAnswerTimeout);
    FMicros.push_back(std::chrono::duration<double, std::micro>(TClock::now() - start).count());
    return ok;
  }

  // Reports the figures as the counters APrefix "p50_us", "p99_us" and "mean_us" and keeps them for the
  // ratios under AMeasure; returns them.
  TRoundTripFigures Report(benchmark::State& AState, const std::string& AMeasure, const std::string& APrefix = "") {
    std::sort(FMicros.begin(), FMicros.end());
    const double sum = std::accumulate(FMicros.begin(), FMicros.end(), 0.0);
    const TRoundTripFigures result{FMicros[FMicros.size() / 2], FMicros[FMicros.size() * 99 / 100],
                                   sum / static_cast<double>(FMicros.size())};
    AState.counters[APrefix + "p50_us"] = result.P50;
    AState.counters[APrefix + "p99_us"] = result.P99;
    AState.counters[APrefix + "mean_us"] = result.Mean;
    RunFigures()[AMeasure].push_back(result);
    return result;
  }

 private:
  std::vector<double> FMicros;
};

// A standing worker of the account that pays in a loop on its own thread, one payment each cPaymentPeriod at
// most, until it is destroyed. The pace is fixed so that both writers save as many files per read: unpaced,
// it would follow the disk's flush time, which differs many times over from run to run.
class TBackgroundWriter {
 public:
  TBackgroundWriter(const std::string& AProgram, const std::string& AAccount)
      : FWorker(StartWorker(AProgram, AAccount)), FStarted(WarmUp(*FWorker, cPayment)) {
    if (FStarted) FThread = std::jthread([this](std::stop_token AStop) { PayUntil(AStop); });
  }

  // False when the worker did not start or refused a payment.
  bool Sound() const { return FStarted && !FFailed; }
  std::uint64_t Payments() const { return FPayments; }

 private:
  void PayUntil(const std::stop_token& AStop) {
    auto next = TClock::now();
    while (!AStop.stop_requested()) {
      if (!AnswersOk(*FWorker, cPayment, cAnswerTimeout)) {
        FFailed = true;
        return;
      }
      ++FPayments;
      next = std::max(next + cPaymentPeriod, TClock::now());
      std::this_thread::sleep_until(next);
    }
  }

  std::unique_ptr<TStandingWorker> FWorker;
  bool FStarted;
  std::atomic<bool> FFailed = false;
  std::atomic<std::uint64_t> FPayments = 0;
  std::jthread FThread;  // last: stopped and joined before the worker goes
};

// The processor time the single-threaded process APid has run so far, as its scheduler counts it (to the
// nanosecond, unlike the clock ticks of /proc/<pid>/stat).
std::chrono::nanoseconds ProcessRunTime(pid_t APid) {
  std::ifstream schedstat("/proc/" + std::to_string(APid) + "/schedstat");
  std::int64_t nanoseconds = 0;
  schedstat >> nanoseconds;
  return std::chrono::nanoseconds(nanoseconds);
}

double MicrosPerIteration(const benchmark::State& AState, std::chrono::nanoseconds ATime) {
  return std::chrono::duration<double, std::micro>(ATime).count() / static_cast<double>(AState.iterations());
}

void Write(benchmark::State& AState) {
  const std::unique_ptr<TStandingWorker> locking = StartWorker(LockingWorker(), NewHotel());
  const std::unique_ptr<TStandingWorker> unlocked = StartWorker(UnlockedWorker(), NewHotel());
  if (!WarmUp(*locking, cPayment) || !WarmUp(*unlocked, cPayment))
    return AState.SkipWithError("a worker did not start or refused a payment");
  TRoundTripTimes withLock;
  TRoundTripTimes withoutLock;
  const std::chrono::nanoseconds lockingRunBefore = ProcessRunTime(locking->Pid());
  const std::chrono::nanoseconds unlockedRunBefore = ProcessRunTime(unlocked->Pid());
  bool lockingFirst = true;
  for (auto _ : AState) {
    const bool paid = lockingFirst ? withLock.Ask(*locking, cPayment) && withoutLock.Ask(*unlocked, cPayment)
                                   : withoutLock.Ask(*unlocked, cPayment) && withLock.Ask(*locking, cPayment);
    if (!paid) {
      AState.SkipWithError("a payment was refused");
      break;
    }
    lockingFirst = !lockingFirst;
  }
  if (AState.error_occurred()) return;
  const double lockingCpu = MicrosPerIteration(AState, ProcessRunTime(locking->Pid()) - lockingRunBefore);
  const double unlockedCpu = MicrosPerIteration(AState, ProcessRunTime(unlocked->Pid()) - unlockedRunBefore);
  AState.counters["WithLock_cpu_us"] = lockingCpu;
  AState.counters["WithoutLock_cpu_us"] = unlockedCpu;
  AState.counters["ratio_cpu"] = lockingCpu / unlockedCpu;
  const TRoundTripFigures locked = withLock.Report(AState, "WriteWithLock", "WithLock_");
  const TRoundTripFigures floor = withoutLock.Report(AState, "WriteWithoutLock", "WithoutLock_");
  AState.counters["ratio_p50"] = locked.P50 / floor.P50;
}

void MeasureReads(benchmark::State& AState, TStandingWorker& AReader, TRoundTripTimes& AReads) {
  for (auto _ : AState)
    if (!AReads.Ask(AReader, cFreeOffers)) {
      AState.SkipWithError("a read was refused");
      break;
    }
}

void ReadAlone(benchmark::State& AState) {
  const std::unique_ptr<TStandingWorker> reader = StartWorker(LockingWorker(), NewHotel());
  if (!WarmUp(*reader, cFreeOffers)) return AState.SkipWithError("the worker did not start or refused the read");
  TRoundTripTimes reads;
  MeasureReads(AState, *reader, reads);
  if (!AState.error_occurred()) reads.Report(AState, "ReadAlone");
}

void ReadWhileWriting(benchmark::State& AState, std::string (*AWriterProgram)(), const char* AMeasure) {
  const std::string hotel = NewHotel();
  const TBackgroundWriter writer(AWriterProgram(), hotel);
  const std::unique_ptr<TStandingWorker> reader = StartWorker(LockingWorker(), hotel);
  if (!writer.Sound() || !WarmUp(*reader, cFreeOffers))
    return AState.SkipWithError("a worker did not start or refused its query");
  TRoundTripTimes reads;
  const std::uint64_t paymentsBefore = writer.Payments();
  const auto start = TClock::now();
  MeasureReads(AState, *reader, reads);
  const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
  AState.counters["writes_per_s"] = static_cast<double>(writer.Payments() - paymentsBefore) / seconds;
  if (!writer.Sound()) AState.SkipWithError("the writer's payment was refused");
  if (!AState.error_occurred()) reads.Report(AState, AMeasure);
}

// The median over the runs of one figure of AMeasure.
double MedianOverRuns(const std::vector<TRoundTripFigures>& ARuns, double TRoundTripFigures::*AFigure) {
  std::vector<double> values;
  for (const TRoundTripFigures& run : ARuns) values.push_back(run.*AFigure);
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// "<figure> <measure> / <peer> us = <ratio>" of the medians over the runs.
std::string RatioText(const char* AFigureName, double TRoundTripFigures::*AFigure,
                      const std::vector<TRoundTripFigures>& AMeasure, const std::vector<TRoundTripFigures>& APeer) {
  const double measure = MedianOverRuns(AMeasure, AFigure);
  const double peer = MedianOverRuns(APeer, AFigure);
  char text[96];
  std::snprintf(text, sizeof text, "%s %.1f / %.1f us = %.3f", AFigureName, measure, peer, measure / peer);
  return text;
}

// One line of the summary, when both measures ran.
void PrintRatio(const std::string& AMeasure, const std::string& APeer, const char* AGoal = "") {
  const auto measure = RunFigures().find(AMeasure);
  const auto peer = RunFigures().find(APeer);
  if (measure == RunFigures().end() || peer == RunFigures().end()) return;
  std::printf("%s against %s: %s%s; %s; %s\n", AMeasure.c_str(), APeer.c_str(),
              RatioText("median", &TRoundTripFigures::P50, measure->second, peer->second).c_str(), AGoal,
              RatioText("p99", &TRoundTripFigures::P99, measure->second, peer->second).c_str(),
              RatioText("mean", &TRoundTripFigures::Mean, measure->second, peer->second).c_str());
}

void PrintRatios() {
  PrintRatio("WriteWithLock", "WriteWithoutLock", " (goal: at most 1.05)");
  PrintRatio("ReadWhileWriting/LockedWriter", "ReadAlone");
  PrintRatio("ReadWhileWriting/LockedWriter", "ReadWhileWriting/UnlockedWriter");
}

BENCHMARK(Write)->UseRealTime()->Iterations(cPaymentPairs);
BENCHMARK(ReadAlone)->UseRealTime()->Iterations(cReads);
BENCHMARK_CAPTURE(ReadWhileWriting, LockedWriter, &LockingWorker, "ReadWhileWriting/LockedWriter")
    ->UseRealTime()
    ->Iterations(cReads);
BENCHMARK_CAPTURE(ReadWhileWriting, UnlockedWriter, &UnlockedWorker, "ReadWhileWriting/UnlockedWriter")
    ->UseRealTime()
    ->Iterations(cReads);

}  // namespace

int main(int argc, char** argv) {
  RegisterDomainSchema();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintRatios();
  benchmark::Shutdown();
  return 0;
}
