// The formats of table files: version numbers and signatures, and finding a format by a file's first bytes.

#include <gtest/gtest.h>

#include <string>

#include "HexBytes.h"
#include "TempFolder.h"
#include "cuException.h"
#include "unTableSaveFormats.h"

namespace nuvra {
namespace {

using test::FromHex;
using test::ToHex;

// One row of the parameterized suite: the format object, the version it must report, its
// description and the hex of its eight signature bytes. PrintTo makes gtest name a failing case by
// its description instead of dumping the struct.
struct TFormatCase {
  const TNuvraTableSaveFormatClass* Format;
  std::int64_t Version;
  const char* Description;
  const char* SignatureHex;
  friend void PrintTo(const TFormatCase& ACase, std::ostream* AOut) { *AOut << ACase.Description; }
};

class TableSaveFormatTest : public testing::TestWithParam<TFormatCase> {};

// Checks the format object's own fields against the row. It then builds a signature from the bare
// version number, which shows that FormatSignature needs nothing but the version to produce the
// bytes listed for the format.
TEST_P(TableSaveFormatTest, VersionDescriptionAndFirstEightBytes) {
  const TFormatCase& sample = GetParam();
  EXPECT_EQ(sample.Format->Version, sample.Version);
  EXPECT_EQ(sample.Format->Description, sample.Description);
  const TFormatSignature signature = FormatSignature(sample.Version);
  EXPECT_EQ(ToHex(std::string(signature.begin(), signature.end())), sample.SignatureHex);
}

TEST_P(TableSaveFormatTest, IsFoundByTheVersionAFileStartsWith) {
  // The signature is followed by 16 bytes of text. A correct GetFromStream must therefore leave
  // exactly those 16 bytes unread, which proves it consumes the eight signature bytes and nothing
  // after them.
  const std::string file = FromHex(GetParam().SignatureHex) + "rest of the file";
  TCodecReader reader(file);
  EXPECT_EQ(TableSaveFormats().GetFromStream(reader), GetParam().Format);
  EXPECT_EQ(reader.Remaining(), 16u);  // positioned just after the version
  // Lookup by number must return the same object as lookup by leading bytes, so the two routes
  // cannot disagree.
  EXPECT_EQ(TableSaveFormats().FindByVersion(GetParam().Version), GetParam().Format);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TableSaveFormatTest,
    testing::Values(TFormatCase{&cByRowsFormat, 102851974, "By rows", "8665210600000000"},
                    TFormatCase{&cByColumnsFormat, 1906588881, "By columns", "d13ca47100000000"},
                    TFormatCase{&cByColumnsV2Format, 846609617, "By columns v2", "d13c763200000000"},
                    TFormatCase{&cByColumnsV3Format, 863393860, "By columns v3", "4458763300000000"}));

// The registry keeps registration order, oldest format first. Asking Items for an index past the
// end throws std::out_of_range.
TEST(TableSaveFormatsTest, ProcessListHoldsTheFourFormatsOldestFirst) {
  const TNuvraTableSaveFormats& formats = TableSaveFormats();
  ASSERT_EQ(formats.Count(), 4u);
  EXPECT_EQ(&formats.Items(0), &cByRowsFormat);
  EXPECT_EQ(&formats.Items(1), &cByColumnsFormat);
  EXPECT_EQ(&formats.Items(2), &cByColumnsV2Format);
  EXPECT_EQ(&formats.Items(3), &cByColumnsV3Format);
  EXPECT_THROW(formats.Items(4), std::out_of_range);
}

TEST(TableSaveFormatsTest, UnknownVersionsFindNothing) {
  // The high half of the number counts: 44 58 76 33 followed by anything but zeros is no format.
  for (const char* hex : {"0000000000000000", "4458763300000001", "44587633ffffffff", "4558763300000000"}) {
    // Each of these eight-byte inputs is full length but matches no registered signature.
    // GetFromStream therefore returns nullptr instead of throwing; only a stream that is too short
    // counts as an error.
    const std::string bytes = FromHex(hex);
    TCodecReader reader(bytes);
    EXPECT_EQ(TableSaveFormats().GetFromStream(reader), nullptr) << hex;
  }
}

TEST(TableSaveFormatsTest, FirstEntryOfAVersionWins) {
  // A second entry shares cByRowsFormatVersion and is added after the original. FindByVersion
  // still returns the entry added first, so a later duplicate never replaces an earlier one.
  static constexpr TNuvraTableSaveFormatClass other{cByRowsFormatVersion, "Other rows"};
  TNuvraTableSaveFormats formats;
  formats.Add(cByRowsFormat);
  formats.Add(other);
  EXPECT_EQ(formats.FindByVersion(cByRowsFormatVersion), &cByRowsFormat);
}

TEST(TableSaveFormatsTest, ShortStreamIsAReadError) {
  // Seven bytes, one short of a full signature. Reading the version fails with EStreamError
  // instead of returning nullptr.
  TCodecReader reader(FromHex("44587633000000"));
  EXPECT_THROW(TableSaveFormats().GetFromStream(reader), EStreamError);
}

TEST(TableSaveFormatsTest, WritesTheVersionAsEightBytes) {
  TCodecWriter writer;
  // WriteFormatVersion emits the same eight bytes that the V3 row of the suite lists, and
  // ReadFormatVersion turns them back into the number.
  WriteFormatVersion(writer, cByColumnsV3FormatVersion);
  EXPECT_EQ(ToHex(writer.Bytes()), "4458763300000000");
  TCodecReader reader(writer.Bytes());
  EXPECT_EQ(ReadFormatVersion(reader), cByColumnsV3FormatVersion);
}

TEST(TableSaveFormatsTest, FindsTheFormatOfAFile) {
  // Four cases: a V3 signature followed by 100 bytes, eight bytes that match nothing, four bytes
  // only, and a path never written. Callers see three distinct outcomes: a format, nullptr for an
  // unknown file, and EStreamError or EOSError for a file too short or missing.
  test::TTempFolder folder;
  const std::string v3 = folder.WriteFile("a.dax", FromHex("4458763300000000") + std::string(100, 'x'));
  const std::string unknown = folder.WriteFile("b.dax", FromHex("0102030405060708"));
  const std::string shortFile = folder.WriteFile("c.dax", FromHex("44587633"));
  EXPECT_EQ(TableSaveFormats().GetFromFile(v3), &cByColumnsV3Format);
  EXPECT_EQ(TableSaveFormats().GetFromFile(unknown), nullptr);
  EXPECT_THROW(TableSaveFormats().GetFromFile(shortFile), EStreamError);
  EXPECT_THROW(TableSaveFormats().GetFromFile(folder / "missing.dax"), EOSError);
}

}  // namespace
}  // namespace nuvra
