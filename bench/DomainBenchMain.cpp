// The main of the benchmarks over the rental tables: the schema registered, then Google Benchmark.
#include <benchmark/benchmark.h>

#include "unDomainSchema.h"

int main(int argc, char** argv) {
  nuvra::RegisterDomainSchema();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
