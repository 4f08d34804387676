// The standing worker's refresh before a query, after another program saved one transaction file: finding
// the new transaction file in the data folder and applying the new one to the loaded table it concerns (an edit of
// one record of the large table "Orders", loaded and in use). For every generated account, beside its floor:
// reading and decoding the one file. The refresh must not grow with the account.
//
// RefreshBench [--accounts=FOLDER] [benchmark options]; FOLDER holds accounts "r<RECORDS>" made by
// GenerateAccount, otherwise accounts of 10 000 and 1 000 000 records are generated for the run. The
// transaction files it writes are removed again.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "AccountGenerator.h"
#include "BenchAccounts.h"
#include "TableFileFloor.h"
#include "unApplicationSession.h"
#include "unNuvraDataBase.h"
#include "unNuvraField.h"
#include "unNuvraTable.h"
#include "unTransactionFilesWatch.h"

namespace {

using namespace nuvra;
using bench::TBenchAccount;

constexpr std::string_view cEditedTable = "Orders";

// The transaction files a benchmark saved into an account, removed when it ends.
class TSavedTransactions {
 public:
  explicit TSavedTransactions(std::string AFolder) : FFolder(std::move(AFolder)) {}
  ~TSavedTransactions() {
    std::error_code ignored;
    for (const std::string& name : FNames) std::filesystem::remove(FFolder + name, ignored);
  }
  TSavedTransactions(const TSavedTransactions&) = delete;
  TSavedTransactions& operator=(const TSavedTransactions&) = delete;

  // Saves an edit of the name of one record of the edited table; its path.
  std::string SaveEdit(const TNuvraDataBase& ADataBase, std::int64_t ARecordCount) {
    const int version = static_cast<int>(FNames.size()) + 1;
    const std::int64_t record = static_cast<std::int64_t>(version) * 7919 % ARecordCount;
    FNames.push_back(bench::SaveNameEditTransaction(FFolder, ADataBase.DataBaseID(), cEditedTable, record, version));
    return FFolder + FNames.back();
  }

 private:
  std::string FFolder;
  std::vector<std::string> FNames;
};

// A standing worker's database: the folder watched from before the opening, as the worker does, the edited
// table loaded and its names read by an earlier query, and the folder's transaction files held.
class TStandingDataBase : private TTransactionFilesHolder {
 public:
  explicit TStandingDataBase(const TBenchAccount& AAccount)
      : FWatch(AAccount.Folder), FDataBase(AAccount.Folder), FSaved(FDataBase.DataPath()) {
    FDataBase.SetBackupDataFiles(false);
    FDataBase.SetBackupTransactions(false);
    FTable = FDataBase.TableByName(cEditedTable);
    FTable->AddRef();
    ReadEveryName();
    FWatch.CheckLocalFilesChanged(*this);
  }
  ~TStandingDataBase() { FTable->Release(); }
  TStandingDataBase(const TStandingDataBase&) = delete;
  TStandingDataBase& operator=(const TStandingDataBase&) = delete;

  // Another program saves one edit; its path.
  std::string SaveEdit() { return FSaved.SaveEdit(FDataBase, FTable->RecordCount()); }
  void Refresh() { FWatch.CheckLocalFilesChanged(*this); }
  int RecordCount() const { return FTable->RecordCount(); }

 private:
  // What the earlier query did: every record's name is read, so the name blocks of all the table's files
  // are decoded and a refresh meets no first decoding.
  void ReadEveryName() {
    TNuvraField* name = FTable->FindField("Name");
    for (int index = 0; index < FTable->RecordCount(); ++index) {
      FTable->SetCurrentRecordIndex(index);
      benchmark::DoNotOptimize(name->GetAsVariant());
    }
  }

  TApplicationSession FSession;
  const std::vector<std::string>& HeldTransactionFiles() override { return FDataBase.HeldTransactionFiles(); }
  bool FullReloadPending() const override { return FDataBase.FullReloadPending(); }
  void Reload(bool AClear, const std::vector<std::string>& AFiles) override { FDataBase.Reload(AClear, AFiles); }

  TTransactionFilesWatch FWatch;
  TNuvraDataBase FDataBase;
  TSavedTransactions FSaved;
  TNuvraTable* FTable = nullptr;
};

// The refresh after the first new file since the worker's start, as the first query after an edit elsewhere
// meets it; a new worker per iteration (not timed).
void BM_FirstRefresh(benchmark::State& AState, const TBenchAccount& AAccount) {
  for (auto _ : AState) {
    AState.PauseTiming();
    {
      TStandingDataBase worker(AAccount);
      worker.SaveEdit();
      AState.ResumeTiming();
      worker.Refresh();
      AState.PauseTiming();
    }
    AState.ResumeTiming();
  }
}

// Refreshes of a worker that has refreshed before: one new file each time.
void BM_Refresh(benchmark::State& AState, const TBenchAccount& AAccount) {
  TStandingDataBase worker(AAccount);
  worker.SaveEdit();
  worker.Refresh();
  for (auto _ : AState) {
    AState.PauseTiming();
    worker.SaveEdit();
    AState.ResumeTiming();
    worker.Refresh();
  }
  AState.counters["table_records"] = worker.RecordCount();
}

// The floor: reading and decoding the new file (the folder's reports of added files name it, so a refresh
// does not list the folder).
void BM_FloorRefresh(benchmark::State& AState, const TBenchAccount& AAccount) {
  TApplicationSession session;
  TNuvraDataBase dataBase(AAccount.Folder);
  TSavedTransactions saved(dataBase.DataPath());
  const std::string path = saved.SaveEdit(dataBase, 1);
  for (auto _ : AState) benchmark::DoNotOptimize(bench::ReadAndDecodeTransactionFile(path));
}

void RegisterBenchmarks(const TBenchAccount& AAccount) {
  const auto us = benchmark::kMicrosecond;
  benchmark::RegisterBenchmark(("BM_Refresh/" + AAccount.Name).c_str(), BM_Refresh, AAccount)
      ->Unit(us)
      ->Iterations(200);
  benchmark::RegisterBenchmark(("BM_FirstRefresh/" + AAccount.Name).c_str(), BM_FirstRefresh, AAccount)
      ->Unit(us)
      ->Iterations(3);
  benchmark::RegisterBenchmark(("BM_FloorRefresh/" + AAccount.Name).c_str(), BM_FloorRefresh, AAccount)->Unit(us);
}

}  // namespace

int main(int argc, char** argv) {
  bench::TBenchAccounts accounts(argc, argv, {10000, 1000000});
  for (const TBenchAccount& account : accounts.Items()) RegisterBenchmarks(account);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
