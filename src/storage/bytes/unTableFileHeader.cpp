/*
 * Serializes THeader as five UTF-8 texts followed by a variable-length record count, and wraps
 * that content in one compressed block to form the header plaintext. FromPlaintext undoes
 * ToPlaintext through ReadFrom, so WriteTo and ReadFrom must keep the same field order. The file
 * also splits and joins the comma-separated field list, reconciles a file's database identifier
 * with the database's, and parses "major.minor" version texts.
 */
#include "unTableFileHeader.h"

#include <charconv>

#include "cuColumnCodec.h"
#include "cuSealedBlock.h"
#include "unTableFileErrors.h"

namespace nuvra {

namespace {

// A whole decimal number without sign or blanks, within the range of int.
bool ParseNumber(std::string_view AText, int& AValue) {
  if (AText.empty()) return false;
  const char* end = AText.data() + AText.size();
  const auto [stop, error] = std::from_chars(AText.data(), end, AValue);
  // from_chars accepts a leading '-' for int, so the sign needs its own check. "8a" stops before
  // the end and fails, and a value beyond int gives result_out_of_range.
  return error == std::errc() && stop == end && AText.front() != '-';
}

}  // namespace

void THeader::WriteTo(TCodecWriter& AStream) const {
  // This order of texts is the byte format, and ReadFrom must read them in exactly this order.
  for (const std::string* text : {&DataBaseID, &TableName, &AppName, &AppVersion, &Fields}) {
    WriteUTF8String(AStream, *text);
  }
  WriteInt64Var(AStream, RecordCount);
}

void THeader::ReadFrom(TCodecReader& AStream) {
  for (std::string* text : {&DataBaseID, &TableName, &AppName, &AppVersion, &Fields}) {
    *text = ReadUTF8String(AStream);
  }
  RecordCount = ReadInt64Var(AStream);
}

std::string THeader::ToPlaintext() const {
  TCodecWriter content;
  WriteTo(content);
  TCodecWriter plain;
  WriteCompressedBlock(plain, content.Bytes());
  return plain.TakeBytes();
}

THeader THeader::FromPlaintext(std::string_view APlain) {
  TCodecReader plain(APlain);
  const std::string content = ReadCompressedBlock(plain);
  TCodecReader reader(content);
  THeader header;
  header.ReadFrom(reader);
  return header;
}

std::vector<std::string> THeader::FieldNames() const {
  std::vector<std::string> names;
  // The empty text yields no names rather than one empty name, so SetFieldNames({""}) reads back
  // as an empty list.
  if (Fields.empty()) return names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = Fields.find(',', start);
    // "a,,b" gives "a", "", "b", and "a," gives "a", "". For the last name comma is npos, and
    // substr clamps the oversized count to the rest of the text.
    names.emplace_back(Fields.substr(start, comma - start));
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

void THeader::SetFieldNames(const std::vector<std::string>& ANames) {
  Fields.clear();
  for (std::size_t index = 0; index < ANames.size(); ++index) {
    // Names are joined as they are, so a name containing a comma reads back as two names.
    if (index > 0) Fields += ',';
    Fields += ANames[index];
  }
}

std::string CheckFileDataBaseID(std::string_view AFileID, std::string_view ADataBaseID) {
  // A file without an identifier keeps the database's identifier, which may itself be empty.
  if (AFileID.empty()) return std::string(ADataBaseID);
  if (!ADataBaseID.empty() && ADataBaseID != AFileID) RaiseFileOfAnotherDataBase();
  return std::string(AFileID);
}

TAppVersion ParseAppVersion(std::string_view AText) {
  TAppVersion version;
  const std::size_t point = AText.find('.');
  // For "8.35" the point is at 1, so "8" and "35" are parsed. "8." fails on the empty minor part,
  // and "8.3.5" fails because "3.5" does not parse whole.
  const bool valid = point == std::string_view::npos ? ParseNumber(AText, version.Major)
                                                     : ParseNumber(AText.substr(0, point), version.Major) &&
                                                           ParseNumber(AText.substr(point + 1), version.Minor);
  // Any failure returns 0.0, discarding a Major that a partial parse may already have stored.
  return valid ? version : TAppVersion{};
}

}  // namespace nuvra
