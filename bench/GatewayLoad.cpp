// GatewayLoad: NuvraGateway under load. Installs the built worker with two accounts of 2 000 clients each,
// runs the gateway in this process, and lets N clients (keep-alive connections, default 50) ask a mix of
// queries of both accounts for S seconds (default 60): a client found by phone, clients found by name, the
// enabled modules, and an unknown command. Prints the throughput, the median and 99th percentile of the
// answer times, and the count of each HTTP status.
//
//   ninja -C build-rel GatewayLoad && build-rel/bench/GatewayLoad [--clients N] [--seconds S]

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchInstallation.h"
#include "unDomainSchema.h"
#include "unGateway.h"

namespace {

using namespace nuvra;
using TClock = std::chrono::steady_clock;

constexpr int cClientsPerAccount = 2000;
const char* const cAccounts[] = {"load-1", "load-2"};

TAccountDescription ClientsAccount() {
  TAccountDescription account;
  TTableDescription clients;
  clients.Name = "Clients";
  for (int record = 0; record < cClientsPerAccount; ++record)
    clients.Records.push_back({"",
                               {{"ID", "C" + std::to_string(record)},
                                {"Name", record % 2 ? "Иванов Иван" : "Петрова Анна"},
                                {"Phone", "+7 9" + std::to_string(100000000 + record)}}});
  account.Tables.push_back(std::move(clients));
  return account;
}

// The I-th query of a client: an account and an address with its parameters.
std::string QueryPath(int AClient, long AIndex) {
  const std::string account = cAccounts[(AClient + AIndex) % 2];
  switch (AIndex % 4) {
    case 0: return "/api/" + account + "/FindClientByPhone?phone=%2B79" + std::to_string(100000000 + AIndex % 2000);
    case 1: return "/api/" + account + "/GetDataBaseEnabledModules";
    case 2: return "/api/" + account + "/Nope";
    default: return "/api/" + account + "/FindClient?name=" + (AIndex % 8 == 3 ? "Anna" : "Ivan");
  }
}

struct TLoadResult {
  std::vector<double> Millis;
  std::map<int, long> Statuses;
};

void RunClient(int APort, int AClient, TClock::time_point AEnd, TLoadResult& AResult) {
  httplib::Client client("127.0.0.1", APort);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  client.set_read_timeout(120, 0);
  for (long i = 0; TClock::now() < AEnd; ++i) {
    const auto start = TClock::now();
    const auto response = client.Get(QueryPath(AClient, i));
    AResult.Millis.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
    ++AResult.Statuses[response ? response->status : 0];
  }
}

double Percentile(const std::vector<double>& ASorted, double AFraction) {
  return ASorted[std::min(ASorted.size() - 1, static_cast<std::size_t>(ASorted.size() * AFraction))];
}

}  // namespace

int main(int argc, char** argv) {
  int clients = 50;
  int seconds = 60;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--clients") clients = std::max(1, std::atoi(argv[i + 1]));
    if (std::string(argv[i]) == "--seconds") seconds = std::max(1, std::atoi(argv[i + 1]));
  }
  RegisterDomainSchema();
  TBenchInstallation installation("gateway-load");
  for (const char* account : cAccounts) installation.AddAccount(account, ClientsAccount());
  TGatewaySettings settings = TGatewaySettings::Read("");
  settings.Threads = clients + 8;
  TGateway gateway(settings, installation.Worker(), installation.Accounts());
  if (!gateway.Bind("127.0.0.1", 0)) return 1;
  std::thread server([&] { gateway.Serve(); });
  {  // both workers loaded before the clock starts
    httplib::Client warm("127.0.0.1", gateway.Port());
    for (const char* account : cAccounts) warm.Get(std::string("/api/") + account + "/FindClient?name=Anna");
  }
  std::vector<TLoadResult> results(static_cast<std::size_t>(clients));
  std::vector<std::thread> threads;
  const auto start = TClock::now();
  const auto end = start + std::chrono::seconds(seconds);
  for (int c = 0; c < clients; ++c) threads.emplace_back(RunClient, gateway.Port(), c, end, std::ref(results[c]));
  for (auto& thread : threads) thread.join();
  const double elapsed = std::chrono::duration<double>(TClock::now() - start).count();
  gateway.Stop();
  server.join();

  TLoadResult all;
  for (const auto& result : results) {
    all.Millis.insert(all.Millis.end(), result.Millis.begin(), result.Millis.end());
    for (const auto& [status, count] : result.Statuses) all.Statuses[status] += count;
  }
  std::sort(all.Millis.begin(), all.Millis.end());
  std::printf("GatewayLoad: %d clients, %.1f s, %zu requests, %.0f requests/s, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
              clients, elapsed, all.Millis.size(), all.Millis.size() / elapsed, Percentile(all.Millis, 0.5),
              Percentile(all.Millis, 0.99), all.Millis.back());
  for (const auto& [status, count] : all.Statuses) std::printf("  status %d: %ld\n", status, count);
  return 0;
}
