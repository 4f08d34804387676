/*
 * Reads a "By columns v2" file. The key text sets the cipher, and the decrypted rest starts with
 * checksum bytes that are skipped. Then come the header block and one block per header field,
 * which go to ReadFieldBlocks. ExtractFieldValues turns a kept block into its column and its text
 * table, either at once for single-record tables or when the field is first used.
 */
#include "unTableSaveFormatByColumnsV2.h"

#include "cuSealedBlock.h"
#include "unNuvraTable.h"
#include "unTableFileContentID.h"
#include "unTableFileErrors.h"
#include "unTableFileHeader.h"
#include "unTableFileLoadSteps.h"

namespace nuvra {

namespace {

// The header block; an empty block is an empty header.
THeader ReadHeader(TCodecReader& AStream) {
  const std::string plain = ReadCompressedBlock(AStream, TCompressedLengthForm::clfIntVar);
  THeader header;
  if (plain.empty()) return header;
  TCodecReader reader(plain);
  header.ReadFrom(reader);
  return header;
}

}  // namespace

std::string TNuvraByColumnsV2TableSaveFormat::GetContentIDFromStream(TCodecReader& AStream) {
  return GetContentIDFromData(RemainingBytes(AStream), cByColumnsV2Format);
}

void TNuvraByColumnsV2TableSaveFormat::LoadFromStream(TCodecReader& AStream, int& ACreatedInAppVersionMajor,
                                                      int& ACreatedInAppVersionMinor) {
  const TTableFileCipher cipher(ReadUTF8String(AStream));
  const std::string rest = DecryptBehindIV(RemainingBytes(AStream), cipher);
  TCodecReader reader(rest);
  // The digest prefix is skipped unread, and nothing here compares it.
  reader.ReadBytes(cDigestPrefixSize);
  const THeader header = ReadHeader(reader);
  const TAppVersion version = CheckFileHeader(Table(), header);
  ACreatedInAppVersionMajor = version.Major;
  ACreatedInAppVersionMinor = version.Minor;
  if (header.RecordCount > 0) {
    CheckRecordsBackedByData(reader, header.RecordCount);
    // Blocks carry no metadata and no mask; decoded at once, only an empty block is passed over.
    TFieldBlocksOfFile blocks;
    blocks.ReadBlock = [](TCodecReader& ABlocks) { return ReadFixedLengthBlock(ABlocks, true); };
    ReadFieldBlocks(reader, header.FieldNames(), static_cast<int>(header.RecordCount), blocks);
  }
  // Trailing bytes fail the file only when it was encrypted; a plain file may carry bytes after
  // its last block.
  if (!cipher.IsPlain() && !reader.AtEnd()) RaiseInvalidFileStructure();
}

void TNuvraByColumnsV2TableSaveFormat::ExtractFieldValues(std::string_view ADeferredData,
                                                          const TNuvraDeferredFieldsTableSaveFormatMetadata*,
                                                          std::string& AFieldData, TTextArray& AStrings) {
  AFieldData.clear();
  AStrings.clear();
  // An empty kept block gives an empty column and no texts.
  if (ADeferredData.empty()) return;
  TCodecReader reader(ADeferredData);
  AFieldData = ReadCompressedBlock(reader, TCompressedLengthForm::clfIntVar);
  const std::string texts = ReadCompressedBlock(reader, TCompressedLengthForm::clfIntVar);
  // An empty text part leaves AStrings empty instead of reading a list from zero bytes.
  if (texts.empty()) return;
  TCodecReader textReader(texts);
  ReadStringList(textReader, AStrings, true);
}

std::unique_ptr<TNuvraTableSaveFormat> CreateByColumnsV2TableSaveFormat(TNuvraTable& ATable) {
  return std::make_unique<TNuvraByColumnsV2TableSaveFormat>(ATable);
}

}  // namespace nuvra
