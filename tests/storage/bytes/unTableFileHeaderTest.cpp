// The header of the newest table files, the plaintext of a field block, and the application version a file
// names.

#include <gtest/gtest.h>

#include <string>

#include "CaseText.h"
#include "HexBytes.h"
#include "cuException.h"
#include "unFieldBlockPlaintext.h"
#include "unTableFileErrors.h"
#include "unTableFileHeader.h"

namespace nuvra {
namespace {

using test::ToHex;

// The count exceeds 32 bits to check that a 64-bit count round-trips, and the database identifier
// holds non-ASCII UTF-8.
THeader SampleHeader() {
  THeader header;
  header.DataBaseID = "DB-Ключ";
  header.TableName = "Clients";
  header.AppVersion = "8.35";
  header.Fields = "ID,Name,DateFrom";
  header.RecordCount = 123456789012;
  return header;
}

TEST(TableFileHeaderTest, ContentIsFiveTextsAndTheCount) {
  THeader header;
  header.DataBaseID = "D";
  header.TableName = "T";
  header.Fields = "ID";
  header.RecordCount = -1;
  TCodecWriter writer;
  header.WriteTo(writer);
  // Bytes: 01 44 "D", 01 54 "T", two empty texts 00 00 (one of them AppVersion), 02 49 44 "ID",
  // then the count -1 as the single byte 01.
  EXPECT_EQ(ToHex(writer.Bytes()), "01440154000002494401");
}

TEST(TableFileHeaderTest, PlaintextRoundTrips) {
  const THeader header = SampleHeader();
  EXPECT_EQ(THeader::FromPlaintext(header.ToPlaintext()), header);
  // A default header must round-trip too.
  EXPECT_EQ(THeader::FromPlaintext(THeader().ToPlaintext()), THeader());
}

// Every strict prefix throws; an empty plaintext gives the stream error in particular.
TEST(TableFileHeaderTest, DamagedPlaintextFailsWithAnErrorText) {
  const std::string plain = SampleHeader().ToPlaintext();
  for (std::size_t size = 0; size < plain.size(); ++size) {
    EXPECT_THROW(THeader::FromPlaintext(plain.substr(0, size)), Exception) << size;
  }
  EXPECT_THROW(THeader::FromPlaintext(""), EStreamError);
}

TEST(TableFileHeaderTest, FieldNamesSplitAtCommas) {
  THeader header;
  EXPECT_TRUE(header.FieldNames().empty());
  header.Fields = "ID";
  EXPECT_EQ(header.FieldNames(), (std::vector<std::string>{"ID"}));
  header.Fields = "ID,,Name,";
  EXPECT_EQ(header.FieldNames(), (std::vector<std::string>{"ID", "", "Name", ""}));
  header.SetFieldNames({"ID", "Name", "DateFrom"});
  EXPECT_EQ(header.Fields, "ID,Name,DateFrom");
  header.SetFieldNames({});
  EXPECT_EQ(header.Fields, "");
}

struct TVersionCase {
  const char* Text;
  TAppVersion Version;
  friend void PrintTo(const TVersionCase& ACase, std::ostream* AOut) { test::PrintQuoted(ACase.Text, *AOut); }
};

class AppVersionTest : public testing::TestWithParam<TVersionCase> {};

// Only digits, optionally followed by a dot and more digits, are read; "8" gives {8, 0}. Anything
// else, including spaces, a sign, a third part or a number too large, gives {0, 0}.
TEST_P(AppVersionTest, ReadsMajorAndMinor) { EXPECT_EQ(ParseAppVersion(GetParam().Text), GetParam().Version); }

INSTANTIATE_TEST_SUITE_P(Texts, AppVersionTest,
                         testing::Values(TVersionCase{"8.35", {8, 35}}, TVersionCase{"8", {8, 0}},
                                         TVersionCase{"10.0", {10, 0}}, TVersionCase{"", {0, 0}},
                                         TVersionCase{"abc", {0, 0}}, TVersionCase{"8.x", {0, 0}},
                                         TVersionCase{"8.", {0, 0}}, TVersionCase{".5", {0, 0}},
                                         TVersionCase{"-1.2", {0, 0}}, TVersionCase{"8.35.1", {0, 0}},
                                         TVersionCase{" 8.35", {0, 0}}, TVersionCase{"99999999999", {0, 0}}));

// The limits are exact: 2147483647 passes and 2147483648 is too many.
TEST(RecordCountTest, NegativeIsInvalidStructureAndTwoToTheThirtyFirstTooMany) {
  EXPECT_NO_THROW(CheckRecordCount(0));
  EXPECT_NO_THROW(CheckRecordCount(2147483647));
  try {
    CheckRecordCount(-1);
    FAIL();
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Invalid file structure");
  }
  try {
    CheckRecordCount(2147483648);
    FAIL();
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Too many records");
  }
}

// An empty identifier on either side takes the other one. A mismatch throws a message in the
// active language, English under 1033 and Russian under 1049, and the comparison is
// case-sensitive, so "db-1" differs from "DB-1".
TEST(DataBaseIDTest, DatabaseWithoutIdentifierAdoptsTheFilesAndAnotherIdentifierFails) {
  EXPECT_EQ(CheckFileDataBaseID("DB-1", ""), "DB-1");
  EXPECT_EQ(CheckFileDataBaseID("DB-1", "DB-1"), "DB-1");
  EXPECT_EQ(CheckFileDataBaseID("", "DB-1"), "DB-1");
  EXPECT_EQ(CheckFileDataBaseID("", ""), "");
  Localization().SetActiveLanguage(1033);
  try {
    CheckFileDataBaseID("DB-2", "DB-1");
    FAIL();
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "File belongs to another database");
  }
  Localization().SetActiveLanguage(1049);
  try {
    CheckFileDataBaseID("db-1", "DB-1");
    FAIL();
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Файл принадлежит другой базе данных");
  }
}

// No column data and no dictionary give a plaintext of zero bytes.
TEST(FieldBlockPlaintextTest, EmptyPartsGiveTheEmptyPlaintext) {
  EXPECT_EQ(BuildFieldBlockPlaintext("", nullptr), "");
  const TFieldBlockParts parts = SplitFieldBlockPlaintext("");
  EXPECT_EQ(parts.ColumnData, "");
  EXPECT_TRUE(parts.Texts.empty());
}

TEST(FieldBlockPlaintextTest, KindWithoutDictionaryStoresAnEmptyTextPart) {
  const std::string plain = BuildFieldBlockPlaintext("column", nullptr);
  // Without a dictionary, a trailing zero byte still marks the empty text part.
  EXPECT_EQ(plain.back(), '\0');
  const TFieldBlockParts parts = SplitFieldBlockPlaintext(plain);
  EXPECT_EQ(parts.ColumnData, "column");
  EXPECT_TRUE(parts.Texts.empty());
}

// An empty text inside the dictionary must survive, and an empty dictionary must still be told
// apart from none.
TEST(FieldBlockPlaintextTest, DictionaryTextsRoundTrip) {
  const TTextArray texts{"Anna", "Борис", ""};
  const TFieldBlockParts parts = SplitFieldBlockPlaintext(BuildFieldBlockPlaintext("column", &texts));
  EXPECT_EQ(parts.ColumnData, "column");
  EXPECT_EQ(parts.Texts, texts);
  const TTextArray none;
  EXPECT_NE(BuildFieldBlockPlaintext("", &none), "");  // an empty dictionary is still stored
}

TEST(FieldBlockPlaintextTest, TruncatedPlaintextFails) {
  const TTextArray texts{"Anna", "Борис"};
  const std::string plain = BuildFieldBlockPlaintext("column", &texts);
  for (std::size_t size = 1; size < plain.size(); ++size) {
    EXPECT_THROW(SplitFieldBlockPlaintext(plain.substr(0, size)), Exception) << size;
  }
}

}  // namespace
}  // namespace nuvra
