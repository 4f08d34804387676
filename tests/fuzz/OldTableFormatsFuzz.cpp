// Feeds arbitrary bytes to the readers of the three older table-file formats. The first byte picks the
// format ("By rows", "By columns", "By columns v2"); the rest is the file after its version number. The file
// is loaded into a table with a field of every kind as the table loader does, every field of the first
// records and of the last record is then read (decoding kept blocks, as on first use), and the content
// identifier of the file is computed. Damaged input may fail with its error text, never otherwise.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "OldTableFormatsFuzzTable.h"
#include "cuException.h"
#include "unApplicationSession.h"
#include "unNuvraField.h"
#include "unNuvraTableLoading.h"
#include "unTableFileContentID.h"
#include "unTableSaveFormats.h"

namespace {

using namespace nuvra;

constexpr const TNuvraTableSaveFormatClass* cFormats[] = {&cByRowsFormat, &cByColumnsFormat, &cByColumnsV2Format};
// Reading every record of a file that claims millions would only measure the column store.
constexpr int cRecordsRead = 16;

void ReadRecord(TNuvraTable& ATable, int ARecord) {
  ATable.SetCurrentRecordIndex(ARecord);
  for (int index = 0; index < ATable.FieldCount(); ++index) {
    try {
      ATable.Fields(index)->GetAsVariant();
      ATable.Fields(index)->AsDisplayText();
    } catch (const Exception&) {
      // a kept block that turns out damaged reports its error at first use
    }
  }
}

void LoadAndRead(std::string_view AFile) {
  fuzz::TOldFormatsFuzzTable table;
  try {
    TCodecReader reader(AFile);
    table.Loader().LoadFromStream(reader, "Fuzz.dax");
  } catch (const Exception&) {
    // damaged input reports its error; the records read before it stay
  }
  const int count = table.RecordCount();
  for (int record = 0; record < std::min(count, cRecordsRead); ++record) ReadRecord(table, record);
  if (count > cRecordsRead) ReadRecord(table, count - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  static TApplicationSession session;
  if (ASize == 0) return 0;
  const TNuvraTableSaveFormatClass& format = *cFormats[AData[0] % std::size(cFormats)];
  const std::string_view rest(reinterpret_cast<const char*>(AData) + 1, ASize - 1);
  TCodecWriter file;
  WriteFormatVersion(file, format.Version);
  file.WriteBytes(rest.data(), rest.size());
  LoadAndRead(file.Bytes());
  try {
    GetContentIDFromData(rest, format);
  } catch (const Exception&) {
  }
  return 0;
}
