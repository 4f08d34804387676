/*
 * Reads a "By columns" file: key text, decryption, a compressed data block and text block, the
 * header with its record count, then one column block per header field. ReadColumns collects the
 * identifiers and every known field's values and checks each count. Only after that does
 * LoadRecords apply them record by record, so a malformed column fails before any record is
 * loaded.
 */
#include "unTableSaveFormatByColumns.h"

#include "cuSealedBlock.h"
#include "unNuvraField.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unStoredFields.h"
#include "unTableFileContentID.h"
#include "unTableFileErrors.h"
#include "unTableFileLoadSteps.h"

namespace nuvra {

namespace {

constexpr std::string_view cIDFieldName = "ID";

}  // namespace

std::string TNuvraByColumnsTableSaveFormat::GetContentIDFromStream(TCodecReader& AStream) {
  return GetContentIDFromData(RemainingBytes(AStream), cByColumnsFormat);
}

void TNuvraByColumnsTableSaveFormat::LoadFromStream(TCodecReader& AStream, int& ACreatedInAppVersionMajor,
                                                    int& ACreatedInAppVersionMinor) {
  const std::string keyText = ReadUTF8String(AStream);
  const std::string rest = DecryptBehindIV(RemainingBytes(AStream), TTableFileCipher(keyText));
  TCodecReader blocks(rest);
  const std::string data = ReadCompressedBlock(blocks, TCompressedLengthForm::clfIntVar);
  const std::string textBlock = ReadCompressedBlock(blocks, TCompressedLengthForm::clfIntVar);
  // Anything after the text block is a structure error, so trailing bytes never pass unnoticed.
  if (!blocks.AtEnd()) RaiseInvalidFileStructure();
  TTextArray texts;
  TCodecReader textReader(textBlock);
  // An empty text block means there are no shared texts, so the list is read only when bytes are
  // present.
  if (!textReader.AtEnd()) ReadStringList(textReader, texts, true);

  TCodecReader reader(data);
  THeader header = HeaderFromKnotText(ReadUTF8String(reader));
  // The record count is not part of the knot text; it follows the knot text in the data block.
  header.RecordCount = ReadInt64Var(reader);
  const TAppVersion version = CheckFileHeader(Table(), header);
  ACreatedInAppVersionMajor = version.Major;
  ACreatedInAppVersionMinor = version.Minor;
  TIDs ids;
  const std::vector<TFieldColumn> columns =
      ReadColumns(reader, header.FieldNames(), static_cast<std::size_t>(header.RecordCount), texts, ids);
  LoadRecords(ids, columns);
}

std::vector<TNuvraByColumnsTableSaveFormat::TFieldColumn> TNuvraByColumnsTableSaveFormat::ReadColumns(
    TCodecReader& AData, const std::vector<std::string>& AFieldNames, std::size_t ARecordCount,
    const TTextArray& ATexts, TIDs& AIDs) {
  // The first field must be "ID": its block is read as identifiers rather than through a field, so
  // the loop below starts at index 1.
  if (AFieldNames.empty() || AFieldNames.front() != cIDFieldName) RaiseInvalidFileStructure();
  TCodecReader idBlock(ReadFixedLengthBlock(AData, false));
  AIDs = ReadStringBlock(idBlock, ARecordCount);
  // Any number of identifiers other than the header's count fails the file.
  if (AIDs.size() != ARecordCount) RaiseInvalidFileStructure();

  std::vector<TFieldColumn> columns;
  const std::vector<TNuvraField*> fields = FindStoredFields(Table(), AFieldNames);
  for (std::size_t index = 1; index < fields.size(); ++index) {
    // The block is read before the field check, so skipped fields still advance the data reader.
    const std::string_view block = ReadFixedLengthBlock(AData, false);
    // The identifiers come from the first block; a repeated "ID" is not read twice.
    if (fields[index] == nullptr || fields[index] == Table().ID()) continue;
    TCodecReader blockReader(block);
    std::vector<TVariant> values = fields[index]->ExtractColumnValues(blockReader, ATexts, ARecordCount);
    if (values.size() != ARecordCount) RaiseInvalidFileStructure();
    columns.push_back({fields[index], std::move(values)});
  }
  if (!AData.AtEnd()) RaiseInvalidFileStructure();
  return columns;
}

void TNuvraByColumnsTableSaveFormat::LoadRecords(const TIDs& AIDs, const std::vector<TFieldColumn>& AColumns) {
  const bool singleRecord = Table().HasOption(TNuvraTableOption::ntoSingleRecordTable);
  for (std::size_t record = 0; record < AIDs.size(); ++record) {
    // LoadRecord wraps this setter in the append-or-edit and post for the identifier, and a null
    // value leaves its field untouched.
    LoadRecord(Table(), AIDs[record], [&] {
      // The one record of a single-record table takes the identifier the file stores.
      if (singleRecord) Table().ID()->SetValue(AIDs[record]);
      for (const TFieldColumn& column : AColumns)
        if (!column.Values[record].IsNull()) column.Field->SetAsVariant(column.Values[record]);
    });
  }
}

std::unique_ptr<TNuvraTableSaveFormat> CreateByColumnsTableSaveFormat(TNuvraTable& ATable) {
  return std::make_unique<TNuvraByColumnsTableSaveFormat>(ATable);
}

}  // namespace nuvra
