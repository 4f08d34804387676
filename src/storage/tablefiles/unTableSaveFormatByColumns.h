#pragma once
// TNuvraByColumnsTableSaveFormat: the reader of "By columns" table files, which store each field as a column
// block inside one compressed data block with one text table shared by all fields, and are read record by
// record through Append and Post.

#include <cstdint>
#include <string>
#include <vector>

#include "cuID.h"
#include "cuVariant.h"
#include "unTableSaveFormat.h"

namespace nuvra {

class TNuvraField;

// Reads one "By columns" file into its table; writing the format is not supported.
// After the version number: the key text (WriteUTF8String), the rest encrypted behind a 16-byte IV when the
// key text is not empty, then two compressed blocks with WriteIntVar lengths: the data block and the text
// block (one WriteStringList). The data block is the header knot text (WriteUTF8String), the record count
// (WriteInt64Var), then per field of "Fields" an 8-byte block length above 0 and the field's column block;
// the first field is "ID".
class TNuvraByColumnsTableSaveFormat final : public TNuvraTableSaveFormat {
 public:
  using TNuvraTableSaveFormat::TNuvraTableSaveFormat;

  std::string GetContentIDFromStream(TCodecReader& AStream) override;
  std::string GetDescription() const override { return std::string(cByColumnsFormat.Description); }
  std::int64_t GetVersion() const override { return cByColumnsFormat.Version; }
  void LoadFromStream(TCodecReader& AStream, int& ACreatedInAppVersionMajor, int& ACreatedInAppVersionMinor) override;
  void SaveToStream(TCodecWriter&, const TDatePeriod&) override { RaiseFormatIsReadOnly(); }

 private:
  // The values of one stored field, one per record.
  struct TFieldColumn {
    TNuvraField* Field;
    std::vector<TVariant> Values;
  };

  // Reads the column blocks after the record count: the identifiers into AIDs and every stored field's
  // values.
  std::vector<TFieldColumn> ReadColumns(TCodecReader& AData, const std::vector<std::string>& AFieldNames,
                                        std::size_t ARecordCount, const TTextArray& ATexts, TIDs& AIDs);
  // Appends (or edits) and posts each record with its identifier and its non-null values.
  void LoadRecords(const TIDs& AIDs, const std::vector<TFieldColumn>& AColumns);
};

}  // namespace nuvra
