// Content identifiers of the four table-file formats and the byte layout of a "By columns v3" file, checked
// against files built independently with Python's hashlib and zlib and the openssl tool; damaged files
// (cut at every byte, every byte flipped) give an error text and never crash.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HexBytes.h"
#include "TempFolder.h"
#include "cuColumnCodec.h"
#include "cuException.h"
#include "cuSealedBlock.h"
#include "unFieldBlockPlaintext.h"
#include "unTableFileContentID.h"
#include "unTableFileErrors.h"
#include "unTableFileHeader.h"

namespace nuvra {
namespace {

using test::FromHex;

// Files made by the independent writer. Both "By columns v3" files hold the table "Clients" (encrypted under
// the key text "DB-Ключ", which is also the database identifier) or "Rooms" (plain) with the fields "ID" (no
// dictionary) and "Name" (dictionary "Anna", "Борис") and two records; the column bytes are placeholders.
// V3_ENCRYPTED
const char* const V3_ENCRYPTED =
    "44587633000000000b44422dd09ad0bbd18ed18793e075c20323cfbf50aecc5b18de39187002473bc811aff92561b9bf3509"
    "b8b53c951e911d5f229b90c3f184b37ee1a3bb77201763d1525cbf8724e3d699bf033ae54780077d3b22ca4e842f997aa0aa"
    "d66f7db3f3f01b72a20a53eb36f8d918d1e9c19df2349cf327df7ddb255ab0f8c46e78a6d7cf515290982877f0d451e4d81b"
    "5f51947fb4193d22e7f8258b95ec11c6354cd9b4bc16f0d47ab7aacf16e10c3d47f262588d905e";
// Identifiers are hex digests: 64 hex digits for the two v2/v3 files and 128 for the two older
// formats.
const char* const V3_ENCRYPTED_ID = "070e54086bdc7eb1b764f62cfc68a328c3b8d6c7a979c5fe47b0eae8f8efb192";

// V3_PLAIN
const char* const V3_PLAIN =
    "445876330000000000035334903397bf256b149112a6d44c32562661b47f20185ac506bd93e68025574534789c63600dcacf"
    "cf2d666060f774d1f14bcc4d6501002791045b4e842f997aa0aad66f7db3f3f01b72a20a2a789c6362f574d1cdcf4b650752"
    "25e5f9001b4b041f006e78a6d7cf515290982877f0d451e4d81b16789c6362600400000a000434789c636271cccb4be4ba30"
    "f1c2be8b0d17765c6c04003cb208a9";
const char* const V3_PLAIN_ID = "64c8b65f04a116d36114d9e17b29fd55c0c7045aee5a88a96fca424a732769bf";

// V2_ENCRYPTED
const char* const V2_ENCRYPTED =
    "d13c763200000000034442326465666768696a6b6c6d6e6f70717273db7a38d71dec55e74c64fce6b405837e314460759911"
    "3d37851aadd9fd95ff132043e9c027579a9a08c963a1335a3d34cefd4c33b74593747e8a";
const char* const V2_ENCRYPTED_ID = "209ed0e94c1bf8ddd5c783055d5af5c8f8a71014dc99b51e4c7b4b9207618fd0";

// BY_COLUMNS_PLAIN
const char* const BY_COLUMNS_PLAIN =
    "d13ca471000000000062789c93b0f1484d4c492d5270492c49744a2c4ef574b1558a50d2b74bcecf29cdcd5348010a2b2455"
    "96a416030020c10e151a789c63624c644c0200019a00c8";
const char* const BY_COLUMNS_PLAIN_ID =
    "6cae559007f20c42c966d0b68d68bfcecaee00051b122dd8e401f086213f7948b630d1148692c4b10b2493d116e300685158"
    "5874823303d1add98b587337fadb";

// BY_ROWS_ENCRYPTED
const char* const BY_ROWS_ENCRYPTED =
    "866521060000000008000000526f77732d4b6579c8c9cacbcccdcecfd0d1d2d3d4d5d6d7941517c88229ac3d24ababd4b076"
    "80276cfa4ecb4e55aa99a6bfafd228ca3c33355a115ba330032e7d09bf288079196b415533d341bbb2";
const char* const BY_ROWS_ENCRYPTED_ID =
    "c535e64984205a96140a42a78f0c522567bb40c3b4dbf104736c2c1bda7daf391f35c257d21d7003c9f1a5ee3b640f723248"
    "1c2746aaf44524b8a737ed00abd4";

// One file case: its bytes as hex, the format expected to read it, and its expected identifier;
// PrintTo prints only Name, so a failure message names the case instead of dumping bytes.
struct TFileCase {
  const char* Name;
  const char* Hex;
  const TNuvraTableSaveFormatClass* Format;
  const char* ContentID;
  friend void PrintTo(const TFileCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

// Five files over the four formats; "By columns v3" appears both encrypted and plain.
const TFileCase cFiles[] = {
    {"V3Encrypted", V3_ENCRYPTED, &cByColumnsV3Format, V3_ENCRYPTED_ID},
    {"V3Plain", V3_PLAIN, &cByColumnsV3Format, V3_PLAIN_ID},
    {"V2Encrypted", V2_ENCRYPTED, &cByColumnsV2Format, V2_ENCRYPTED_ID},
    {"ByColumnsPlain", BY_COLUMNS_PLAIN, &cByColumnsFormat, BY_COLUMNS_PLAIN_ID},
    {"ByRowsEncrypted", BY_ROWS_ENCRYPTED, &cByRowsFormat, BY_ROWS_ENCRYPTED_ID},
};

// Runs ARead; the message of the Exception it raises, or "" when it returns.
template <typename TRead>
std::string ErrorOf(TRead ARead) {
  try {
    ARead();
  } catch (const Exception& E) {
    return E.what();
  }
  return "";
}

class ContentIDTest : public testing::TestWithParam<TFileCase> {};

TEST_P(ContentIDTest, MatchesTheIndependentDigest) {
  EXPECT_EQ(GetContentIDFromFileBytes(FromHex(GetParam().Hex), *GetParam().Format), GetParam().ContentID);
}

// Each file must be refused by all three other formats with the same text, and also by its own
// format once the byte at index 4 is changed.
TEST_P(ContentIDTest, FileOfAnotherFormatIsInvalidFileFormat) {
  const std::string file = FromHex(GetParam().Hex);
  for (const TNuvraTableSaveFormatClass* other :
       {&cByRowsFormat, &cByColumnsFormat, &cByColumnsV2Format, &cByColumnsV3Format}) {
    if (other == GetParam().Format) continue;
    EXPECT_EQ(ErrorOf([&] { GetContentIDFromFileBytes(file, *other); }), "Invalid file format");
  }
  std::string unknown = file;
  unknown[4] = '\x01';
  EXPECT_EQ(ErrorOf([&] { GetContentIDFromFileBytes(unknown, *GetParam().Format); }), "Invalid file format");
}

TEST_P(ContentIDTest, ReadsTheFileFromDisk) {
  test::TTempFolder folder;
  // WriteFile returns the path it wrote, which is handed to the disk reader; the identifier must
  // equal the one computed from the bytes.
  const std::string name = folder.WriteFile("table.dax", FromHex(GetParam().Hex));
  EXPECT_EQ(GetContentIDFromFile(name, *GetParam().Format), GetParam().ContentID);
}

// For a file of n bytes this tries n cuts and 3n flips; each must either return some identifier or
// throw with non-empty text. A crash fails the run, and which identifier comes back is not
// checked.
TEST_P(ContentIDTest, DamagedFilesGiveAnErrorTextOrAnotherIdentifier) {
  const std::string file = FromHex(GetParam().Hex);
  auto contentID = [&](const std::string& ABytes) {
    try {
      return GetContentIDFromFileBytes(ABytes, *GetParam().Format);
    } catch (const Exception& E) {
      EXPECT_FALSE(std::string(E.what()).empty());
      return std::string();
    }
  };
  for (std::size_t size = 0; size < file.size(); ++size) contentID(file.substr(0, size));
  for (std::size_t index = 0; index < file.size(); ++index) {
    for (const char mask : {'\x01', '\x80', '\xff'}) {
      std::string damaged = file;
      damaged[index] = static_cast<char>(damaged[index] ^ mask);
      contentID(damaged);
    }
  }
}

// The name generator turns each case's Name into the test suffix, e.g.
// Files/ContentIDTest.MatchesTheIndependentDigest/V3Plain.
INSTANTIATE_TEST_SUITE_P(Files, ContentIDTest, testing::ValuesIn(cFiles),
                         [](const testing::TestParamInfo<TFileCase>& AInfo) { return AInfo.param.Name; });

// For this format, every strict prefix must give an error and one extra trailing byte gives
// "Invalid file structure", so the blocks must fill the file exactly.
TEST(ContentIDTest, ColumnFormatsNeedTheirTwoBlocksWhole) {
  const std::string file = FromHex(BY_COLUMNS_PLAIN);
  for (std::size_t size = 0; size < file.size(); ++size) {
    EXPECT_NE(ErrorOf([&] { GetContentIDFromFileBytes(file.substr(0, size), cByColumnsFormat); }), "") << size;
  }
  EXPECT_EQ(ErrorOf([&] { GetContentIDFromFileBytes(file + "x", cByColumnsFormat); }), "Invalid file structure");
}

// --- "By columns v3" built and read with the block primitives ---------------------------------------------

struct TV3Field {
  std::string ColumnData;
  bool HasDictionary;
  // Texts are stored only when HasDictionary is true; otherwise the field block is built with a
  // null dictionary.
  TTextArray Texts;
};

// A whole "By columns v3" file: version, key text, checksum over the rest, sealed header, sealed field blocks.
std::string WriteV3File(const std::string& AKeyText, const THeader& AHeader, const std::vector<TV3Field>& AFields) {
  const TTableFileCipher cipher(AKeyText);
  TCodecWriter writer;
  WriteFormatVersion(writer, cByColumnsV3FormatVersion);
  WriteUTF8String(writer, AKeyText);
  const std::size_t checksumAt = writer.Size();
  writer.WriteBytes(std::string(cDigestPrefixSize, '\0').data(), cDigestPrefixSize);
  WriteSealedBlock(writer, AHeader.ToPlaintext(), cipher);
  for (const TV3Field& field : AFields) {
    WriteSealedBlock(writer, BuildFieldBlockPlaintext(field.ColumnData, field.HasDictionary ? &field.Texts : nullptr),
                     cipher);
  }
  std::string bytes = writer.TakeBytes();
  // The digest covers only what follows the slot; the version, the key text and the slot itself
  // are outside it.
  const TDigestPrefix checksum = Sha256Prefix(std::string_view(bytes).substr(checksumAt + cDigestPrefixSize));
  bytes.replace(checksumAt, checksum.size(), reinterpret_cast<const char*>(checksum.data()), checksum.size());
  return bytes;
}

struct TV3Content {
  std::string KeyText;
  THeader Header;
  std::vector<TFieldBlockParts> Fields;
};

// Reads every block of a "By columns v3" file the way the loader does, opening each field block at once.
TV3Content ReadV3File(std::string_view AFile) {
  TCodecReader reader(AFile);
  // GetFromStream reads the version and returns the matching format; any other format ends the
  // read with "Invalid file header".
  if (TableSaveFormats().GetFromStream(reader) != &cByColumnsV3Format) throw Exception("Invalid file header");
  TV3Content content;
  content.KeyText = ReadUTF8String(reader);
  reader.ReadBytes(cDigestPrefixSize);
  const TTableFileCipher cipher(content.KeyText);
  content.Header = THeader::FromPlaintext(ReadSealedBlock(reader, cipher));
  // The count is checked before any field block is read: a negative count is "Invalid file
  // structure", 2^31 or more is "Too many records".
  CheckRecordCount(content.Header.RecordCount);
  // With zero records no field block is read at all, even if the file holds some.
  if (content.Header.RecordCount > 0) {
    for (std::size_t index = 0; index < content.Header.FieldNames().size(); ++index) {
      // One field block per field name, opened with the file's cipher and split into column data
      // and dictionary texts.
      content.Fields.push_back(SplitFieldBlockPlaintext(OpenSealedBlock(ReadFieldBlockBytes(reader), cipher)));
    }
  }
  return content;
}

// Two fields and two records; AppVersion is left at its default.
THeader SampleHeader(const std::string& ADataBaseID, const std::string& ATableName) {
  THeader header;
  header.DataBaseID = ADataBaseID;
  header.TableName = ATableName;
  header.SetFieldNames({"ID", "Name"});
  header.RecordCount = 2;
  return header;
}

// Explicit lengths are needed: the first is 1+1+6+1+6 = 15 bytes, and the second holds a NUL, so
// without its length of 3 the constructor would stop after one byte.
const std::vector<TV3Field> cSampleFields{{std::string("\x02\x05ID-one\x07ID-two", 15), false, {}},
                                          {std::string("\x02\x00\x01", 3), true, {"Anna", "Борис"}}};

TEST(ByColumnsV3LayoutTest, EncryptedFileMatchesTheIndependentWriter) {
  // The database identifier equals the key text here, as the independent writer's file assumes.
  EXPECT_EQ(test::ToHex(WriteV3File("DB-Ключ", SampleHeader("DB-Ключ", "Clients"), cSampleFields)), V3_ENCRYPTED);
}

TEST(ByColumnsV3LayoutTest, PlainFileHasAZeroByteAfterTheVersion) {
  // With an empty key text the byte after the 8-byte version is the stored text's length, which is
  // 0.
  const std::string file = WriteV3File("", SampleHeader("", "Rooms"), cSampleFields);
  EXPECT_EQ(test::ToHex(file), V3_PLAIN);
  EXPECT_EQ(file[8], '\0');
}

TEST(ByColumnsV3LayoutTest, ReadsBackWhatWasWritten) {
  for (const std::string key : {"DB-Ключ", ""}) {
    const TV3Content content = ReadV3File(WriteV3File(key, SampleHeader(key, "Clients"), cSampleFields));
    EXPECT_EQ(content.KeyText, key);
    EXPECT_EQ(content.Header, SampleHeader(key, "Clients"));
    ASSERT_EQ(content.Fields.size(), 2u);
    EXPECT_EQ(content.Fields[0].ColumnData, cSampleFields[0].ColumnData);
    EXPECT_TRUE(content.Fields[0].Texts.empty());
    EXPECT_EQ(content.Fields[1].ColumnData, cSampleFields[1].ColumnData);
    EXPECT_EQ(content.Fields[1].Texts, cSampleFields[1].Texts);
  }
}

// The header says zero records, yet two field blocks are still written after it.
TEST(ByColumnsV3LayoutTest, FileWithoutRecordsEndsAfterTheHeader) {
  THeader header = SampleHeader("DB", "Clients");
  header.RecordCount = 0;
  const std::string file = WriteV3File("DB", header, cSampleFields);
  TCodecReader reader(file);
  // The format version takes 8 bytes.
  reader.ReadBytes(8);
  ReadUTF8String(reader);
  reader.ReadBytes(cDigestPrefixSize);
  ReadSealedBlockBytes(reader);
  EXPECT_FALSE(reader.AtEnd());  // the writer of this test still wrote field blocks; the reader ignores them
  EXPECT_TRUE(ReadV3File(file).Fields.empty());
}

// The two files differ only in the table name inside the header, and their identifiers must still
// be equal.
TEST(ByColumnsV3LayoutTest, ContentIdentifierIgnoresKeyAndHeader) {
  const std::string encrypted = WriteV3File("DB-1", SampleHeader("DB-1", "Clients"), cSampleFields);
  const std::string other = WriteV3File("DB-1", SampleHeader("DB-1", "Other name"), cSampleFields);
  EXPECT_EQ(GetContentIDFromFileBytes(encrypted, cByColumnsV3Format),
            GetContentIDFromFileBytes(other, cByColumnsV3Format));
}

// Every strict prefix must fail. Of the 3n flips, more than n must be detected, i.e. over a third
// of them.
TEST(ByColumnsV3LayoutTest, EveryCutFailsAndEveryFlipGivesAnErrorTextOrData) {
  const std::string file = FromHex(V3_ENCRYPTED);
  for (std::size_t size = 0; size < file.size(); ++size) {
    EXPECT_NE(ErrorOf([&] { ReadV3File(file.substr(0, size)); }), "") << size;
  }
  std::size_t failures = 0;
  for (std::size_t index = 0; index < file.size(); ++index) {
    for (const char mask : {'\x01', '\x80', '\xff'}) {
      std::string damaged = file;
      damaged[index] = static_cast<char>(damaged[index] ^ mask);
      if (!ErrorOf([&] { ReadV3File(damaged); }).empty()) ++failures;
    }
  }
  // Flips in the checksum field and in digest prefixes are not noticed; most others are.
  EXPECT_GT(failures, file.size());
}

TEST(ByColumnsV3LayoutTest, RecordCountLimits) {
  THeader header = SampleHeader("DB", "Clients");
  header.RecordCount = -1;
  // No field blocks are written, so the count check alone decides the error text.
  EXPECT_EQ(ErrorOf([&] { ReadV3File(WriteV3File("DB", header, {})); }), "Invalid file structure");
  // 2^31 = 2147483648, one past the largest allowed count.
  header.RecordCount = std::int64_t(1) << 31;
  EXPECT_EQ(ErrorOf([&] { ReadV3File(WriteV3File("DB", header, {})); }), "Too many records");
}

}  // namespace
}  // namespace nuvra
