// Answer times of the client searches of a worker that holds an account of 100 000 clients in memory, as a
// standing worker does between queries: "FindClientByPhone" (through the index of clients by phone), beside
// its floor, a command that reads nothing ("GetDataBaseEnabledModules"), and beside "FindClient" by name,
// which reads every client. The first search by phone after a change rebuilds the index; it is timed on its
// own.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AccountWriter.h"
#include "cuPaths.h"
#include "unCustomWebPublicQuery.h"
#include "unDomainSchema.h"
#include "unNuvraDataBase.h"
#include "unNuvraTable.h"
#include "unWeb.h"

namespace {

using namespace nuvra;

constexpr int cClientCount = 100000;
const std::vector<std::string> cNames = {"Иванов Иван Иванович", "Щукина Анна Петровна", "Петров Петр",
                                         "Сидорова Мария Олеговна"};

// The phone of client ARecord; every phone is another client's.
std::string PhoneOf(int ARecord) { return "+7 9" + std::to_string(100000000 + ARecord); }

// An account folder "clients" of 100 000 clients under a temporary folder, removed at the end, with the
// worker's settings file next to this program pointing at it.
class TClientsAccount {
 public:
  TClientsAccount()
      : FRoot(std::filesystem::temp_directory_path() / ("find-client-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(FRoot);
    TAccountDescription account;
    TTableDescription clients;
    clients.Name = "Clients";
    for (int record = 0; record < cClientCount; ++record)
      clients.Records.push_back({"",
                                 {{"ID", "C" + std::to_string(record)},
                                  {"Name", cNames[record % cNames.size()]},
                                  {"Phone", PhoneOf(record)},
                                  {"Email", "client" + std::to_string(record) + "@example.com"}}});
    account.Tables.push_back(std::move(clients));
    WriteAccount(account, (FRoot / "clients").string());
    std::ofstream(ChangeFileExt(ProgramFileName(), ".ini")) << "[Settings]\nDataBasePath=" << FRoot.string() << "\n";
  }
  ~TClientsAccount() {
    std::filesystem::remove(ChangeFileExt(ProgramFileName(), ".ini"));
    std::filesystem::remove_all(FRoot);
  }

 private:
  std::filesystem::path FRoot;
};

// A worker holding the account, with AQuery as its query.
std::unique_ptr<TWeb> OpenWorker(const std::vector<std::string>& AQuery) {
  std::vector<std::string> arguments = {"db=clients"};
  arguments.insert(arguments.end(), AQuery.begin(), AQuery.end());
  auto worker = std::make_unique<TWeb>(
      [](const std::vector<std::string>& AParams) { return std::make_unique<TCustomWebPublicQuery>(AParams); },
      arguments);
  if (!worker->StartError().empty()) throw std::runtime_error("worker start: " + worker->StartError());
  return worker;
}

std::string Answer(TWeb& AWorker) {
  std::ostringstream out;
  AWorker.Execute(out);
  return out.str();
}

// Times the worker's answer to AQuery; the first answer (which loads the tables it reads) is not timed.
void BM_Answer(benchmark::State& AState, std::vector<std::string> AQuery) {
  const std::unique_ptr<TWeb> worker = OpenWorker(AQuery);
  const std::string first = Answer(*worker);
  if (!first.starts_with("OK")) AState.SkipWithError(first.c_str());
  for (auto _ : AState) benchmark::DoNotOptimize(Answer(*worker));
}

// The first search by phone after the clients changed: the index is built again.
void BM_FindClientByPhoneAfterChange(benchmark::State& AState) {
  const std::unique_ptr<TWeb> worker = OpenWorker({"command=FindClientByPhone", "phone=89100050000"});
  Answer(*worker);
  TNuvraTable& clients = *worker->DataBase()->TableByName("Clients");
  for (auto _ : AState) {
    AState.PauseTiming();
    clients.NotifyChanges({TNuvraTableChange::ntcData});
    AState.ResumeTiming();
    benchmark::DoNotOptimize(Answer(*worker));
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterDomainSchema();
  const TClientsAccount account;
  benchmark::RegisterBenchmark("FindClientByPhone", BM_Answer,
                               std::vector<std::string>{"command=FindClientByPhone", "phone=89100050000"})
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Floor_GetDataBaseEnabledModules", BM_Answer,
                               std::vector<std::string>{"command=GetDataBaseEnabledModules"})
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Peer_FindClientByName", BM_Answer,
                               std::vector<std::string>{"command=FindClient", "name=Петров Петр Петрович"})
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("FindClientByPhoneAfterChange", BM_FindClientByPhoneAfterChange)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
