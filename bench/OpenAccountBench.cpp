// Opening generated accounts of every size as the worker does for one query: the start-up with the database
// opened (every registered table created, only the settings tables read), answering one query (the API key
// checked against "Gen"), and dumping one large table (loaded, every record's every field as JSON). Each
// beside its floor: reading and inflating the table files the step reads. The open and the query must not
// grow with the records of tables the query does not use.
//
// OpenAccountBench [--accounts=FOLDER] [benchmark options]; FOLDER holds accounts "r<RECORDS>" made by
// GenerateAccount, otherwise accounts of 10 000 and 1 000 000 records are generated for the run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "AccountGenerator.h"
#include "BenchAccounts.h"
#include "ProcessMemory.h"
#include "TableFileFloor.h"
#include "cuPaths.h"
#include "unApplicationSession.h"
#include "unCustomWebQuery.h"
#include "unNuvraDataBase.h"
#include "unNuvraField.h"
#include "unNuvraTable.h"
#include "unWeb.h"

namespace {

using namespace nuvra;
using bench::TBenchAccount;

// The large table the dump reads.
constexpr std::string_view cDumpTable = "Orders";
constexpr double cMegabyte = 1024.0 * 1024.0;

// The settings file next to this program while it runs: the accounts' folder and a log folder of its own.
class TWorkerSettingsFile {
 public:
  TWorkerSettingsFile(const std::string& ADataBasePath, const std::string& ALogPath)
      : FFileName(ChangeFileExt(ProgramFileName(), ".ini")), FLogPath(ALogPath) {
    std::ofstream(FFileName, std::ios::binary)
        << "[Settings]\nDataBasePath=" << ADataBasePath << "\nLogPath=" << ALogPath << "\n";
  }
  ~TWorkerSettingsFile() {
    std::error_code ignored;
    std::filesystem::remove(FFileName, ignored);
    std::filesystem::remove_all(FLogPath, ignored);
  }
  TWorkerSettingsFile(const TWorkerSettingsFile&) = delete;
  TWorkerSettingsFile& operator=(const TWorkerSettingsFile&) = delete;

 private:
  std::string FFileName;
  std::string FLogPath;
};

// The files of an account that the benchmarks' floors read.
struct TAccountFiles {
  std::vector<std::string> Settings;  // of the tables the database reads while it is created
  std::vector<std::string> DumpTable;
};

TAccountFiles FindAccountFiles(const TBenchAccount& AAccount) {
  TApplicationSession session;
  TNuvraDataBase dataBase(AAccount.Folder);
  TAccountFiles files;
  for (std::string_view name : {"Gen", "GeneralValues", "WebBooking"}) {
    const std::vector<std::string> paths = bench::DataFilePaths(*dataBase.TableByName(name));
    files.Settings.insert(files.Settings.end(), paths.begin(), paths.end());
  }
  files.DumpTable = bench::DataFilePaths(*dataBase.TableByName(cDumpTable));
  return files;
}

std::unique_ptr<TWeb> StartWorker(const TBenchAccount& AAccount) {
  const TCustomWebQueryClass queryClass = [](const std::vector<std::string>& AParams) {
    return std::make_unique<TCustomWebQuery>(AParams);
  };
  auto worker = std::make_unique<TWeb>(
      queryClass,
      std::vector<std::string>{"db=" + AAccount.Name, "command=Nope", "apikey=" + std::string(bench::cBenchApiKey)});
  if (!worker->StartError().empty()) throw std::runtime_error("worker start: " + worker->StartError());
  return worker;
}

// The resident memory of this process before any account was opened.
std::int64_t GStartResident = 0;

// The process's resident memory at its start and its peak so far; run alone, the peak is that of one
// worker with the account opened.
void SetMemoryCounters(benchmark::State& AState) {
  AState.counters["base_rss_mb"] = static_cast<double>(GStartResident) / cMegabyte;
  AState.counters["peak_rss_mb"] = static_cast<double>(bench::PeakResidentBytes()) / cMegabyte;
}

// The worker's start-up for the account, the database opened; its end is not timed.
void BM_OpenAccount(benchmark::State& AState, const TBenchAccount& AAccount) {
  for (auto _ : AState) {
    std::unique_ptr<TWeb> worker = StartWorker(AAccount);
    AState.PauseTiming();
    worker.reset();
    AState.ResumeTiming();
  }
  SetMemoryCounters(AState);
}

// The first query of a started worker: "command=Nope" with the account's API key.
void BM_FirstQuery(benchmark::State& AState, const TBenchAccount& AAccount) {
  std::string answer;
  for (auto _ : AState) {
    AState.PauseTiming();
    std::unique_ptr<TWeb> worker = StartWorker(AAccount);
    std::ostringstream output;
    AState.ResumeTiming();
    worker->Execute(output);
    AState.PauseTiming();
    answer = output.str();
    worker.reset();
    AState.ResumeTiming();
  }
  if (answer.empty()) AState.SkipWithError("the worker gave no answer");
  SetMemoryCounters(AState);
}

// JSON text of one record: every field of the current record as its variant text, empty ones as null.
void AppendRecordJson(TNuvraTable& ATable, const std::vector<std::string>& AQuotedNames, std::string& AText) {
  AText += '{';
  for (int f = 0; f < ATable.DataFieldCount(); ++f) {
    if (f > 0) AText += ',';
    AText += AQuotedNames[static_cast<std::size_t>(f)];
    AText += ':';
    const TVariant value = ATable.DataFields(f)->GetAsVariant();
    AText += value.IsNull() ? std::string("null") : nlohmann::json(value.AsString()).dump();
  }
  AText += '}';
}

// The dump of the large table: loading it into an opened database (its data files and the transaction
// files) and writing every record as JSON text.
void BM_DumpTable(benchmark::State& AState, const TBenchAccount& AAccount) {
  std::int64_t records = 0;
  std::int64_t textBytes = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    auto session = std::make_unique<TApplicationSession>();
    auto dataBase = std::make_unique<TNuvraDataBase>(AAccount.Folder);
    TNuvraTable& table = *dataBase->TableByName(cDumpTable);
    AState.ResumeTiming();
    table.AddRef();
    std::vector<std::string> quotedNames;
    for (int f = 0; f < table.DataFieldCount(); ++f)
      quotedNames.push_back(nlohmann::json(table.DataFields(f)->FieldName()).dump());
    std::string text = "[";
    for (int r = 0; r < table.RecordCount(); ++r) {
      if (r > 0) text += ",\n";
      table.SetCurrentRecordIndex(r);
      AppendRecordJson(table, quotedNames, text);
    }
    text += "]\n";
    benchmark::DoNotOptimize(text.data());
    records = table.RecordCount();
    textBytes = static_cast<std::int64_t>(text.size());
    table.Release();
    AState.PauseTiming();
    dataBase.reset();
    session.reset();
    AState.ResumeTiming();
  }
  AState.counters["records"] = static_cast<double>(records);
  AState.counters["json_mb"] = static_cast<double>(textBytes) / cMegabyte;
  AState.SetItemsProcessed(AState.iterations() * records);
}

