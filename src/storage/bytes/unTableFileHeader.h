#pragma once
// THeader, the header of the two newest table-file formats, in its byte form, and the reading of the
// application version a file names.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cuCodecStream.h"

namespace nuvra {

// The header of a "By columns v2" or "By columns v3" file. The record count is kept as read; the loader
// checks it (CheckRecordCount).
struct THeader {
  std::string DataBaseID;
  std::string TableName;
  std::string AppName;
  std::string AppVersion;
  std::string Fields;  // names of the stored fields separated by commas
  std::int64_t RecordCount = 0;

  // The five texts (WriteUTF8String each) and the record count (WriteInt64Var).
  void WriteTo(TCodecWriter& AStream) const;
  void ReadFrom(TCodecReader& AStream);

  // The header block's plaintext: one compressed block (WriteInt64Var length) of the form above.
  std::string ToPlaintext() const;
  static THeader FromPlaintext(std::string_view APlain);

  // The names in Fields in order; none for the empty text.
  std::vector<std::string> FieldNames() const;
  void SetFieldNames(const std::vector<std::string>& ANames);

  bool operator==(const THeader&) const = default;
};

// The database identifier to keep after reading a file whose header names AFileID, for a database whose
// identifier is ADataBaseID: a database without one adopts the file's, a file without one changes nothing,
// and two different identifiers fail with "File belongs to another database" (localized).
std::string CheckFileDataBaseID(std::string_view AFileID, std::string_view ADataBaseID);

// The version of the application that wrote a file.
struct TAppVersion {
  int Major = 0;
  int Minor = 0;
  bool operator==(const TAppVersion&) const = default;
};

// "8.35" is 8 and 35, "8" is 8 and 0; the empty text, a text that is not one or two decimal numbers
// separated by a point, and numbers beyond the integer range are 0 and 0.
TAppVersion ParseAppVersion(std::string_view AText);

}  // namespace nuvra
