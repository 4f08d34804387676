#pragma once
// "By columns v3", the current table-file format: the key text, a content checksum, a sealed header block
// and one sealed block per stored field, each compressed and (unless the table has ntoDoNotEncrypt)
// encrypted on its own so that a loaded table keeps it undecoded until the field is first used.

#include <string>
#include <vector>

#include "cuTableFileCrypto.h"
#include "unTableFileHeader.h"
#include "unTableSaveFormat.h"

namespace nuvra {

class TNuvraField;

// What a kept "By columns v3" block needs to be opened: the key text of the file it came from.
class TNuvraByColumnsV3TableSaveFormatMetadata : public TNuvraDeferredFieldsTableSaveFormatMetadata {
 public:
  std::string Password;
};

// Reads and writes "By columns v3" files of its table.
class TNuvraByColumnsV3TableSaveFormat : public TNuvraDeferredFieldsTableSaveFormat {
 public:
  using TNuvraDeferredFieldsTableSaveFormat::TNuvraDeferredFieldsTableSaveFormat;

  std::string GetContentIDFromStream(TCodecReader& AStream) override;
  std::string GetDescription() const override { return std::string(cByColumnsV3Format.Description); }
  std::int64_t GetVersion() const override { return cByColumnsV3FormatVersion; }
  void LoadFromStream(TCodecReader& AStream, int& ACreatedInAppVersionMajor, int& ACreatedInAppVersionMinor) override;
  void SaveToStream(TCodecWriter& AStream, const TDatePeriod& APeriod) override;
  void ExtractFieldValues(std::string_view ADeferredData, const TNuvraDeferredFieldsTableSaveFormatMetadata* AMetadata,
                          std::string& AFieldData, TTextArray& AStrings) override;
  TNuvraDeferredFieldsMetadataClass GetMetadataClass() const override;

 private:
  // The records of the table that belong to APeriod: null for every record, else one flag per record.
  std::unique_ptr<TBooleanArray> RecordsOfPeriod(const TDatePeriod& APeriod, int& ACount);
  void WriteFieldBlock(TCodecWriter& AStream, TNuvraField& AField, const TBooleanArray* ARecordsToSave,
                       const TTableFileCipher& ACipher);
  // The database check of the header and the adoption of its identifier.
  void CheckDataBase(const THeader& AHeader);
  // The archive pre-scan: the records to load (null: all) and their number. AStream is left unchanged.
  std::unique_ptr<TBooleanArray> ScanArchive(const TCodecReader& AStream, const THeader& AHeader,
                                             const std::vector<std::string>& ANames, const TTableFileCipher& ACipher,
                                             std::int64_t& ALoadCount);
};

}  // namespace nuvra