// Floors: reading and inflating the files the step reads.
void BM_FloorFiles(benchmark::State& AState, const std::vector<std::string>& AFiles) {
  std::int64_t bytes = 0;
  for (const std::string& file : AFiles) bytes += static_cast<std::int64_t>(std::filesystem::file_size(file));
  for (auto _ : AState) benchmark::DoNotOptimize(bench::ReadAndInflateTableFiles(AFiles));
  AState.counters["files"] = static_cast<double>(AFiles.size());
  AState.SetBytesProcessed(AState.iterations() * bytes);
}

void RegisterBenchmarks(const TBenchAccount& AAccount, const TAccountFiles& AFiles) {
  const auto ms = benchmark::kMillisecond;
  benchmark::RegisterBenchmark(("BM_OpenAccount/" + AAccount.Name).c_str(), BM_OpenAccount, AAccount)->Unit(ms);
  benchmark::RegisterBenchmark(("BM_FloorOpen/" + AAccount.Name).c_str(), BM_FloorFiles, AFiles.Settings)->Unit(ms);
  benchmark::RegisterBenchmark(("BM_FirstQuery/" + AAccount.Name).c_str(), BM_FirstQuery, AAccount)->Unit(ms);
  benchmark::RegisterBenchmark(("BM_DumpTable/" + AAccount.Name).c_str(), BM_DumpTable, AAccount)->Unit(ms);
  benchmark::RegisterBenchmark(("BM_FloorDumpTable/" + AAccount.Name).c_str(), BM_FloorFiles, AFiles.DumpTable)
      ->Unit(ms);
}

}  // namespace

int main(int argc, char** argv) {
  GStartResident = bench::ResidentBytes();
  bench::TBenchAccounts accounts(argc, argv, {10000, 1000000});
  const std::string logPath =
      (std::filesystem::temp_directory_path() / ("nuvra-bench-logs-" + std::to_string(::getpid()))).string();
  const TWorkerSettingsFile settings(accounts.Root(), logPath);
  for (const TBenchAccount& account : accounts.Items()) RegisterBenchmarks(account, FindAccountFiles(account));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
