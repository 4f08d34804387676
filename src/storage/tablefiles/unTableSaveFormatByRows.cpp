/*
 * Reads a "By rows" file: a key text with a 32-bit length, decryption, compressed data and text
 * blocks, then the header knot text and an 8-byte record count. Each record is appended under a
 * placeholder identifier and filled from position-code-value entries. Positions index the header's
 * field list, and entries of unknown fields are skipped by their code.
 */
#include "unTableSaveFormatByRows.h"

#include <limits>

#include "cuSealedBlock.h"
#include "unNuvraField.h"
#include "unNuvraTable.h"
#include "unRowValueCodes.h"
#include "unStoredFields.h"
#include "unTableFileContentID.h"
#include "unTableFileErrors.h"
#include "unTableFileLoadSteps.h"

namespace nuvra {

namespace {

// The identifier of a record until its "ID" value arrives.
constexpr std::string_view cPlaceholderID = "???";

// The text block: a signed 32-bit count and that many texts.
TTextArray ReadTextBlock(std::string_view ABlock) {
  TCodecReader reader(ABlock);
  if (reader.AtEnd()) return {};
  // The count is stored unsigned and read as signed, so a count above 2^31-1 becomes negative and
  // fails.
  const auto count = static_cast<std::int32_t>(reader.ReadUInt32LE());
  if (count < 0) RaiseInvalidFileStructure();
  // Every text takes at least its four-byte count.
  reader.Require(static_cast<std::size_t>(count) * 4);
  TTextArray texts;
  texts.reserve(static_cast<std::size_t>(count));
  for (std::int32_t index = 0; index < count; ++index) texts.push_back(ReadInt32Text(reader));
  return texts;
}

}  // namespace

std::string TNuvraByRowsTableSaveFormat::GetContentIDFromStream(TCodecReader& AStream) {
  return GetContentIDFromData(RemainingBytes(AStream), cByRowsFormat);
}

void TNuvraByRowsTableSaveFormat::LoadFromStream(TCodecReader& AStream, int& ACreatedInAppVersionMajor,
                                                 int& ACreatedInAppVersionMinor) {
  const std::string keyText = ReadInt32Text(AStream);
  const std::string rest = DecryptBehindIV(RemainingBytes(AStream), TTableFileCipher(keyText));
  TCodecReader blocks(rest);
  const std::string data = ReadCompressedBlock(blocks, TCompressedLengthForm::clfInt32);
  const TTextArray texts = ReadTextBlock(ReadCompressedBlock(blocks, TCompressedLengthForm::clfInt32));

  TCodecReader reader(data);
  THeader header = HeaderFromKnotText(ReadInt32Text(reader));
  header.RecordCount = static_cast<std::int64_t>(reader.ReadUInt64LE());
  const TAppVersion version = CheckFileHeader(Table(), header);
  ACreatedInAppVersionMajor = version.Major;
  ACreatedInAppVersionMinor = version.Minor;
  LoadRecords(reader, header.RecordCount, FindStoredFields(Table(), header.FieldNames()), texts);
}

void TNuvraByRowsTableSaveFormat::LoadRecords(TCodecReader& AData, std::int64_t ARecordCount,
                                              const std::vector<TNuvraField*>& AFields, const TTextArray& ATexts) {
  // The leading 16-bit number is compared with 255: above it, positions take two bytes, otherwise
  // one. For example, 300 selects two-byte positions.
  const bool widePositions = ReadUInt16LE(AData) > std::numeric_limits<std::uint8_t>::max();
  // This stays -1 until a record is loaded, so a same-as-previous code in the first record copies
  // nothing.
  int previous = -1;
  for (std::int64_t index = 0; index < ARecordCount; ++index)
    previous = LoadRecord(Table(), TID(cPlaceholderID),
                          [&] { ReadRecordValues(AData, widePositions, AFields, ATexts, previous); });
}

void TNuvraByRowsTableSaveFormat::ReadRecordValues(TCodecReader& AData, bool AWidePositions,
                                                   const std::vector<TNuvraField*>& AFields, const TTextArray& ATexts,
                                                   int APreviousRecord) {
  const std::uint16_t valueCount = ReadUInt16LE(AData);
  for (std::uint16_t value = 0; value < valueCount; ++value) {
    const std::size_t position = AWidePositions ? ReadUInt16LE(AData) : AData.ReadByte();
    const std::uint8_t code = AData.ReadByte();
    // A position beyond the header's fields is treated like an unknown field.
    TNuvraField* field = position < AFields.size() ? AFields[position] : nullptr;
    if (field == nullptr) {
      // The code tells how many bytes the value takes, so the next entry starts in the right
      // place.
      SkipRowValue(AData, code);
    } else if (code == cRowCodeSameAsPrevious) {
      if (APreviousRecord >= 0) field->CopyValueFromRecord(APreviousRecord);
    } else {
      field->ReadValue(AData, code, ATexts);
    }
  }
}

std::unique_ptr<TNuvraTableSaveFormat> CreateByRowsTableSaveFormat(TNuvraTable& ATable) {
  return std::make_unique<TNuvraByRowsTableSaveFormat>(ATable);
}

}  // namespace nuvra
