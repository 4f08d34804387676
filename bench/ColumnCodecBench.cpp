// Decoding speed of column blocks of 1 000 000 values (integers, ascending dates, dictionary texts), each
// beside the floor of plain zlib: inflating the same block bytes compressed at level 6, as a table file keeps
// them. Values per second and bytes of block per second are reported for both.

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <random>
#include <stdexcept>
#include <string>

#include "cuColumnBlocks.h"

namespace {

using namespace nuvra;

constexpr std::size_t ValueCount = 1000000;

// Record identifiers, prices, counts: mostly small numbers, some large, one in ten empty.
std::string IntegerBlock() {
  std::mt19937 random(1);
  TIntegerArray values(ValueCount);
  TBooleanArray nulls(ValueCount);
  for (std::size_t index = 0; index < ValueCount; ++index) {
    values[index] =
        random() % 8 == 0 ? static_cast<std::int32_t>(random()) : static_cast<std::int32_t>(random() % 5000);
    nulls[index] = random() % 10 == 0;
  }
  TCodecWriter writer;
  WriteIntegerBlock(writer, values, nulls);
  return writer.TakeBytes();
}

// Dates of records added day by day: ascending, a few per day.
std::string DateBlock() {
  std::mt19937 random(2);
  TDateArray values(ValueCount);
  double day = 40000;
  for (double& value : values) {
    day += random() % 3 == 0 ? 1 : 0;
    value = day;
  }
  TCodecWriter writer;
  WriteDateBlock(writer, values, {});
  return writer.TakeBytes();
}

// Texts drawn from 2000 distinct Cyrillic and Latin names, some empty.
struct TDictionaryBlock {
  std::string Bytes;
  TTextArray Table;
};

TDictionaryBlock DictionaryBlock() {
  std::mt19937 random(3);
  TTextArray names;
  for (int index = 0; index < 2000; ++index) {
    names.push_back(index % 5 == 0 ? std::string() : "Апартаменты №" + std::to_string(index) + " Studio");
  }
  TTextArray values(ValueCount);
  for (std::string& value : values) value = names[random() % names.size()];
  TDictionaryBlock block;
  TTextIndex index;
  TCodecWriter writer;
  WriteDictionaryStringBlock(writer, values, block.Table, index);
  block.Bytes = writer.TakeBytes();
  return block;
}

std::string Deflate(const std::string& ABytes) {
  uLongf size = compressBound(static_cast<uLong>(ABytes.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(ABytes.data()),
                static_cast<uLong>(ABytes.size()), 6) != Z_OK) {
    throw std::runtime_error("compress2 failed");
  }
  packed.resize(size);
  return packed;
}

void Report(benchmark::State& AState, const std::string& ABlock) {
  AState.SetItemsProcessed(static_cast<std::int64_t>(AState.iterations() * ValueCount));
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations() * ABlock.size()));
  AState.counters["block_bytes"] = static_cast<double>(ABlock.size());
}

void InflateFloor(benchmark::State& AState, const std::string& ABlock) {
  const std::string packed = Deflate(ABlock);
  std::string plain(ABlock.size(), '\0');
  for (auto _ : AState) {
    uLongf size = plain.size();
    if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK) {
      AState.SkipWithError("uncompress failed");
    }
    benchmark::DoNotOptimize(plain.data());
  }
  Report(AState, ABlock);
  AState.counters["zlib_bytes"] = static_cast<double>(packed.size());
}

void BM_DecodeIntegerBlock(benchmark::State& AState) {
  const std::string block = IntegerBlock();
  for (auto _ : AState) {
    TCodecReader reader(block);
    benchmark::DoNotOptimize(ReadIntegerBlock(reader, ValueCount));
  }
  Report(AState, block);
}

void BM_InflateIntegerBlock(benchmark::State& AState) { InflateFloor(AState, IntegerBlock()); }

void BM_DecodeDateBlock(benchmark::State& AState) {
  const std::string block = DateBlock();
  for (auto _ : AState) {
    TCodecReader reader(block);
    benchmark::DoNotOptimize(ReadDateBlock(reader, ValueCount));
  }
  Report(AState, block);
}

void BM_InflateDateBlock(benchmark::State& AState) { InflateFloor(AState, DateBlock()); }

void BM_DecodeDictionaryBlock(benchmark::State& AState) {
  const TDictionaryBlock block = DictionaryBlock();
  for (auto _ : AState) {
    TCodecReader reader(block.Bytes);
    benchmark::DoNotOptimize(ReadDictionaryStringBlock(reader, ValueCount, block.Table));
  }
  Report(AState, block.Bytes);
}

// The texts as views into the table, as a caller interning them into a column would take them.
void BM_DecodeDictionaryViews(benchmark::State& AState) {
  const TDictionaryBlock block = DictionaryBlock();
  for (auto _ : AState) {
    TCodecReader reader(block.Bytes);
    benchmark::DoNotOptimize(ReadDictionaryTextViews(reader, ValueCount, block.Table));
  }
  Report(AState, block.Bytes);
}

void BM_InflateDictionaryBlock(benchmark::State& AState) { InflateFloor(AState, DictionaryBlock().Bytes); }

BENCHMARK(BM_DecodeIntegerBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateIntegerBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDateBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateDateBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDictionaryBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDictionaryViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateDictionaryBlock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
