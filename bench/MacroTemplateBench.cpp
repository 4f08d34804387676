// Filling a 2 KB template that names 50 macros, as a text and as HTML, beside a floor that only copies the
// same template and finds its braces once. The replacement reads the text once and looks each name up, so
// it should stay a small multiple of the floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "unMacros.h"

namespace {

using namespace nuvra;

constexpr int cMacroCount = 50;
constexpr std::size_t cTemplateSize = 2048;

std::string MacroName(int AIndex) { return "MACRO" + std::to_string(AIndex); }

// A set of cMacroCount plain macros with values of 12 to 21 characters.
TMacros& BenchMacros() {
  static TMacros macros(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
  if (macros.Items().empty())
    for (int i = 0; i < cMacroCount; ++i) macros.Add(MacroName(i), "Значение " + std::to_string(i * 37));
  return macros;
}

// About cTemplateSize bytes of prose naming every macro once.
const std::string& BenchTemplate() {
  static const std::string text = [] {
    std::string made;
    const std::string prose = "Уважаемый гость, напоминаем о заезде. ";
    for (int i = 0; made.size() < cTemplateSize; ++i) {
      if (i < cMacroCount) made += "{" + MacroName(i) + "} ";
      made += prose;
    }
    made.resize(cTemplateSize);
    return made;
  }();
  return text;
}

void BM_FillTemplateAsText(benchmark::State& AState) {
  TMacros& macros = BenchMacros();
  for (auto _ : AState) benchmark::DoNotOptimize(macros.ReplaceMacrosInText(BenchTemplate()));
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations() * BenchTemplate().size()));
}
BENCHMARK(BM_FillTemplateAsText);

void BM_FillTemplateAsHTML(benchmark::State& AState) {
  TMacros& macros = BenchMacros();
  for (auto _ : AState) benchmark::DoNotOptimize(macros.ReplaceMacrosInHTML(BenchTemplate()));
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations() * BenchTemplate().size()));
}
BENCHMARK(BM_FillTemplateAsHTML);

// The floor: one copy of the template and one scan for its braces.
void BM_CopyAndScanFloor(benchmark::State& AState) {
  for (auto _ : AState) {
    std::string copy = BenchTemplate();
    benchmark::DoNotOptimize(std::count(copy.begin(), copy.end(), '{'));
    benchmark::DoNotOptimize(copy);
  }
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations() * BenchTemplate().size()));
}
BENCHMARK(BM_CopyAndScanFloor);

}  // namespace

BENCHMARK_MAIN();
