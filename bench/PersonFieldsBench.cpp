// Reading 100 000 clients through the table: every stored field alone, then every field with the derived
// ones (name parts, initials, transliterations, gender texts, document parts, age), which are computed once
// after their sources change and then read like stored values. The first pass after loading, which computes
// them, is timed on its own.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "KeyOnlyDataBase.h"
#include "unApplicationSession.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraIDField.h"
#include "unPersonTables.h"

namespace {

using namespace nuvra;

constexpr int cClientCount = 100000;

const std::vector<std::string> cNames = {"Иванов Иван Иванович", "Щукина Анна Петровна", "Smith John", "Петров Петр",
                                         "Сидорова Мария Олеговна"};

// A clients table of its own database link, filled as a table file's reading fills it.
struct TBenchClients {
  TBenchClients() : DataBase("BENCH-DATABASE"), Clients(&DataBase, "C", "Clients", {}) {
    Clients.AddRef();
    Clients.BeginLoading();
    Clients.AddRecords(cClientCount);
    for (int record = 0; record < cClientCount; ++record) {
      Clients.SetCurrentRecordIndex(record);
      Clients.ID()->SetValue("C" + std::to_string(record));
      Clients.Name()->SetValue(cNames[record % cNames.size()]);
      Clients.Gender()->SetValue(1 + record % 3);
      Clients.Birthday()->SetValue(EncodeDate(1950, 1, 1) + record % 20000);
      Clients.PassportKind()->SetValue("Паспорт гражданина Российской Федерации");
      Clients.PassportNumber()->SetValue("4510 " + std::to_string(100000 + record));
      Clients.Email()->SetValue("client" + std::to_string(record) + "@example.com");
    }
    Clients.EndLoading();
  }
  ~TBenchClients() { Clients.Release(); }

  TApplicationSession Session;
  test::TKeyOnlyDataBase DataBase;
  TClientsTable Clients;
};

TBenchClients& Bench() {
  static TBenchClients bench;
  return bench;
}

std::vector<TNuvraField*> FieldsOf(TNuvraTable& ATable, bool AWithDerived) {
  std::vector<TNuvraField*> fields;
  for (int index = 0; index < ATable.FieldCount(); ++index) {
    TNuvraField* field = ATable.Fields(index);
    const bool stored = field->IsDataField() && !field->Options().Contains(TNuvraFieldOption::foNoStore);
    if (stored || (AWithDerived && field->Options().Contains(TNuvraFieldOption::foNoStore))) fields.push_back(field);
  }
  return fields;
}

void ReadAll(TNuvraTable& ATable, const std::vector<TNuvraField*>& AFields) {
  for (int record = 0; record < ATable.RecordCount(); ++record) {
    ATable.SetCurrentRecordIndex(record);
    for (TNuvraField* field : AFields) benchmark::DoNotOptimize(field->AsVariant());
  }
}

void BM_ReadStoredFields(benchmark::State& AState) {
  TClientsTable& clients = Bench().Clients;
  const std::vector<TNuvraField*> fields = FieldsOf(clients, false);
  for (auto _ : AState) ReadAll(clients, fields);
  AState.counters["fields"] = static_cast<double>(fields.size());
  AState.SetItemsProcessed(AState.iterations() * cClientCount);
}

void BM_ReadWithDerivedFields(benchmark::State& AState) {
  TClientsTable& clients = Bench().Clients;
  const std::vector<TNuvraField*> fields = FieldsOf(clients, true);
  ReadAll(clients, fields);  // computes the derived fields once
  for (auto _ : AState) ReadAll(clients, fields);
  AState.counters["fields"] = static_cast<double>(fields.size());
  AState.SetItemsProcessed(AState.iterations() * cClientCount);
}

// The pass that computes the derived fields after their sources were set (once per change).
void BM_FirstReadComputesDerivedFields(benchmark::State& AState) {
  for (auto _ : AState) {
    AState.PauseTiming();
    TBenchClients fresh;
    const std::vector<TNuvraField*> fields = FieldsOf(fresh.Clients, true);
    AState.ResumeTiming();
    ReadAll(fresh.Clients, fields);
  }
  AState.SetItemsProcessed(AState.iterations() * cClientCount);
}

// The stored fields first, so the derived ones are not yet computed when they are timed alone.
BENCHMARK(BM_ReadStoredFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWithDerivedFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstReadComputesDerivedFields)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
