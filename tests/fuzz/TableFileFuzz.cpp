// Feeds arbitrary bytes to the table-file primitives. The first byte picks the format whose content
// identifier is computed from the rest ("By rows", "By columns", "By columns v2", "By columns v3"); for
// "By columns v3" the header block and every field block are also opened and split as a loader does. The
// readers may fail with their error texts, never otherwise.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cuColumnCodec.h"
#include "cuSealedBlock.h"
#include "unFieldBlockPlaintext.h"
#include "unTableFileContentID.h"
#include "unTableFileErrors.h"
#include "unTableFileHeader.h"

namespace {

using namespace nuvra;

void OpenByColumnsV3Blocks(std::string_view AData) {
  TCodecReader reader(AData);
  const TTableFileCipher cipher(ReadUTF8String(reader));
  reader.ReadBytes(cDigestPrefixSize);
  const THeader header = THeader::FromPlaintext(ReadSealedBlock(reader, cipher));
  CheckRecordCount(header.RecordCount);
  if (header.RecordCount == 0) return;
  for (std::size_t index = 0; index < header.FieldNames().size(); ++index) {
    SplitFieldBlockPlaintext(OpenSealedBlock(ReadFieldBlockBytes(reader), cipher));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize == 0) return 0;
  const std::string_view data(reinterpret_cast<const char*>(AData) + 1, ASize - 1);
  const TNuvraTableSaveFormatClass& format = TableSaveFormats().Items(AData[0] % 4);
  try {
    GetContentIDFromData(data, format);
  } catch (const Exception&) {
    // damaged input reports its error; that is the expected outcome
  }
  if (format.Version != cByColumnsV3FormatVersion) return 0;
  try {
    OpenByColumnsV3Blocks(data);
  } catch (const Exception&) {
  }
  return 0;
}
