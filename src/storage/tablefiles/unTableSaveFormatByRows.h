#pragma once
// TNuvraByRowsTableSaveFormat: the reader of "By rows" table files, the oldest format, which stores each
// record as a list of coded values and is read record by record through Append and Post.

#include <cstdint>
#include <string>
#include <vector>

#include "unTableSaveFormat.h"

namespace nuvra {

class TNuvraField;

// Reads one "By rows" file into its table; writing the format is not supported.
// After the version number: the key text (a signed 32-bit byte count and UTF-8; empty below 1), the rest
// encrypted behind a 16-byte IV when the key text is not empty, then a data block and a text block, each a
// signed 32-bit compressed length and zlib bytes. The text block is a 32-bit count and that many 32-bit
// counted texts. The data block is the header knot text, a 64-bit record count, a 16-bit field count F and
// the records: a 16-bit value count, then per value the field's position in "Fields" (one byte when
// F <= 255, else two), a value code and its payload (unRowValueCodes.h).
class TNuvraByRowsTableSaveFormat final : public TNuvraTableSaveFormat {
 public:
  using TNuvraTableSaveFormat::TNuvraTableSaveFormat;

  std::string GetContentIDFromStream(TCodecReader& AStream) override;
  std::string GetDescription() const override { return std::string(cByRowsFormat.Description); }
  std::int64_t GetVersion() const override { return cByRowsFormat.Version; }
  void LoadFromStream(TCodecReader& AStream, int& ACreatedInAppVersionMajor, int& ACreatedInAppVersionMinor) override;
  void SaveToStream(TCodecWriter&, const TDatePeriod&) override { RaiseFormatIsReadOnly(); }

 private:
  // Reads the records of the data block into the table.
  void LoadRecords(TCodecReader& AData, std::int64_t ARecordCount, const std::vector<TNuvraField*>& AFields,
                   const TTextArray& ATexts);
  // Reads one record's values into the current record; code 2 copies from APreviousRecord (none when -1).
  void ReadRecordValues(TCodecReader& AData, bool AWidePositions, const std::vector<TNuvraField*>& AFields,
                        const TTextArray& ATexts, int APreviousRecord);
};

}  // namespace nuvra
