// The hand-over of a query to a standing worker through the shared block, beside its floor, and the same
// query through the HTTP gateway:
//   BlockPingPongFloor     a child process that only hands every query straight back through the block:
//                          the cost of the two wake-ups and the state bytes alone;
//   EmptyQueryRoundTrip    the real worker (poll interval 300 ms, as installed by default) answering the empty
//                          query text: the front end writes it, wakes the worker, sleeps until the answer;
//   UnknownCommandByBlock  "command=Nope" the same way;
//   UnknownCommandByHttp   the same query through NuvraGateway over a keep-alive loopback connection, with the
//                          account's key; the difference to UnknownCommandByBlock is the gateway's own cost;
//   ClientAccountByBlock   "command=GetOnlineAccount online_client_id=A1" on the worker of a logged-in client's
//   session; ClientAccountByHttp    the same as a browser asks it: no key, the session cookie the gateway's login gave;
//                          the difference to ClientAccountByBlock is the gateway's own cost with sessions
//                          (the cookie's token looked up by its digest, the browser's rules, the key added);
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
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "AccountDescription.h"

#include "BenchInstallation.h"
#include "unDomainSchema.h"
#include "unGateway.h"
#include "unStandingWorker.h"

namespace {

using namespace nuvra;
using TClock = std::chrono::steady_clock;

constexpr const char* cApiKey = "transport-bench-key";
constexpr const char* cClientAccount = "bench-client";  // one client with an online account, "anna"

// The worker program, an empty account "bench-1" and cClientAccount, made at the first use.
TBenchInstallation& Installation() {
  static TBenchInstallation installation("transport-bench");
  static const bool accountsWritten = [] {
    installation.AddAccount("bench-1", TAccountDescription{});
    installation.AddAccount(cClientAccount, ParseAccountDescription(nlohmann::json::parse(R"({"tables": [
        {"name": "Clients", "records": [{"ID": "C1", "Name": "Anna Bench", "Email": "anna@example.org"}]},
        {"name": "OnlineClients", "records": [{"ID": "A1", "ClientID": "C1", "Login": "anna", "Password": "pw"}]}
      ]})")));
    return true;
  }();
  (void)accountsWritten;
  return installation;
}

// Gateway settings whose keys file (owner-only) gives both accounts cApiKey.
TGatewaySettings KeyedGatewaySettings() {
  const std::filesystem::path keys =
      std::filesystem::temp_directory_path() / ("transport-bench-keys-" + std::to_string(::getpid()));
  std::ofstream(keys) << "bench-1 " << cApiKey << "\n" << cClientAccount << " " << cApiKey << "\n";
  std::filesystem::permissions(keys, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  TGatewaySettings settings = TGatewaySettings::Read("");
  settings.ApiKeysFile = keys.string();
  settings.RateLimitedCommands.clear();
  return settings;
}

// Serves a gateway over the installation on a free loopback port while ARequests runs with a keep-alive client.
template <class TRequests>
void WithGateway(benchmark::State& AState, TRequests&& ARequests) {
  const TGatewaySettings settings = KeyedGatewaySettings();
  TGateway gateway(settings, Installation().Worker(), Installation().Accounts());
  if (!gateway.Bind("127.0.0.1", 0)) return AState.SkipWithError("cannot listen");
  std::thread server([&] { gateway.Serve(); });
  {
    httplib::Client client("127.0.0.1", gateway.Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    ARequests(client);
  }
  gateway.Stop();
  server.join();
  std::filesystem::remove(settings.ApiKeysFile);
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
  WithGateway(AState, [&](httplib::Client& AClient) {
    const httplib::Headers key = {{"X-Api-Key", cApiKey}};
    if (!AClient.Get("/api/bench-1/Nope", key)) return AState.SkipWithError("no answer");
    MeasureRoundTrips(AState, [&] { benchmark::DoNotOptimize(AClient.Get("/api/bench-1/Nope", key)); });
  });
}

void ClientAccountByBlock(benchmark::State& AState) {
  TStandingWorker login(Installation().Worker(),
                        {std::string("db=") + cClientAccount, std::string("apikey=") + cApiKey},
                        "transport-bench-login-" + std::to_string(::getpid()));
  const std::string answer = login.Ask("command=LoginClient login=anna password=pw", std::chrono::seconds(60)).Text;
  std::smatch session;
  if (!std::regex_search(answer, session, std::regex(R"re( Session="([^"]+)")re")))
    return AState.SkipWithError("the login gave no session");
  TStandingWorker worker(
      Installation().Worker(),
      {std::string("db=") + cClientAccount, std::string("apikey=") + cApiKey, "session=" + session[1].str()},
      "transport-bench-" + std::to_string(::getpid()));
  const std::string query = "command=GetOnlineAccount online_client_id=A1";
  if (!worker.Ask(query, std::chrono::seconds(60)).Text.starts_with("OK"))
    return AState.SkipWithError("the worker did not answer the account");
  MeasureRoundTrips(AState, [&] { benchmark::DoNotOptimize(worker.Ask(query, std::chrono::seconds(10))); });
}

void ClientAccountByHttp(benchmark::State& AState) {
  WithGateway(AState, [&](httplib::Client& AClient) {
    const auto login = AClient.Post(std::string("/api/") + cClientAccount + "/LoginClient", "login=anna&password=pw",
                                    "application/x-www-form-urlencoded");
    if (!login || login->status != 200) return AState.SkipWithError("the login failed");
    const std::string cookie = login->get_header_value("Set-Cookie");
    const httplib::Headers session = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
    const std::string path = std::string("/api/") + cClientAccount + "/GetOnlineAccount?online_client_id=A1";
    const auto first = AClient.Get(path, session);
    if (!first || first->status != 200) return AState.SkipWithError("no answer under the session");
    MeasureRoundTrips(AState, [&] { benchmark::DoNotOptimize(AClient.Get(path, session)); });
  });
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
BENCHMARK(ClientAccountByBlock)->UseRealTime()->MinTime(2.0);
BENCHMARK(ClientAccountByHttp)->UseRealTime()->MinTime(2.0);
BENCHMARK(IdleWorkerCpu)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  RegisterDomainSchema();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
