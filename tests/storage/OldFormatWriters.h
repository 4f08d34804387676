#pragma once
// Writers of the three older table-file formats ("By rows", "By columns", "By columns v2"), for tests and
// fuzz seeds only: the program reads these formats and never writes them. Each writer lays out exactly what
// the format's reader expects, so fixtures come from the project's own code. TByRowsFile also builds files
// value by value with chosen codes, for the code table of the row format.

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cuColumnCodec.h"
#include "cuKnot.h"
#include "cuSealedBlock.h"
#include "unByColumnsV3TableSaveFormat.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unRowValueCodes.h"
#include "unStoredFields.h"
#include "unTableFileHeader.h"
#include "unTableSaveFormats.h"

namespace nuvra::test {

// What a written file says besides its records.
struct TOldFileOptions {
  std::string KeyText;  // empty: the rest of the file is stored in plain
  std::string DataBaseID;
  std::string AppVersion;
};

// --- payloads ---------------------------------------------------------------------------------------------

inline std::string LE(std::uint64_t AValue, int ASize) {
  std::string bytes;
  for (int index = 0; index < ASize; ++index) bytes += static_cast<char>((AValue >> (8 * index)) & 0xFF);
  return bytes;
}
inline std::string U8(std::uint8_t AValue) { return LE(AValue, 1); }
inline std::string U16(std::uint16_t AValue) { return LE(AValue, 2); }
inline std::string I32(std::int32_t AValue) { return LE(static_cast<std::uint32_t>(AValue), 4); }
inline std::string I64(std::int64_t AValue) { return LE(static_cast<std::uint64_t>(AValue), 8); }
inline std::string F64(double AValue) { return I64(std::bit_cast<std::int64_t>(AValue)); }
// A text of the row format: its 32-bit byte count and UTF-8 bytes.
inline std::string Text32(std::string_view AText) {
  return I32(static_cast<std::int32_t>(AText.size())) + std::string(AText);
}

// --- shared steps -----------------------------------------------------------------------------------------

// The rest of a file behind a fixed 16-byte IV, encrypted under AKeyText; as it is under the empty key text.
inline std::string EncryptBehindIV(std::string_view APlain, std::string_view AKeyText) {
  const TTableFileCipher cipher(AKeyText);
  if (cipher.IsPlain()) return std::string(APlain);
  TCipherIV iv;
  for (std::size_t index = 0; index < iv.size(); ++index) iv[index] = static_cast<std::uint8_t>(0xA0 + index);
  return std::string(reinterpret_cast<const char*>(iv.data()), iv.size()) + cipher.Encrypt(APlain, iv);
}

inline std::string VersionBytes(std::int64_t AVersion) {
  TCodecWriter writer;
  WriteFormatVersion(writer, AVersion);
  return writer.Bytes();
}

inline std::vector<std::string> NamesOf(const std::vector<TNuvraField*>& AFields) {
  std::vector<std::string> names;
  for (const TNuvraField* field : AFields) names.push_back(field->FieldName());
  return names;
}

inline THeader HeaderOf(const TNuvraTable& ATable, const std::vector<std::string>& ANames,
                        const TOldFileOptions& AOptions) {
  THeader header;
  header.DataBaseID = AOptions.DataBaseID;
  header.TableName = ATable.TableName();
  header.AppVersion = AOptions.AppVersion;
  header.SetFieldNames(ANames);
  header.RecordCount = ATable.RecordCount();
  return header;
}

// The header knot of the two oldest formats.
inline std::string HeaderKnotText(const THeader& AHeader) {
  TKnot knot("Header");
  knot.WriteStr("DataBaseID", AHeader.DataBaseID);
  knot.WriteStr("AppVersion", AHeader.AppVersion);
  knot.WriteStr("Fields", AHeader.Fields);
  return knot.AsText();
}

// The column block of AField over every record; dictionary kinds extend AStrings through AIndex.
inline std::string ColumnBlock(TNuvraField& AField, TTextIndex& AIndex, TTextArray& AStrings) {
  TCodecWriter column;
  AField.SaveColumnValues(column, nullptr, AIndex, AStrings);
  return column.Bytes();
}

// --- "By columns v2" --------------------------------------------------------------------------------------

// The kept form of a field block: the compressed column part and the compressed text table part, each with
// a WriteIntVar length; the text table part is empty for kinds without a dictionary.
inline std::string ByColumnsV2FieldBlock(std::string_view AColumn, const TTextArray& AStrings) {
  TCodecWriter block;
  WriteCompressedBlock(block, AColumn, TCompressedLengthForm::clfIntVar);
  TCodecWriter texts;
  if (!AStrings.empty()) WriteStringList(texts, AStrings);
  WriteCompressedBlock(block, texts.Bytes(), TCompressedLengthForm::clfIntVar);
  return block.Bytes();
}

inline std::string WriteByColumnsV2File(const TNuvraTable& ATable, const TOldFileOptions& AOptions = {}) {
  const std::vector<TNuvraField*> fields = StoredFields(ATable);
  TCodecWriter body;
  body.WriteBytes(std::string(cDigestPrefixSize, '\0').data(), cDigestPrefixSize);
  TCodecWriter header;
  HeaderOf(ATable, NamesOf(fields), AOptions).WriteTo(header);
  WriteCompressedBlock(body, header.Bytes(), TCompressedLengthForm::clfIntVar);
  if (ATable.RecordCount() > 0) {
    for (TNuvraField* field : fields) {
      TTextIndex index;
      TTextArray strings;
      const std::string column = ColumnBlock(*field, index, strings);
      const std::string block = ByColumnsV2FieldBlock(column, strings);
      body.WriteUInt64LE(block.size());
      body.WriteBytes(block.data(), block.size());
    }
  }
  TCodecWriter file;
  WriteFormatVersion(file, cByColumnsV2FormatVersion);
  WriteUTF8String(file, AOptions.KeyText);
  return file.Bytes() + EncryptBehindIV(body.Bytes(), AOptions.KeyText);
}

// --- "By columns" -----------------------------------------------------------------------------------------

// The file of a data block and a text block as given (each stored as a compressed WriteIntVar block).
inline std::string ByColumnsFileOfBlocks(std::string_view AData, std::string_view ATexts,
                                         const TOldFileOptions& AOptions = {}) {
  TCodecWriter body;
  WriteCompressedBlock(body, AData, TCompressedLengthForm::clfIntVar);
  WriteCompressedBlock(body, ATexts, TCompressedLengthForm::clfIntVar);
  TCodecWriter file;
  WriteFormatVersion(file, cByColumnsFormatVersion);
  WriteUTF8String(file, AOptions.KeyText);
  return file.Bytes() + EncryptBehindIV(body.Bytes(), AOptions.KeyText);
}

// The data block of a "By columns" file: header knot, record count, and each column block with its 8-byte
// length.
inline std::string ByColumnsDataBlock(const THeader& AHeader, const std::vector<std::string>& AColumns) {
  TCodecWriter data;
  WriteUTF8String(data, HeaderKnotText(AHeader));
  WriteInt64Var(data, AHeader.RecordCount);
  for (const std::string& column : AColumns) {
    data.WriteUInt64LE(column.size());
    data.WriteBytes(column.data(), column.size());
  }
  return data.Bytes();
}

inline std::string WriteByColumnsFile(const TNuvraTable& ATable, const TOldFileOptions& AOptions = {}) {
  const std::vector<TNuvraField*> fields = StoredFields(ATable);
  TTextIndex index;
  TTextArray strings;
  std::vector<std::string> columns;
  for (TNuvraField* field : fields) columns.push_back(ColumnBlock(*field, index, strings));
  TCodecWriter texts;
  WriteStringList(texts, strings);
  return ByColumnsFileOfBlocks(ByColumnsDataBlock(HeaderOf(ATable, NamesOf(fields), AOptions), columns), texts.Bytes(),
                               AOptions);
}

// --- "By rows" --------------------------------------------------------------------------------------------

// One coded value of a record.
struct TRowValue {
  std::uint16_t Position;
  std::uint8_t Code;
  std::string Payload;
  bool operator==(const TRowValue&) const = default;
};

// A "By rows" file built value by value.
class TByRowsFile {
 public:
  explicit TByRowsFile(std::vector<std::string> AFieldNames) : FFieldNames(std::move(AFieldNames)) {}

