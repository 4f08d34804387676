// Writes the seed corpus of TableFileFuzz into the folder named by the first argument: small files of the
// four formats (without their version number) made with the table-file block writers, each behind the byte
// that picks its format (By rows 0, By columns 1, By columns v2 2, By columns v3 3).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "SeedCorpus.h"
#include "cuColumnCodec.h"
#include "cuSealedBlock.h"
#include "unFieldBlockPlaintext.h"
#include "unTableFileHeader.h"

namespace {

using namespace nuvra;

// Builds a header with two field names, "ID" and "Name", and a record count of 2, for the database
// ID given; ByColumnsV3 passes its key text here, so each v3 seed's header carries that text.
THeader SampleHeader(const std::string& ADataBaseID) {
  THeader header;
  header.DataBaseID = ADataBaseID;
  header.TableName = "Clients";
  header.AppVersion = "8.35";
  header.SetFieldNames({"ID", "Name"});
  header.RecordCount = 2;
  return header;
}

// Lays out a v3 file: the key text as a UTF-8 string, a digest prefix of cDigestPrefixSize NUL
// bytes, then three blocks sealed with a cipher made from the same key text: the header and two
// field blocks, the second carrying the names "Anna" and "Борис".
std::string ByColumnsV3(const std::string& AKeyText) {
  const TTableFileCipher cipher(AKeyText);
  const TTextArray names{"Anna", "Борис"};
  TCodecWriter writer;
  WriteUTF8String(writer, AKeyText);
  // The temporary string lives until the end of the full expression, so its data() stays valid
  // while WriteBytes copies it.
  writer.WriteBytes(std::string(cDigestPrefixSize, '\0').data(), cDigestPrefixSize);
  WriteSealedBlock(writer, SampleHeader(AKeyText).ToPlaintext(), cipher);
  WriteSealedBlock(writer, BuildFieldBlockPlaintext("\x02\x02id\x02ie", nullptr), cipher);
  // The explicit length 3 is needed because the literal holds an embedded NUL; built from the
  // pointer alone, the string would stop at that NUL and keep one byte.
  WriteSealedBlock(writer, BuildFieldBlockPlaintext(std::string("\x02\x00\x01", 3), &names), cipher);
  return writer.TakeBytes();
}

// The header here is written by its own WriteTo and compressed rather than sealed, with
// variable-length lengths; the 64-bit count 4 matches the four bytes "abcd" after it.
std::string ByColumnsV2() {
  TCodecWriter writer;
  WriteUTF8String(writer, "");
  writer.WriteBytes(std::string(cDigestPrefixSize, '\0').data(), cDigestPrefixSize);
  TCodecWriter header;
  SampleHeader("DB").WriteTo(header);
  WriteCompressedBlock(writer, header.Bytes(), TCompressedLengthForm::clfIntVar);
  writer.WriteUInt64LE(4);
  writer.WriteBytes("abcd", 4);
  return writer.TakeBytes();
}

// Unlike v2 and v3 there is no digest prefix: an empty UTF-8 string, then a data block (header
// text and the number 1) and a text block (two strings), both compressed.
std::string ByColumns() {
  TCodecWriter data;
  WriteUTF8String(data, "<Header DataBaseID=\"DB\" Fields=\"ID\"/>");
  WriteInt64Var(data, 1);
  TCodecWriter texts;
  WriteStringList(texts, {"a", "b"});
  TCodecWriter writer;
  WriteUTF8String(writer, "");
  WriteCompressedBlock(writer, data.Bytes(), TCompressedLengthForm::clfIntVar);
  WriteCompressedBlock(writer, texts.Bytes(), TCompressedLengthForm::clfIntVar);
  return writer.TakeBytes();
}

// Uses fixed 32-bit lengths throughout: a leading 32-bit zero, then the compressed data and text
// blocks with clfInt32 length forms.
std::string ByRows() {
  const std::string knot = "<Header/>";
  TCodecWriter data;
  // "<Header/>" is 9 bytes, so 9 is written before its text.
  data.WriteUInt32LE(static_cast<std::uint32_t>(knot.size()));
  data.WriteBytes(knot.data(), knot.size());
  data.WriteUInt64LE(0);
  TCodecWriter texts;
  texts.WriteUInt32LE(0);
  TCodecWriter writer;
  writer.WriteUInt32LE(0);
  WriteCompressedBlock(writer, data.Bytes(), TCompressedLengthForm::clfInt32);
  WriteCompressedBlock(writer, texts.Bytes(), TCompressedLengthForm::clfInt32);
  return writer.TakeBytes();
}

}  // namespace

// Each seed's first byte is its format selector, 0 to 3; the v3 builder runs twice, once with a
// key text and once with an empty one.
int main(int argc, char** argv) {
  const std::filesystem::path folder = fuzz::CorpusFolder(argc, argv);
  fuzz::WriteSeed(folder, "by-rows", 0, ByRows());
  fuzz::WriteSeed(folder, "by-columns", 1, ByColumns());
  fuzz::WriteSeed(folder, "by-columns-v2", 2, ByColumnsV2());
  fuzz::WriteSeed(folder, "by-columns-v3-encrypted", 3, ByColumnsV3("DB-Ключ"));
  fuzz::WriteSeed(folder, "by-columns-v3-plain", 3, ByColumnsV3(""));
  return 0;
}
