#pragma once
// TNuvraByColumnsV2TableSaveFormat: the reader of "By columns v2" table files, whose whole body after the
// key text is encrypted as one piece and whose field blocks, each two compressed parts, are kept undecoded
// until the field is first used.

#include <cstdint>
#include <string>
#include <string_view>

#include "unTableSaveFormat.h"

namespace nuvra {

// Reads one "By columns v2" file into its table; writing the format is not supported.
// After the version number: the key text (WriteUTF8String); when it is not empty, the rest is a 16-byte IV
// and the rest of the file encrypted under the key text. Then 16 checksum bytes (not compared), the header
// (THeader) as a compressed block with a WriteIntVar length, and, when the header counts records, per field
// of "Fields" an 8-byte signed block length and the block: empty, or the compressed column block and the
// compressed text table, each with a WriteIntVar length. Kept blocks carry no metadata.
class TNuvraByColumnsV2TableSaveFormat final : public TNuvraDeferredFieldsTableSaveFormat {
 public:
  using TNuvraDeferredFieldsTableSaveFormat::TNuvraDeferredFieldsTableSaveFormat;

  std::string GetContentIDFromStream(TCodecReader& AStream) override;
  std::string GetDescription() const override { return std::string(cByColumnsV2Format.Description); }
  std::int64_t GetVersion() const override { return cByColumnsV2Format.Version; }
  void LoadFromStream(TCodecReader& AStream, int& ACreatedInAppVersionMajor, int& ACreatedInAppVersionMinor) override;
  void SaveToStream(TCodecWriter&, const TDatePeriod&) override { RaiseFormatIsReadOnly(); }
  void ExtractFieldValues(std::string_view ADeferredData, const TNuvraDeferredFieldsTableSaveFormatMetadata* AMetadata,
                          std::string& AFieldData, TTextArray& AStrings) override;
  TNuvraDeferredFieldsMetadataClass GetMetadataClass() const override { return nullptr; }
};

}  // namespace nuvra
