// Loads arbitrary bytes as a whole table file (version number included) into a table of every stored kind,
// then decodes every field and reads every value. Damaged files must fail with their error texts; nothing
// else may happen.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "TableLoadFuzzTable.h"
#include "cuException.h"
#include "unApplicationSession.h"
#include "unNuvraTableLoading.h"

namespace {

using namespace nuvra;

void DecodeAndReadEverything(TNuvraTable& ATable) {
  for (int f = 0; f < ATable.DataFieldCount(); ++f) {
    try {
      ATable.DataFields(f)->DecodeDeferredData();
    } catch (const Exception&) {
      // a damaged field block fails when its field is first used
    }
  }
  // The first records suffice to reach every decoded value form; a huge count would only cost time.
  constexpr int cRecordsRead = 256;
  for (int r = 0; r < std::min(ATable.RecordCount(), cRecordsRead); ++r) {
    ATable.SetCurrentRecordIndex(r);
    for (int f = 0; f < ATable.DataFieldCount(); ++f) (void)ATable.DataFields(f)->AsDisplayText();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  static TApplicationSession session;
  fuzz::TFuzzTable table;
  table.AddRef();
  TCodecReader reader(std::string_view(reinterpret_cast<const char*>(AData), ASize));
  try {
    table.Loader().LoadFromStream(reader, "fuzz.dax");
  } catch (const Exception&) {
    // damaged input reports its error; the records read so far stay
  }
  DecodeAndReadEverything(table);
  return 0;
}
