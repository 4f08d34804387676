// Loading a "By columns v3" file of 200 000 records and 20 stored fields (encrypted with the database
// identifier): the header alone (records appended, identifiers decoded, other fields kept undecoded), then
// touching one field, then decoding every field; beside the floor of reading the file from disk and opening
// and inflating each of its blocks.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

#include "cuException.h"
#include "cuFileBytes.h"
#include "KeyOnlyDataBase.h"
#include "TableFileFloor.h"
#include "unApplicationSession.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unNuvraTableLoading.h"
#include "unTableFileWriting.h"

namespace {

using namespace nuvra;

constexpr int cRecordCount = 200000;
constexpr const char* cDataBaseID = "BENCH-DATABASE";

// A bookings-like table: the identifier and 19 fields of the common kinds.
class TBenchTable : public TNuvraTable {
 public:
  explicit TBenchTable(TTableDataBaseLink* ADataBase) : TNuvraTable(ADataBase, "BK", "Bookings", {}) {
    AddStringField(this, "Guest", "");
    AddStringField(this, "Email", "");
    AddPhoneField(this, "Phone", "");
    AddMemoField(this, "Note", "");
    AddRefField(this, "Room", "");
    AddRefsField(this, "Marks", "");
    AddDateField(this, "Arrival", "");
    AddDateField(this, "Departure", "");
    AddDateField(this, "Created", "");
    AddTimeField(this, "ArrivalTime", "");
    AddIntegerField(this, "Adults", "");
    AddIntegerField(this, "Children", "");
    AddEnumField(this, "Status", "");
    AddColorField(this, "Color", "");
    AddBooleanField(this, "Paid", "");
    AddBooleanField(this, "Confirmed", "");
    AddCurrencyField(this, "Price", "");
    AddCurrencyField(this, "Prepaid", "");
    AddFloatField(this, "Discount", "");
  }
};

struct TBenchFile {
  std::string FileName;
  std::string Bytes;
};

// Writes the file once per process into the temporary folder.
const TBenchFile& BenchFile() {
  static const TBenchFile file = [] {
    test::TKeyOnlyDataBase dataBase(cDataBaseID);
    TBenchTable table(&dataBase);
    table.AddRef();
    std::mt19937 random(5);
    const auto pick = [&](int ACount) { return static_cast<int>(random() % static_cast<unsigned>(ACount)); };
    table.BeginLoading();
    table.AddRecords(cRecordCount);
    for (int r = 0; r < cRecordCount; ++r) {
      table.SetCurrentRecordIndex(r);
      table.ID()->SetValue("B" + std::to_string(r * 7919 % 1000003));
      table.FindField("Guest")->SetAsVariant(TVariant("Guest " + std::to_string(pick(50000))));
      table.FindField("Email")->SetAsVariant(TVariant("g" + std::to_string(pick(50000)) + "@example.org"));
      table.FindField("Phone")->SetAsVariant(TVariant("+7 900 " + std::to_string(1000000 + pick(8999999))));
      if (pick(4) == 0) table.FindField("Note")->SetAsVariant(TVariant("Late arrival " + std::to_string(pick(20))));
      table.FindField("Room")->SetAsVariant(TVariant("Room" + std::to_string(pick(300))));
      table.FindField("Marks")->SetAsVariant(TVariant("m" + std::to_string(pick(12))));
      const TDateTime arrival = EncodeDate(2020, 1, 1) + pick(2000);
      table.FindField("Arrival")->SetAsVariant(TVariant::FromDateTime(arrival));
      table.FindField("Departure")->SetAsVariant(TVariant::FromDateTime(arrival + 1 + pick(14)));
      table.FindField("Created")->SetAsVariant(TVariant::FromDateTime(arrival - pick(60)));
      table.FindField("ArrivalTime")->SetAsVariant(TVariant::FromDateTime(EncodeTime(pick(24), pick(4) * 15, 0, 0)));
      table.FindField("Adults")->SetAsVariant(TVariant(1 + pick(4)));
      table.FindField("Children")->SetAsVariant(TVariant(pick(3)));
      table.FindField("Status")->SetAsVariant(TVariant(pick(5)));
      table.FindField("Color")->SetAsVariant(TVariant(pick(16777216)));
      table.FindField("Paid")->SetAsVariant(TVariant(pick(2) == 0));
      table.FindField("Confirmed")->SetAsVariant(TVariant(pick(3) != 0));
      table.FindField("Price")->SetAsVariant(TVariant(TCurrency::FromDouble(pick(1000000) / 100.0)));
      table.FindField("Prepaid")->SetAsVariant(TVariant(TCurrency::FromDouble(pick(100000) / 100.0)));
      table.FindField("Discount")->SetAsVariant(TVariant(pick(30) / 100.0));
    }
    table.EndLoading();
    TBenchFile result;
    result.Bytes = SaveTableFileBytes(table, {});
    result.FileName = (std::filesystem::temp_directory_path() / ("nuvra-bench-" + std::to_string(::getpid()) +
                                                                 "-Bookings.dax")).string();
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
    auto table = std::make_unique<TBenchTable>(&dataBase);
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
    benchmark::DoNotOptimize(ATable.FindField("Guest")->GetAsVariant());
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
