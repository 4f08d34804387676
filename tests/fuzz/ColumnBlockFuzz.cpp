// Feeds arbitrary bytes to every column block reader. The first byte picks the block kind, in the order
// Boolean, integer, float, currency, date, time, string, dictionary string; a dictionary input carries its
// text table (a string list) before the block. A reader may fail with the codec's errors, never otherwise.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cuColumnBlocks.h"

namespace {

// The most entries a caller accepts: what the densest honest block (one bit per entry) of this size holds.
std::size_t MaxEntriesFor(std::size_t ASize) { return ASize * 8 + 8; }

void ReadBlockOfKind(std::uint8_t AKind, std::string_view ABytes) {
  using namespace nuvra;
  TCodecReader reader(ABytes);
  const std::size_t maxCount = MaxEntriesFor(ABytes.size());
  switch (AKind % 8) {
    case 0: ReadBooleanBlock(reader, maxCount); break;
    case 1: ReadIntegerBlock(reader, maxCount); break;
    case 2: ReadFloatBlock(reader, maxCount); break;
    case 3: ReadCurrencyBlock(reader, maxCount); break;
    case 4: ReadDateBlock(reader, maxCount); break;
    case 5: ReadTimeBlock(reader, maxCount); break;
    case 6: ReadStringBlock(reader, maxCount); break;
    default: {
      TTextArray table;
      ReadStringList(reader, table, true);
      ReadDictionaryStringBlock(reader, maxCount, table);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize == 0) return 0;
  try {
    ReadBlockOfKind(AData[0], std::string_view(reinterpret_cast<const char*>(AData) + 1, ASize - 1));
  } catch (const nuvra::Exception&) {
    // damaged input reports its error; that is the expected outcome
  }
  return 0;
}
