// The hand-over of a query to a standing worker through the shared block, beside its floor, and the same
// query through the HTTP gateway:
//   BlockPingPongFloor     a child process that only hands every query straight back through the block:
//                          the cost of the two wake-ups and the state bytes alone;
//   EmptyQueryRoundTrip    the real worker (poll interval 300 ms, as installed by default) answering the empty
//                          query text: the front end writes it, wakes the worker, sleeps until the answer;
//   UnknownCommandByBlock  "command=Nope" the same way;
//   UnknownCommandByHttp   the same query through NuvraGateway over a keep-alive loopback connection; the
//                          difference to UnknownCommandByBlock is the gateway's own cost per request;
//   IdleWorkerCpu          the CPU time an idle standing worker spends in 20 seconds (in clock ticks of 10 ms).
// Each reports the median and 99th percentile of its round trips (p50_us, p99_us).
//
//   ninja -C build-rel TransportBench && build-rel/bench/TransportBench

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "BenchInstallation.h"
#include "unDomainSchema.h"
#include "unGateway.h"
#include "unStandingWorker.h"

namespace {

using namespace nuvra;
using TClock = std::chrono::steady_clock;

// The worker program and an empty account "bench-1", made at the first use.
TBenchInstallation& Installation() {
  static TBenchInstallation installation("transport-bench");
  static const bool accountWritten = (installation.AddAccount("bench-1", TAccountDescription{}), true);
  (void)accountWritten;
  return installation;
}

// Times each iteration of ARoundTrip and reports the median and the 99th percentile.
template <class TRoundTrip>
void MeasureRoundTrips(benchmark::State& AState, TRoundTrip&& ARoundTrip) {
  std::vector<double> micros;
  for (auto _ : AState) {
    const auto start = TClock::now();
    ARoundTrip();
    micros.push_back(std::chrono::duration<double, std::micro>(TClock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  AState.counters["p50_us"] = micros[micros.size() / 2];
  AState.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BlockPingPongFloor(benchmark::State& AState) {
  const std::string name = "transport-bench-floor-" + std::to_string(::getpid());
  TWebMemoryMappedFile block(name);
  block.SetServerState(TWebMMFServerState::wssWorking);
  const pid_t child = ::fork();
  if (child == 0) {
    TWebMemoryMappedFile echo(name);
    while (echo.ServerState() != TWebMMFServerState::wssNeedTerminate) {
      if (echo.AwaitServerState({TWebMMFServerState::wssWaitForResult, TWebMMFServerState::wssNeedTerminate},
                                std::chrono::milliseconds(300)) &&
          echo.ServerState() == TWebMMFServerState::wssWaitForResult) {
        echo.SetExecutorState(TWebMMFExecutorState::wesReady);
        echo.HandOver();
      }
    }
    ::_exit(0);
  }
  MeasureRoundTrips(AState, [&] {
    block.SetText("");
    block.SetServerState(TWebMMFServerState::wssWaitForResult);
    block.AwaitServerState({TWebMMFServerState::wssTakeIt}, std::chrono::seconds(10));
    block.SetServerState(TWebMMFServerState::wssWorking);
  });
  block.SetServerState(TWebMMFServerState::wssNeedTerminate);
  ::waitpid(child, nullptr, 0);
  TMemoryMappedFile::Unlink(name);
}

void AskWorker(benchmark::State& AState, const std::string& AQuery) {
  TStandingWorker worker(Installation().Worker(), {"db=bench-1"}, "transport-bench-" + std::to_string(::getpid()));
  if (worker.Ask(AQuery, std::chrono::seconds(60)).Kind != TWorkerAnswerKind::wakReady)
    return AState.SkipWithError("the worker did not answer");
  MeasureRoundTrips(AState, [&] { benchmark::DoNotOptimize(worker.Ask(AQuery, std::chrono::seconds(10))); });
}

void EmptyQueryRoundTrip(benchmark::State& AState) { AskWorker(AState, ""); }
void UnknownCommandByBlock(benchmark::State& AState) { AskWorker(AState, "command=Nope"); }

void UnknownCommandByHttp(benchmark::State& AState) {
  TGatewaySettings settings = TGatewaySettings::Read("");
  TGateway gateway(settings, Installation().Worker(), Installation().Accounts());
  if (!gateway.Bind("127.0.0.1", 0)) return AState.SkipWithError("cannot listen");
  std::thread server([&] { gateway.Serve(); });
  {
    httplib::Client client("127.0.0.1", gateway.Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    if (!client.Get("/api/bench-1/Nope")) AState.SkipWithError("no answer");
    MeasureRoundTrips(AState, [&] { benchmark::DoNotOptimize(client.Get("/api/bench-1/Nope")); });
  }
  gateway.Stop();
  server.join();
}

double ProcessCpuSeconds(pid_t APid) {
  std::ifstream stat("/proc/" + std::to_string(APid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void IdleWorkerCpu(benchmark::State& AState) {
  TStandingWorker worker(Installation().Worker(), {"db=bench-1"}, "transport-bench-idle-" + std::to_string(::getpid()));
  worker.Ask("", std::chrono::seconds(60));
  for (auto _ : AState) {
    const double before = ProcessCpuSeconds(worker.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(20));
    AState.counters["cpu_ms_in_20s"] = (ProcessCpuSeconds(worker.Pid()) - before) * 1000.0;
  }
}

BENCHMARK(BlockPingPongFloor)->UseRealTime()->MinTime(2.0);
BENCHMARK(EmptyQueryRoundTrip)->UseRealTime()->MinTime(2.0);
BENCHMARK(UnknownCommandByBlock)->UseRealTime()->MinTime(2.0);
BENCHMARK(UnknownCommandByHttp)->UseRealTime()->MinTime(2.0);
BENCHMARK(IdleWorkerCpu)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  RegisterDomainSchema();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
