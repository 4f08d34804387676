// Writes the seed corpus of ColumnBlockFuzz into the folder named by the first argument: valid blocks of
// every kind made by the codec's own writers, each behind the byte that picks its kind (Boolean 0, integer 1,
// float 2, currency 3, date 4, time 5, string 6, dictionary string 7, which also carries its text table).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SeedCorpus.h"
#include "cuColumnBlocks.h"

namespace {

using namespace nuvra;

// One seed: Name is its file name, Kind the selector byte placed before the block, and Write fills
// a fresh writer with the block.
struct TSeed {
  const char* Name;
  std::uint8_t Kind;
  std::function<void(TCodecWriter&)> Write;
};

// Marks positions 1, 4 and 9 of ten as null, so it is paired only with ten-value arrays. AllNulls
// marks all ten.
const TBooleanArray SomeNulls = {0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
const TBooleanArray AllNulls(10, 1);

std::vector<TSeed> Seeds() {
  return {
      {"boolean-empty", 0, [](TCodecWriter& W) { WriteBooleanBlock(W, {}); }},
      {"boolean-false", 0, [](TCodecWriter& W) { WriteBooleanBlock(W, TBooleanArray(12, 0)); }},
      {"boolean-mixed", 0,
       [](TCodecWriter& W) {
         WriteBooleanBlock(W, {1, 0, 1, 1, 0, 0, 0, 1, 1});
       }},
      {"integer-nulls", 1,
       [](TCodecWriter& W) {
         // The minimum 32-bit value is written as -2147483647 - 1 because the literal 2147483648
         // does not fit in int, so negating it would not give an int.
         WriteIntegerBlock(W, {5, 0, -1, 70000, 0, -2147483647 - 1, 3, 4, 5, 0}, SomeNulls);
       }},
      {"integer-allnull", 1, [](TCodecWriter& W) { WriteIntegerBlock(W, TIntegerArray(10, 0), AllNulls); }},
      {"integer-zero", 1, [](TCodecWriter& W) { WriteIntegerBlock(W, TIntegerArray(7, 0), {}); }},
      {"float-integral", 2,
       [](TCodecWriter& W) {
         // Whole numbers only, up to 4e15, and no null mask. This contrasts with "float-raw",
         // whose 0.1 and 1e300 have fractions or huge exponents.
         WriteFloatBlock(W, {1, 2, -300000, 4e15}, {});
       }},
      {"float-mask", 2,
       [](TCodecWriter& W) {
         WriteFloatBlock(W, {1.0, 2.5, 3.0, 0, 0, 7, 8, 9, 10, 11}, SomeNulls);
       }},
      {"float-raw", 2,
       [](TCodecWriter& W) {
         WriteFloatBlock(W, {0.1, 1e300, -2.5}, {});
       }},
      {"currency-mixed", 3,
       [](TCodecWriter& W) {
         WriteCurrencyBlock(W, {10000, 12345, -50000, 0}, {});
       }},
      {"currency-nulls", 3,
       [](TCodecWriter& W) {
         WriteCurrencyBlock(W, {10000, 0, 20000, 1, 0, 0, 0, 0, 0, 0}, SomeNulls);
       }},
      {"date-delta", 4,
       [](TCodecWriter& W) {
         WriteDateBlock(W, {45000, 45001, 45003, 45003}, {});
       }},
      {"date-mean", 4,
       [](TCodecWriter& W) {
         WriteDateBlock(W, {45013, 0, 45010, 44000, 0, 46000, 1, 2, 3, 0}, SomeNulls);
       }},
      {"date-empty", 4, [](TCodecWriter& W) { WriteDateBlock(W, {}, {}); }},
      {"time-minutes", 5,
       [](TCodecWriter& W) {
         // The final argument is the only difference in form between "time-minutes" (false) and
         // "time-seconds" (true).
         WriteTimeBlock(W, {0.5, 0.25, 0.999}, {}, false);
       }},
      {"time-seconds", 5,
       [](TCodecWriter& W) {
         WriteTimeBlock(W, {0.5, 0, 0.1234, 0.75, 0, 0.2, 0.3, 0.4, 0.6, 0}, SomeNulls, true);
       }},
      {"string-texts", 6,
       [](TCodecWriter& W) {
         WriteStringBlock(W, {"abc", "", "Привет", "x"});
       }},
      {"string-empty", 6,
       [](TCodecWriter& W) {
         WriteStringBlock(W, {"", ""});
       }},
  };
}

// A dictionary seed: its text table first, then the block.
std::string DictionarySeed(const TTextArray& AValues) {
  // The block is written into its own writer first because WriteDictionaryStringBlock fills table
  // and index as it goes. The table is therefore complete only afterwards, yet it must come before
  // the block in the seed.
  TCodecWriter block;
  TTextArray table;
  TTextIndex index;
  WriteDictionaryStringBlock(block, AValues, table, index);
  TCodecWriter seed;
  WriteStringList(seed, table);
  seed.WriteBytes(block.Bytes().data(), block.Size());
  return seed.TakeBytes();
}

}  // namespace

// Each seed gets a new writer, so no bytes carry over between seeds. WriteSeed puts the kind byte
// before the block bytes.
int main(int argc, char** argv) {
  const std::filesystem::path folder = fuzz::CorpusFolder(argc, argv);
  for (const TSeed& seed : Seeds()) {
    TCodecWriter writer;
    seed.Write(writer);
    fuzz::WriteSeed(folder, seed.Name, seed.Kind, writer.Bytes());
  }
  // The dictionary seeds go through DictionarySeed because their payload is a text table followed
  // by a block. One has repeated and empty texts, the other has only empty texts.
  fuzz::WriteSeed(folder, "dictionary-texts", 7, DictionarySeed({"a", "b", "a", "", "Ёлка", "b"}));
  fuzz::WriteSeed(folder, "dictionary-empty", 7, DictionarySeed({"", "", ""}));
  return 0;
}
