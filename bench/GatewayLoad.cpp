// GatewayLoad: NuvraGateway under load. Installs the built worker with two hotels of 200 rooms each, runs
// the gateway in this process, and lets N clients (keep-alive connections, default 50) ask a mix of booking
// queries of both hotels for S seconds (default 60): three in four the free offers of a random two-night stay
// within the next year ("GetAccessibleItems2"), one in four a temporary order of such a stay
// ("CreateTemporaryOrder2", saved as a transaction file; refused when the hotel is full on those nights). The
// rate limit of booking commands is off, since every client comes from the same address. Prints the
// throughput, the median and 99th percentile of the answer times, and the count of each HTTP status.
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
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchInstallation.h"
#include "unDomainSchema.h"
#include "unGateway.h"

namespace {

using namespace nuvra;
using TClock = std::chrono::steady_clock;

constexpr int cRooms = 200;
const char* const cAccounts[] = {"load-1", "load-2"};
const char* const cApiKey = "load-key";

// A hotel of cRooms rooms of one category, offered on the booking page at one price.
TAccountDescription HotelAccount() {
  nlohmann::json rooms = nlohmann::json::array();
  for (int room = 0; room < cRooms; ++room)
    rooms.push_back({{"ID", "R" + std::to_string(room)},
                     {"Name", "Room " + std::to_string(room)},
                     {"RoomTypeID", "T1"},
                     {"BuildingID", "B1"},
                     {"Places", 2}});
  const auto table = [](const char* AName, nlohmann::json ARecords) {
    return nlohmann::json{{"name", AName}, {"records", std::move(ARecords)}};
  };
  return ParseAccountDescription(
      {{"gen", {{"WebApiKey", cApiKey}}},
       {"generalValues", {{"1007", "1,128,40,8,32,28,33,1073741824"}, {"23", "1"}}},
       {"tables",
        {table("WebBooking", {{{"ID", "ACACAC12ACACAC34ACACAC56ACACAC78"}, {"AuthMode", 1}}}),
         table("Buildings", {{{"ID", "B1"}, {"Name", "Main"}}}),
         table("RoomTypes", {{{"ID", "T1"}, {"Name", "Standard"}}}), table("Rooms", rooms),
         table("InternetItems",
               {{{"ID", "I1"}, {"Name", "Standard"}, {"RoomTypeID", "T1"}, {"MaxPlaceCount", 2}, {"Price", "3000"}}}),
         table("Prices", {{{"ID", "P1"},
                           {"TableAndFieldName", "InternetItems.Price"},
                           {"RefID", "I1"},
                           {"ValueActualFrom", "2020-01-01"},
                           {"PeriodValues", "<Prices Value=\"3000\"/>"}}})}}});
}

// The date ADays days from today, as "yyyy-mm-dd".
std::string DayFromToday(int ADays) {
  const auto day = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) + std::chrono::days(ADays);
  const std::chrono::year_month_day date(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

// The I-th query of a client: an account and an address with its parameters.
std::string QueryPath(int AClient, long AIndex, std::mt19937& ARandom) {
  const std::string account = cAccounts[(AClient + AIndex) % 2];
  const int arrival = std::uniform_int_distribution<int>(1, 365)(ARandom);
  const std::string stay = "date_from=" + DayFromToday(arrival) + "&date_to=" + DayFromToday(arrival + 2);
  if (AIndex % 4 != 3) return "/api/" + account + "/GetAccessibleItems2?" + stay;
  return "/api/" + account + "/CreateTemporaryOrder2?" + stay + "&places=2&item_I1=1&client_name=Guest" +
         std::to_string(AClient);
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
  const httplib::Headers headers = {{"X-Api-Key", cApiKey}};
  std::mt19937 random(static_cast<unsigned>(AClient));
  for (long i = 0; TClock::now() < AEnd; ++i) {
    const std::string path = QueryPath(AClient, i, random);
    const auto start = TClock::now();
    const auto response = client.Get(path, headers);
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
  for (const char* account : cAccounts) installation.AddAccount(account, HotelAccount());
  TGatewaySettings settings = TGatewaySettings::Read("");
  settings.Threads = clients + 8;
  settings.MaxConnectionsPerAddress = clients;  // every client comes from one address
  settings.RateLimitedCommands.clear();
  TGateway gateway(settings, installation.Worker(), installation.Accounts());
  if (!gateway.Bind("127.0.0.1", 0)) return 1;
  std::thread server([&] { gateway.Serve(); });
  {  // both workers loaded before the clock starts
    httplib::Client warm("127.0.0.1", gateway.Port());
    for (const char* account : cAccounts)
      warm.Get(std::string("/api/") + account + "/GetAccessibleItems2?date_from=" + DayFromToday(1) +
                   "&date_to=" + DayFromToday(3),
               {{"X-Api-Key", cApiKey}});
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
