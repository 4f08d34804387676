// Loading a "By columns v3" file of 200 000 records of the benchmarks' wide table (the identifier and 19
// stored fields, encrypted with the database identifier): the header alone (records appended, identifiers decoded,
// other fields kept undecoded), then touching one field, then decoding every field; beside the floor of reading the
// file from disk and opening and inflating each of its blocks.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "KeyOnlyDataBase.h"
#include "TableFileFloor.h"
#include "WideTable.h"
#include "cuException.h"
#include "cuFileBytes.h"
#include "unApplicationSession.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unNuvraTableLoading.h"
#include "unTableFileWriting.h"

namespace {

using namespace nuvra;

constexpr int cRecordCount = 200000;
constexpr const char* cDataBaseID = "BENCH-DATABASE";

// The benchmarks' wide table, as a table "Bookings" of the key-only database.
std::unique_ptr<bench::TWideTable> CreateBenchTable(TTableDataBaseLink* ADataBase) {
  static const TNuvraTableClass tableClass("TBenchWideTable");
  return std::make_unique<bench::TWideTable>(tableClass, ADataBase, "BK", "Bookings", TNuvraTableOptions{});
}

struct TBenchFile {
  std::string FileName;
  std::string Bytes;
};

// Writes the file once per process into the temporary folder.
const TBenchFile& BenchFile() {
  static const TBenchFile file = [] {
    test::TKeyOnlyDataBase dataBase(cDataBaseID);
    const std::unique_ptr<bench::TWideTable> table = CreateBenchTable(&dataBase);
    table->AddRef();
    bench::TRecordRandom random(5);
    table->BeginLoading();
    table->AddRecords(cRecordCount);
    for (int r = 0; r < cRecordCount; ++r) {
      table->SetCurrentRecordIndex(r);
      table->ID()->SetValue("B" + std::to_string(r * 7919 % 1000003));
      table->FillCurrent(random, EncodeDate(2020, 1, 1) + random.Pick(2000));
    }
    table->EndLoading();
    TBenchFile result;
    result.Bytes = SaveTableFileBytes(*table, {});
    result.FileName =
        (std::filesystem::temp_directory_path() / ("nuvra-bench-" + std::to_string(::getpid()) + "-Bookings.dax"))
            .string();
    std::ofstream out(result.FileName, std::ios::binary);
    out.write(result.Bytes.data(), static_cast<std::streamsize>(result.Bytes.size()));
    return result;
  }();
  return file;
}

// Loads the file into a fresh table; AAfterLoad runs on the loaded table inside the timing.
template <typename TAfterLoad>
void LoadBench(benchmark::State& AState, TAfterLoad AAfterLoad) {
  TApplicationSession session;
  const TBenchFile& file = BenchFile();
  test::TKeyOnlyDataBase dataBase(cDataBaseID);
  for (auto _ : AState) {
    AState.PauseTiming();
    std::unique_ptr<bench::TWideTable> table = CreateBenchTable(&dataBase);
    table->AddRef();
    AState.ResumeTiming();
    table->BeginLoading();
    table->Loader().LoadFromFile(file.FileName);
    table->EndLoading();
    AAfterLoad(*table);
    benchmark::DoNotOptimize(table->RecordCount());
    AState.PauseTiming();
    table.reset();
    AState.ResumeTiming();
  }
  AState.SetItemsProcessed(AState.iterations() * cRecordCount);
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(file.Bytes.size()));
  AState.counters["file_bytes"] = static_cast<double>(file.Bytes.size());
}

void BM_LoadHeaderOnly(benchmark::State& AState) {
  LoadBench(AState, [](TNuvraTable&) {});
}

void BM_LoadAndTouchOneField(benchmark::State& AState) {
  LoadBench(AState, [](TNuvraTable& ATable) {
    ATable.SetCurrentRecordIndex(0);
    benchmark::DoNotOptimize(ATable.FindField("Name")->GetAsVariant());
  });
}

void BM_LoadAndDecodeAllFields(benchmark::State& AState) {
  LoadBench(AState, [](TNuvraTable& ATable) { ATable.Loader().DecodeDeferredDataFrom(-1); });
}

// The floor: reading the file and opening (decrypting) and inflating every block, storing nothing.
void BM_FloorReadAndInflate(benchmark::State& AState) {
  const TBenchFile& file = BenchFile();
  for (auto _ : AState) benchmark::DoNotOptimize(bench::ReadAndInflateTableFile(file.FileName));
  AState.SetItemsProcessed(AState.iterations() * cRecordCount);
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(file.Bytes.size()));
}

// Reading the file alone.
void BM_FloorReadFile(benchmark::State& AState) {
  const TBenchFile& file = BenchFile();
  for (auto _ : AState) benchmark::DoNotOptimize(ReadFileBytes(file.FileName));
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(file.Bytes.size()));
}

BENCHMARK(BM_LoadHeaderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndTouchOneField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndDecodeAllFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadAndInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove(BenchFile().FileName);
  return 0;
}
