/*
 * Writes and reads the table file layout: the key text, a checksum prefix over the body, a sealed
 * header and one sealed block per stored field. SaveToStream picks the records of a period, builds
 * the body in a separate buffer and writes the checksum before it. LoadFromStream reads the
 * header, checks the database identifier and the record count, and pre-scans the archive column to
 * leave out archived records. It then hands the field blocks to ReadFieldBlocks with metadata
 * holding the key text, so that ExtractFieldValues can open a kept block later.
 */
#include "unByColumnsV3TableSaveFormat.h"

#include <algorithm>
#include <limits>

#include "cuColumnBlocks.h"
#include "cuSealedBlock.h"
#include "unFieldBlockPlaintext.h"
#include "unNuvraField.h"
#include "unNuvraTable.h"
#include "unNuvraTableLoading.h"
#include "unStoredFields.h"
#include "unTableFileContentID.h"
#include "unTableFileErrors.h"
#include "unTableLoadingDataBase.h"

namespace nuvra {

namespace {

// This is the field whose column marks archived records; ScanArchive locates its block by this
// name.
constexpr std::string_view cArchiveFieldName = "ACH";
// zlib inflates one byte into at most 1032, and every record takes at least one byte of the identifier
// column; a record count beyond that many times the bytes left cannot be backed by the file.
constexpr std::int64_t cMaxInflateRatio = 1032;

// Checks that AStream can hold ARecordCount records and that they fit into ATable beside its own.
void CheckRecordsFit(const TCodecReader& AStream, std::int64_t ARecordCount, const TNuvraTable& ATable) {
  // Example: with 10 bytes left, at most 10320 records are accepted and a larger count is an
  // invalid structure. The second check keeps the loaded records plus the table's own within int.
  if (ARecordCount > static_cast<std::int64_t>(AStream.Remaining()) * cMaxInflateRatio) RaiseInvalidFileStructure();
  if (ARecordCount + ATable.RecordCount() > std::numeric_limits<int>::max()) RaiseTooManyRecords();
}

// The key text of a file written for ATable: the database identifier, empty with ntoDoNotEncrypt.
std::string KeyTextFor(const TNuvraTable& ATable) {
  // The same text is written at the head of the file and used to build the cipher.
  if (ATable.HasOption(TNuvraTableOption::ntoDoNotEncrypt) || ATable.DataBase() == nullptr) return {};
  return ATable.DataBase()->DataBaseID();
}

std::unique_ptr<TNuvraDeferredFieldsTableSaveFormatMetadata> NewByColumnsV3Metadata() {
  // GetMetadataClass hands out this factory, so kept blocks get the metadata type that
  // ExtractFieldValues casts to.
  return std::make_unique<TNuvraByColumnsV3TableSaveFormatMetadata>();
}

}  // namespace

std::unique_ptr<TNuvraTableSaveFormat> CreateByColumnsV3TableSaveFormat(TNuvraTable& ATable) {
  return std::make_unique<TNuvraByColumnsV3TableSaveFormat>(ATable);
}

// --- content identifier and kept blocks -------------------------------------------------------------------

std::string TNuvraByColumnsV3TableSaveFormat::GetContentIDFromStream(TCodecReader& AStream) {
  // The identifier is computed over every byte left; the position then moves to the end, so the
  // stream counts as fully read.
  const std::string_view rest(reinterpret_cast<const char*>(AStream.Position()), AStream.Remaining());
  std::string id = GetContentIDFromData(rest, cByColumnsV3Format);
  AStream.SetPosition(AStream.End());
  return id;
}

void TNuvraByColumnsV3TableSaveFormat::ExtractFieldValues(std::string_view ADeferredData,
                                                          const TNuvraDeferredFieldsTableSaveFormatMetadata* AMetadata,
                                                          std::string& AFieldData, TTextArray& AStrings) {
  const auto* metadata = dynamic_cast<const TNuvraByColumnsV3TableSaveFormatMetadata*>(AMetadata);
  // Metadata that belongs to another format is rejected as an invalid file structure.
  if (metadata == nullptr) RaiseInvalidFileStructure();
  // The block is opened with the key text of its file and split into the column bytes and the text
  // table.
  TFieldBlockParts parts =
      SplitFieldBlockPlaintext(OpenSealedBlock(ADeferredData, TTableFileCipher(metadata->Password)));
  AFieldData = std::move(parts.ColumnData);
  AStrings = std::move(parts.Texts);
}

TNuvraDeferredFieldsMetadataClass TNuvraByColumnsV3TableSaveFormat::GetMetadataClass() const {
  return &NewByColumnsV3Metadata;
}

// --- writing ----------------------------------------------------------------------------------------------

void TNuvraByColumnsV3TableSaveFormat::SaveToStream(TCodecWriter& AStream, const TDatePeriod& APeriod) {
  TNuvraTable& table = Table();
  const std::string keyText = KeyTextFor(table);
  const TTableFileCipher cipher(keyText);
  const std::vector<TNuvraField*> fields = StoredFields(table);
  int chosen = 0;
  // A null result means every record; chosen receives the number of records to write in either
  // case.
  const std::unique_ptr<TBooleanArray> records = RecordsOfPeriod(APeriod, chosen);

  THeader header;
  // The identifier is set only for a linked table; CheckDataBase skips headers that have none.
  if (table.DataBase() != nullptr) header.DataBaseID = table.DataBase()->DataBaseID();
  header.TableName = table.TableName();
  std::vector<std::string> names;
  for (const TNuvraField* field : fields) names.push_back(field->FieldName());
  header.SetFieldNames(names);
  header.RecordCount = chosen;

  // The checksum covers everything after it, so the rest is written first.
  TCodecWriter body;
  WriteSealedBlock(body, header.ToPlaintext(), cipher);
  // A file with no chosen records holds only the header; LoadFromStream returns before reading
  // blocks when the count is 0, so both sides agree.
  if (chosen > 0)
    for (TNuvraField* field : fields) WriteFieldBlock(body, *field, records.get(), cipher);

  // The order on disk is key text, then checksum, then body, which is the order LoadFromStream
  // reads them in.
  WriteUTF8String(AStream, keyText);
  const TDigestPrefix checksum = Sha256Prefix(body.Bytes());
  AStream.WriteBytes(checksum.data(), checksum.size());
  AStream.WriteBytes(body.Bytes().data(), body.Size());
}

std::unique_ptr<TBooleanArray> TNuvraByColumnsV3TableSaveFormat::RecordsOfPeriod(const TDatePeriod& APeriod,
                                                                                 int& ACount) {
  TNuvraTable& table = Table();
  // A fully infinite period takes every record and needs no flags.
  if (APeriod.IsFullInifinity()) {
    ACount = table.RecordCount();
    return nullptr;
  }
  auto records = std::make_unique<TBooleanArray>(static_cast<std::size_t>(table.RecordCount()), 0);
  ACount = 0;
  table.ForEachRead([&](bool&) {
    const TDateTime date = table.CurrentDataFileDate();
    // An undated record is chosen only when the period's Finish is 0; a dated record is chosen
    // when the period contains its date.
    if ((date == 0 && APeriod.Finish == 0) || (date != 0 && APeriod.Contains(date))) {
      (*records)[static_cast<std::size_t>(table.CurrentRecordIndex())] = 1;
      ++ACount;
    }
  });
  return records;
}

void TNuvraByColumnsV3TableSaveFormat::WriteFieldBlock(TCodecWriter& AStream, TNuvraField& AField,
                                                       const TBooleanArray* ARecordsToSave,
                                                       const TTableFileCipher& ACipher) {
  TTextArray strings;
  TTextIndex textIndex;
  TCodecWriter column;
  // The field receives the same flags that decide the records, with null meaning every record.
  AField.SaveColumnValues(column, ARecordsToSave, textIndex, strings);
  // Kinds without a dictionary leave their text table empty; it is then stored as an empty part.
  WriteSealedBlock(AStream, BuildFieldBlockPlaintext(column.Bytes(), strings.empty() ? nullptr : &strings), ACipher);
}

// --- reading ----------------------------------------------------------------------------------------------

void TNuvraByColumnsV3TableSaveFormat::LoadFromStream(TCodecReader& AStream, int& ACreatedInAppVersionMajor,
                                                      int& ACreatedInAppVersionMinor) {
  const std::string keyText = ReadUTF8String(AStream);
  // The checksum is skipped, so reading continues directly with the sealed header.
  AStream.ReadBytes(cDigestPrefixSize);
  const TTableFileCipher cipher(keyText);
  const THeader header = THeader::FromPlaintext(ReadSealedBlock(AStream, cipher));
  CheckDataBase(header);
  const TAppVersion appVersion = ParseAppVersion(header.AppVersion);
  ACreatedInAppVersionMajor = appVersion.Major;
  ACreatedInAppVersionMinor = appVersion.Minor;
  const std::vector<std::string> names = header.FieldNames();
  // Both checks run before anything is sized by the count, so an absurd count in a short file
  // fails early.
  CheckRecordCount(header.RecordCount);
  CheckRecordsFit(AStream, header.RecordCount, Table());

  std::int64_t loadCount = header.RecordCount;
  // loadCount is lowered when archived records are left out and stays at the header count
  // otherwise.
  const std::unique_ptr<TBooleanArray> recordsToLoad = ScanArchive(AStream, header, names, cipher, loadCount);
  // The flag is set only when the scan actually left records out, because ScanArchive returns null
  // when all records are loaded.
  if (recordsToLoad) Table().Loader().LoadState().HasSkippedArchiveRecords = true;
  // Example: when every record is archived, the count becomes 0 and no field block is read.
  if (loadCount == 0) return;

  // Each block is opened with the key text; a block whose column data is empty holds no values.
  TFieldBlocksOfFile blocks;
  blocks.ReadBlock = &ReadFieldBlockBytes;
  // The metadata carries the key text, so a block kept undecoded can be opened later by
  // ExtractFieldValues.
  blocks.NewMetadata = [&keyText] {
    auto metadata = std::make_unique<TNuvraByColumnsV3TableSaveFormatMetadata>();
    metadata->Password = keyText;
    return std::unique_ptr<TNuvraDeferredFieldsTableSaveFormatMetadata>(std::move(metadata));
  };
  blocks.RecordsToLoad = recordsToLoad.get();
  blocks.PassOverEmptyColumnData = true;
  ReadFieldBlocks(AStream, names, static_cast<int>(loadCount), blocks);
}

void TNuvraByColumnsV3TableSaveFormat::CheckDataBase(const THeader& AHeader) {
  TTableDataBaseLink* dataBase = Table().DataBase();
  // The check is skipped when the table has no database or the file has no identifier.
  if (dataBase == nullptr || AHeader.DataBaseID.empty()) return;
  const TID current = dataBase->DataBaseID();
  const std::string kept = CheckFileDataBaseID(AHeader.DataBaseID, current);
  if (kept == current) return;
  // Only a loading database adopts the identifier kept from the file; other kinds keep their
  // current one.
  if (auto* loading = dynamic_cast<TTableLoadingDataBase*>(dataBase)) loading->AdoptDataBaseID(kept);
}

std::unique_ptr<TBooleanArray> TNuvraByColumnsV3TableSaveFormat::ScanArchive(const TCodecReader& AStream,
                                                                             const THeader& AHeader,
                                                                             const std::vector<std::string>& ANames,
                                                                             const TTableFileCipher& ACipher,
                                                                             std::int64_t& ALoadCount) {
  TNuvraTable& table = Table();
  const auto archive = std::find(ANames.begin(), ANames.end(), cArchiveFieldName);
  // Null, meaning load everything, results when there are no records, no archive table, no archive
  // field in the file, or when the load options ask for archives.
  if (AHeader.RecordCount == 0 || table.InArchive() == nullptr || archive == ANames.end() ||
      table.Loader().LoadOptions().Archives())
    return nullptr;
  // The reader is copied so that AStream stays at the first field block for ReadFieldBlocks.
  TCodecReader blocks = AStream;
  // The blocks of the fields that precede the archive field are read and discarded.
  for (auto name = ANames.begin(); name != archive; ++name) ReadFieldBlockBytes(blocks);
  const TFieldBlockParts parts = SplitFieldBlockPlaintext(OpenSealedBlock(ReadFieldBlockBytes(blocks), ACipher));
  TCodecReader column(parts.ColumnData);
  const auto count = static_cast<std::size_t>(AHeader.RecordCount);
  const TNullableColumn<TIntegerArray> indices = ReadIntegerBlock(column, count);
  // A column with fewer or more values than the header's records is an invalid structure.
  if (indices.Values.size() != count) RaiseInvalidFileStructure();

  auto records = std::make_unique<TBooleanArray>(count, 0);
  ALoadCount = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const bool isNull = !indices.Nulls.empty() && indices.Nulls[i] != 0;
    // Example: indices 0, 3, null, 0 load records 0, 2 and 3, which gives flags 1, 0, 1, 1 and a
    // count of 3.
    if (isNull || indices.Values[i] == 0) {
      (*records)[i] = 1;
      ++ALoadCount;
    }
  }
  // When nothing is left out, null is returned, so LoadFromStream loads every record and does not
  // mark any as skipped.
  if (ALoadCount == AHeader.RecordCount) return nullptr;
  return records;
}

}  // namespace nuvra
