#pragma once
// The format objects of table files: TNuvraTableSaveFormat reads (and, for the current format, writes) one
// table file into or from its table; TNuvraCRCCheckingTableSaveFormat and
// TNuvraDeferredFieldsTableSaveFormat group the formats by what their files carry. CreateTableSaveFormat
// makes the format object of a version number.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cuCodecStream.h"
#include "cuColumnCodec.h"
#include "cuDatePeriod.h"
#include "unTableSaveFormats.h"

namespace nuvra {

class TNuvraField;
class TNuvraTable;

// Reads one table file into Table (or writes Table into one). One object per file read; it refers to the
// table, which outlives it.
class TNuvraTableSaveFormat {
 public:
  explicit TNuvraTableSaveFormat(TNuvraTable& ATable) : FTable(ATable) {}
  virtual ~TNuvraTableSaveFormat() = default;
  TNuvraTableSaveFormat(const TNuvraTableSaveFormat&) = delete;
  TNuvraTableSaveFormat& operator=(const TNuvraTableSaveFormat&) = delete;

  TNuvraTable& Table() const { return FTable; }

  // The content identifier of the file whose bytes after the version number AStream holds (lowercase hex).
  virtual std::string GetContentIDFromStream(TCodecReader& AStream) = 0;
  virtual std::string GetDescription() const = 0;
  virtual std::int64_t GetVersion() const = 0;
  // Reads the file whose bytes after the version number AStream holds into Table, and gives the version
  // of the application that wrote it (0 and 0 when the file does not say).
  virtual void LoadFromStream(TCodecReader& AStream, int& ACreatedInAppVersionMajor,
                              int& ACreatedInAppVersionMinor) = 0;
  // Writes everything after the version number for the records of APeriod. The older formats are read
  // only: theirs fails with RaiseFormatIsReadOnly.
  virtual void SaveToStream(TCodecWriter& AStream, const TDatePeriod& APeriod) = 0;

  // The content identifier of the file AFileName, which must be of this object's format ("Invalid file
  // format" otherwise).
  std::string GetContentIDFromFile(const std::string& AFileName);

 protected:
  // Fails with "Writing table files of the format <description> is not supported".
  [[noreturn]] void RaiseFormatIsReadOnly() const;

 private:
  TNuvraTable& FTable;
};

// The formats whose files carry the 16-byte content checksum after the key text.
class TNuvraCRCCheckingTableSaveFormat : public TNuvraTableSaveFormat {
 public:
  using TNuvraTableSaveFormat::TNuvraTableSaveFormat;
};

// What a kept field block needs besides its bytes to be decoded later; owned by the deferred block.
class TNuvraDeferredFieldsTableSaveFormatMetadata {
 public:
  virtual ~TNuvraDeferredFieldsTableSaveFormatMetadata() = default;
};

// Creates the metadata object of a format's kept blocks.
using TNuvraDeferredFieldsMetadataClass = std::unique_ptr<TNuvraDeferredFieldsTableSaveFormatMetadata> (*)();

// The formats whose field blocks can be kept undecoded in memory until the field is first used.
class TNuvraDeferredFieldsTableSaveFormat : public TNuvraCRCCheckingTableSaveFormat {
 public:
  using TNuvraCRCCheckingTableSaveFormat::TNuvraCRCCheckingTableSaveFormat;

  // Turns a kept field block (ADeferredData, as the file held it) back into the field's column block
  // AFieldData and its text table AStrings (both emptied first). AMetadata is null for formats without a
  // metadata class.
  virtual void ExtractFieldValues(std::string_view ADeferredData,
                                  const TNuvraDeferredFieldsTableSaveFormatMetadata* AMetadata, std::string& AFieldData,
                                  TTextArray& AStrings) = 0;
  // The metadata a kept block of this format keeps; null for none.
  virtual TNuvraDeferredFieldsMetadataClass GetMetadataClass() const = 0;

 protected:
  // What sets one file's field blocks apart while ReadFieldBlocks reads them.
  struct TFieldBlocksOfFile {
    // Reads the bytes of the next field block, as a kept block stores them, from the file's stream.
    std::string_view (*ReadBlock)(TCodecReader& AStream) = nullptr;
    // The metadata of one block of the file; empty for formats whose blocks carry none.
    std::function<std::unique_ptr<TNuvraDeferredFieldsTableSaveFormatMetadata>()> NewMetadata;
    // The records-to-load mask of the file's entries; null: every entry is loaded.
    const TBooleanArray* RecordsToLoad = nullptr;
    // Whether a block decoded at once whose column data is empty holds no values and is passed over; when
    // not, only an empty block is passed over and any other goes to LoadColumnValues as it is.
    bool PassOverEmptyColumnData = false;
  };

  // Appends ARecordCount records through the loader (a single-record table uses its one record) and reads
  // one field block per name of ANames into them: blocks of unknown or unstored fields are passed over,
  // a single-record table decodes each block at once through ExtractFieldValues and LoadColumnValues,
  // any other table keeps it undecoded in its field until the field is first used.
  void ReadFieldBlocks(TCodecReader& AStream, const std::vector<std::string>& ANames, int ARecordCount,
                       const TFieldBlocksOfFile& AFile);

 private:
  // Decodes the field block ABlock into AField's records from ABeginIndex on.
  void DecodeFieldBlockNow(TNuvraField& AField, std::string_view ABlock,
                           const TNuvraDeferredFieldsTableSaveFormatMetadata* AMetadata, int ABeginIndex,
                           int ARecordCount, const TFieldBlocksOfFile& AFile);
};

// The format object of the version AVersion reading into or writing ATable; null for an unknown version.
// unTableSaveFormatFactory.cpp maps each version to its creator below; the unit of each format defines its
// creator and adds its case there.
std::unique_ptr<TNuvraTableSaveFormat> CreateTableSaveFormat(std::int64_t AVersion, TNuvraTable& ATable);

// The creators of the four formats, each defined in its format's unit.
std::unique_ptr<TNuvraTableSaveFormat> CreateByRowsTableSaveFormat(TNuvraTable& ATable);
std::unique_ptr<TNuvraTableSaveFormat> CreateByColumnsTableSaveFormat(TNuvraTable& ATable);
std::unique_ptr<TNuvraTableSaveFormat> CreateByColumnsV2TableSaveFormat(TNuvraTable& ATable);
std::unique_ptr<TNuvraTableSaveFormat> CreateByColumnsV3TableSaveFormat(TNuvraTable& ATable);

}  // namespace nuvra
