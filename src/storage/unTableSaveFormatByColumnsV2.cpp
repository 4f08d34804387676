/*
 * Reads the by-columns V2 table file format. Loading goes in this order: a UTF-8 string that sets
 * up the cipher, decryption of the rest, a skipped digest prefix, the compressed header and its
 * check, then one fixed-length block per field in the header's field order. Blocks of ordinary
 * tables are handed to the loader to decode later. A single-record table decodes them at once
 * through ExtractFieldValues, which splits a block into column bytes and a string list.
 */
#include "unTableSaveFormatByColumnsV2.h"

#include "cuSealedBlock.h"
#include "unByColumnsV3TableSaveFormat.h"
#include "unNuvraField.h"
#include "unNuvraTable.h"
#include "unNuvraTableLoading.h"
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
  // Everything after the cipher string is decrypted in one go, and reading continues over the
  // plaintext copy.
  const std::string rest = DecryptBehindIV(RemainingBytes(AStream), cipher);
  TCodecReader reader(rest);
  // The digest prefix is skipped without being checked here.
  reader.ReadBytes(cDigestPrefixSize);
  const THeader header = ReadHeader(reader);
  const TAppVersion version = CheckFileHeader(Table(), header);
  ACreatedInAppVersionMajor = version.Major;
  ACreatedInAppVersionMinor = version.Minor;
  if (header.RecordCount > 0) {
    CheckRecordsBackedByData(reader, header.RecordCount);
    TNuvraTableLoader& loader = Table().Loader();
    // Binary reading is ended on both the normal and the exception path, so the loader never stays
    // in binary reading after a bad block.
    loader.BeginRecordsBinaryReading(static_cast<int>(header.RecordCount));
    try {
      ReadFieldBlocks(reader, header.FieldNames());
    } catch (...) {
      loader.EndRecordsBinaryReading();
      throw;
    }
    loader.EndRecordsBinaryReading();
  }
  // With a cipher, bytes left after the last block make the file invalid, while a plain file may
  // carry them.
  if (!cipher.IsPlain() && !reader.AtEnd()) RaiseInvalidFileStructure();
}

void TNuvraByColumnsV2TableSaveFormat::ReadFieldBlocks(TCodecReader& AStream,
                                                       const std::vector<std::string>& ANames) {
  TNuvraTable& table = Table();
  TNuvraTableLoader& loader = table.Loader();
  // The loaded records run from the loader's binary loading index to the table's end. For example,
  // index 10 with 25 records in the table gives recordCount 15.
  const int beginIndex = loader.BinaryLoadingIndex();
  const int recordCount = table.RecordCount() - beginIndex;
  const bool decodeNow = table.HasOption(TNuvraTableOption::ntoSingleRecordTable);
  for (const std::string& name : ANames) {
    // Each block is read even when its field is skipped, which keeps the stream on the start of
    // the next block.
    const std::string_view block = ReadFixedLengthBlock(AStream, true);
    TNuvraField* field = FindStoredField(table, name);
    if (field == nullptr) continue;
    if (!decodeNow) {
      loader.KeepFieldBlock(*field, GetVersion(), block, nullptr, nullptr, beginIndex, recordCount);
      continue;
    }
    // Deferred data the field already holds is decoded first, and an empty block then leaves the
    // field's values as they are.
    field->DecodeDeferredData();
    if (block.empty()) continue;
    std::string column;
    TTextArray strings;
    ExtractFieldValues(block, nullptr, column, strings);
    TCodecReader columnReader(column);
    field->LoadColumnValues(beginIndex, recordCount, nullptr, strings, columnReader);
  }
}

void TNuvraByColumnsV2TableSaveFormat::ExtractFieldValues(std::string_view ADeferredData,
                                                          const TNuvraDeferredFieldsTableSaveFormatMetadata*,
                                                          std::string& AFieldData, TTextArray& AStrings) {
  AFieldData.clear();
  AStrings.clear();
  if (ADeferredData.empty()) return;
  TCodecReader reader(ADeferredData);
  // A block holds two compressed parts: the column bytes, then a string list. An empty list part
  // leaves AStrings empty.
  AFieldData = ReadCompressedBlock(reader, TCompressedLengthForm::clfIntVar);
  const std::string texts = ReadCompressedBlock(reader, TCompressedLengthForm::clfIntVar);
  if (texts.empty()) return;
  TCodecReader textReader(texts);
  ReadStringList(textReader, AStrings, true);
}

std::unique_ptr<TNuvraTableSaveFormat> CreateByColumnsV2TableSaveFormat(TNuvraTable& ATable) {
  return std::make_unique<TNuvraByColumnsV2TableSaveFormat>(ATable);
}

}  // namespace nuvra