  // The position of AText in the text block (added once).
  std::int32_t AddText(std::string_view AText) {
    const auto found = FTextPositions.find(std::string(AText));
    if (found != FTextPositions.end()) return found->second;
    const auto position = static_cast<std::int32_t>(FTexts.size());
    FTexts.emplace_back(AText);
    FTextPositions.emplace(std::string(AText), position);
    return position;
  }
  void AddRecord(std::vector<TRowValue> AValues) { FRecords.push_back(std::move(AValues)); }
  // The field count written into the data block (the number of names unless set).
  void SetFieldCount(std::uint16_t ACount) { FFieldCount = ACount; }

  std::string DataBlock(const TOldFileOptions& AOptions) const {
    THeader header;
    header.DataBaseID = AOptions.DataBaseID;
    header.AppVersion = AOptions.AppVersion;
    header.SetFieldNames(FFieldNames);
    std::string data = Text32(HeaderKnotText(header)) + I64(static_cast<std::int64_t>(FRecords.size()));
    const std::uint16_t fieldCount = FFieldCount.value_or(static_cast<std::uint16_t>(FFieldNames.size()));
    data += U16(fieldCount);
    for (const std::vector<TRowValue>& record : FRecords) {
      data += U16(static_cast<std::uint16_t>(record.size()));
      for (const TRowValue& value : record)
        data += (fieldCount <= 255 ? U8(static_cast<std::uint8_t>(value.Position)) : U16(value.Position)) +
                U8(value.Code) + value.Payload;
    }
    return data;
  }
  std::string TextBlock() const {
    std::string block = I32(static_cast<std::int32_t>(FTexts.size()));
    for (const std::string& text : FTexts) block += Text32(text);
    return block;
  }
  std::string File(const TOldFileOptions& AOptions = {}) const {
    return FileOfBlocks(DataBlock(AOptions), TextBlock(), AOptions);
  }
  // The file of a data block and a text block as given.
  static std::string FileOfBlocks(std::string_view AData, std::string_view ATexts,
                                  const TOldFileOptions& AOptions = {}) {
    TCodecWriter body;
    WriteCompressedBlock(body, AData, TCompressedLengthForm::clfInt32);
    WriteCompressedBlock(body, ATexts, TCompressedLengthForm::clfInt32);
    return VersionBytes(cByRowsFormatVersion) + Text32(AOptions.KeyText) +
           EncryptBehindIV(body.Bytes(), AOptions.KeyText);
  }

 private:
  std::vector<std::string> FFieldNames;
  std::optional<std::uint16_t> FFieldCount;
  std::vector<std::string> FTexts;
  std::map<std::string, std::int32_t> FTextPositions;
  std::vector<std::vector<TRowValue>> FRecords;
};

// A value code and its payload.
using TCodedValue = std::pair<std::uint8_t, std::string>;

// The coded value of AField in the current record, in the shortest code its kind allows; none for a value
// the format leaves out (null, False).
inline std::optional<TCodedValue> EncodeRowValue(TNuvraField& AField, TByRowsFile& AFile) {
  if (AField.IsNull()) return std::nullopt;
  const auto sized = [](std::int64_t AValue, std::uint8_t AOtherCode, std::string AOther) -> TCodedValue {
    if (AValue == 0) return {cRowCodeZero, ""};
    if (AValue > 0 && AValue <= 0xFF) return {cRowCode8, U8(static_cast<std::uint8_t>(AValue))};
    if (AValue > 0 && AValue <= 0xFFFF) return {cRowCode16, U16(static_cast<std::uint16_t>(AValue))};
    return {AOtherCode, std::move(AOther)};
  };
  if (auto* boolean = dynamic_cast<TNuvraBooleanField*>(&AField)) {
    if (!boolean->Value()) return std::nullopt;
    return TCodedValue{cRowCodeZero, ""};
  }
  if (auto* integer = dynamic_cast<TNuvraCustomIntegerField*>(&AField))
    return sized(integer->Value(), cRowCode32, I32(integer->Value()));
  if (auto* number = dynamic_cast<TNuvraCustomFloatField*>(&AField)) {
    const double value = number->Value();
    if (value == std::floor(value) && value >= 0 && value <= 0xFFFFFFFF) {
      if (value > 0xFFFF) return TCodedValue{cRowCode32, LE(static_cast<std::uint32_t>(value), 4)};
      return sized(static_cast<std::int64_t>(value), cRowCode64, F64(value));
    }
    return TCodedValue{cRowCode64, F64(value)};
  }
  if (auto* currency = dynamic_cast<TNuvraCurrencyField*>(&AField)) {
    const std::int64_t raw = currency->Value().Raw();
    if (raw % 10000 == 0) return sized(raw / 10000, cRowCode64, I64(raw));
    return TCodedValue{cRowCode64, I64(raw)};
  }
  if (auto* date = dynamic_cast<TNuvraCustomDateTimeField*>(&AField); date && AField.FieldType() == "Date") {
    const auto day = static_cast<std::int64_t>(date->Value());
    if (day >= 42005 && day - 42005 <= 0xFFFF)
      return TCodedValue{cRowCode16, U16(static_cast<std::uint16_t>(day - 42005))};
    return TCodedValue{cRowCode32, I32(static_cast<std::int32_t>(day) + cRowDayNumberOffset)};
  }
  if (auto* time = dynamic_cast<TNuvraTimeField*>(&AField)) {
    const auto milliseconds = static_cast<std::int32_t>(std::llround(time->Value() * 86400000.0));
    if (milliseconds % 60000 == 0)
      return TCodedValue{cRowCode16, U16(static_cast<std::uint16_t>(milliseconds / 60000))};
    return TCodedValue{cRowCode32, I32(milliseconds)};
  }
  std::string text;
  if (auto* blob = dynamic_cast<TNuvraCustomBlobField*>(&AField)) {
    static constexpr char cDigits[] = "0123456789ABCDEF";
    for (unsigned char byte : blob->AsStream()) {
      text += cDigits[byte >> 4];
      text += cDigits[byte & 0x0F];
    }
  } else if (auto* textField = dynamic_cast<TNuvraCustomStringBasedField*>(&AField)) {
    text = textField->Value();
  } else {
    text = AField.AsVariant().AsString();
  }
  const std::int32_t position = AFile.AddText(text);
  if (position <= 0xFFFF) return TCodedValue{cRowCode16, U16(static_cast<std::uint16_t>(position))};
  return TCodedValue{cRowCode32, I32(position)};
}

// Every record of ATable, each value in its shortest code and as code 2 when it equals the previous
// record's.
inline std::string WriteByRowsFile(TNuvraTable& ATable, const TOldFileOptions& AOptions = {}) {
  const std::vector<TNuvraField*> fields = StoredFields(ATable);
  TByRowsFile file(NamesOf(fields));
  std::vector<std::optional<TCodedValue>> previous(fields.size());
  for (int record = 0; record < ATable.RecordCount(); ++record) {
    ATable.SetCurrentRecordIndex(record);
    std::vector<TRowValue> values;
    for (std::size_t position = 0; position < fields.size(); ++position) {
      auto value = EncodeRowValue(*fields[position], file);
      const bool same = record > 0 && value && value == previous[position];
      previous[position] = value;
      if (same) {
        values.push_back({static_cast<std::uint16_t>(position), cRowCodeSameAsPrevious, ""});
      } else if (value) {
        values.push_back({static_cast<std::uint16_t>(position), value->first, value->second});
      }
    }
    file.AddRecord(std::move(values));
  }
  return file.File(AOptions);
}

}  // namespace nuvra::test
