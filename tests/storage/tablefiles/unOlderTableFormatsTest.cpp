// The older table-file formats against the current one: one set of records written as "By rows",
// "By columns", "By columns v2" and "By columns v3" loads into equal tables, plain and encrypted; fields
// missing on either side, single-record tables (and the blocks a "By columns v2" one decodes at once), the
// deprecation warning, content identifiers, and damaged "By columns" and "By columns v2" files.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "NuvraTableFixture.h"
#include "OldFormatWriters.h"
#include "cuException.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraIDField.h"
#include "unNuvraTableLoading.h"
#include "unRowValueCodes.h"
#include "unTableFileContentID.h"
#include "unTableFileErrors.h"
#include "unTableSaveFormatByColumns.h"
#include "unTableSaveFormatByColumnsV2.h"
#include "unTableSaveFormatByRows.h"

namespace nuvra {
namespace {

using namespace test;
using enum TNuvraFieldOption;

// The fields of the written tables; AWithMemo leaves out "Memo" when false, AWithOnly adds "Only".
void DeclareFields(TNuvraTable& ATable, bool AWithMemo = true, bool AWithOnly = false) {
  AddBooleanField(&ATable, "Bool", "");
  AddIntegerField(&ATable, "Int", "");
  AddEnumField(&ATable, "Enum", "");
  AddFloatField(&ATable, "Float", "");
  AddCurrencyField(&ATable, "Money", "");
  AddDateField(&ATable, "Date", "");
  AddTimeField(&ATable, "Time", "", {foTimeFieldUseSeconds});
  AddStringField(&ATable, "Text", "", {foDuplicatedValues});
  if (AWithMemo) AddMemoField(&ATable, "Memo", "");
  AddRefsField(&ATable, "Refs", "");
  AddImageField(&ATable, "Image", "");
  AddIntegerField(&ATable, "Scratch", "", {foNoStore});
  if (AWithOnly) AddStringField(&ATable, "Only", "");
}

// Column order of cRows. A name the target table lacks is skipped when records are compared.
const std::vector<std::string> cFieldNames = {"Bool", "Int",  "Enum", "Float", "Money", "Date",
                                              "Time", "Text", "Memo", "Refs",  "Image", "Scratch"};

using TRow = std::vector<TVariant>;

TVariant Date(int AYear, int AMonth, int ADay) { return TVariant::FromDateTime(EncodeDate(AYear, AMonth, ADay)); }
TVariant Time(int AHour, int AMinute, int ASecond) {
  return TVariant::FromDateTime(EncodeTime(AHour, AMinute, ASecond, 0));
}
TVariant Money(std::int64_t ARaw) { return TVariant(TCurrency::FromRaw(ARaw)); }

// Values in the order of cFieldNames; rows 1 and 2 share values so that "By rows" writes code 2.
const std::vector<TRow> cRows = {
    {TVariant(true), TVariant(7), TVariant(2), TVariant(1.5), Money(123400), Date(2024, 3, 5), Time(7, 8, 9),
     TVariant("Анна"), TVariant("x\r\ny"), TVariant("id1"), TVariant(std::string("\x00\xFF", 2)), TVariant(5)},
    {TVariant(true), TVariant(70000), TVariant(-1), TVariant(-1e20), Money(-1), Date(1999, 12, 31), Time(0, 0, 0),
     TVariant("Борис"), TVariant("Ё"), IDsToVariant({"a", "b"}), TVariant("z"), TVariant()},
    {TVariant(true), TVariant(70000), TVariant(-1), TVariant(-1e20), Money(-1), Date(1999, 12, 31), Time(0, 0, 0),
     TVariant("Борис"), TVariant("Ё"), IDsToVariant({"a", "b"}), TVariant("z"), TVariant()},
    {TVariant(false), TVariant(), TVariant(), TVariant(), TVariant(), TVariant(), TVariant(), TVariant(), TVariant(),
     TVariant(), TVariant(), TVariant()},
    {TVariant(false), TVariant(0), TVariant(-2147483647), TVariant(4294967296.0), Money(50000000000), Date(2015, 1, 1),
     Time(23, 59, 0), TVariant("Анна"), TVariant(), TVariant(), TVariant(), TVariant()},
};

// The enumerator order is also the index into the class-name table of the deprecation test.
enum class TFormat { ByRows, ByColumns, ByColumnsV2, ByColumnsV3 };

const char* FormatName(TFormat AFormat) {
  switch (AFormat) {
    case TFormat::ByRows: return "ByRows";
    case TFormat::ByColumns: return "ByColumns";
    case TFormat::ByColumnsV2: return "ByColumnsV2";
    case TFormat::ByColumnsV3: return "ByColumnsV3";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

// Lets googletest print a format by its name in messages.
void PrintTo(TFormat AFormat, std::ostream* AOut) { *AOut << FormatName(AFormat); }

std::string WriteFile(TFormat AFormat, TNuvraTable& ATable, const TOldFileOptions& AOptions) {
  switch (AFormat) {
    case TFormat::ByRows: return WriteByRowsFile(ATable, AOptions);
    case TFormat::ByColumns: return WriteByColumnsFile(ATable, AOptions);
    case TFormat::ByColumnsV2: return WriteByColumnsV2File(ATable, AOptions);
    // The v3 file is written here rather than by a test writer. It uses a default-constructed
    // period, and AOptions is ignored, so key text, database identifier and application version
    // play no part.
    case TFormat::ByColumnsV3: {
      TCodecWriter writer;
      WriteFormatVersion(writer, cByColumnsV3FormatVersion);
      CreateByColumnsV3TableSaveFormat(ATable)->SaveToStream(writer, TDatePeriod{});
      return writer.Bytes();
    }
  }
  return {};
}

class OlderFormats : public ::testing::Test {
 protected:
  // The session's currency string is set before any value is written. The source is referenced,
  // then filled with five records, R0 to R4, from cRows.
  OlderFormats() {
    FSession.SetCurrencyString("руб.");
    DeclareFields(FSource);
    FSource.AddRef();
    for (std::size_t row = 0; row < cRows.size(); ++row) {
      FSource.SetCurrentRecordIndex(FSource.AddRecords(1));
      FSource.ID()->SetValue("R" + std::to_string(row));
      for (std::size_t column = 0; column < cFieldNames.size(); ++column)
        FSource.FindField(cFieldNames[column])->SetAsVariant(cRows[row][column]);
    }
  }
  // Loads the bytes from memory under the name "Tests.dax", adding to the records the table
  // already has. The result carries the file's deprecation flag and application version.
  static TLoadedTableFile Load(TNuvraTable& ATable, const std::string& ABytes) {
    TCodecReader reader(ABytes);
    return ATable.Loader().LoadFromStream(reader, "Tests.dax");
  }
  // Every stored value of the records of ATarget from AFirst on equals those of the source.
  void ExpectSourceRecords(TNuvraTable& ATarget, int AFirst = 0) {
    ASSERT_EQ(ATarget.RecordCount(), AFirst + FSource.RecordCount());
    for (int record = 0; record < FSource.RecordCount(); ++record) {
      FSource.SetCurrentRecordIndex(record);
      ATarget.SetCurrentRecordIndex(AFirst + record);
      EXPECT_EQ(ATarget.ID()->Value(), FSource.ID()->Value());
      for (const std::string& name : cFieldNames) {
        TNuvraField* field = ATarget.FindField(name);
        if (field == nullptr) continue;
        // foNoStore fields are never written, so after loading they must be null whatever the
        // source held; row 0's Scratch of 5 loads as null.
        const TVariant expected = field->HasOption(foNoStore) ? TVariant() : FSource.FindField(name)->GetAsVariant();
        EXPECT_EQ(field->GetAsVariant(), expected) << name << " of record " << record;
      }
    }
  }

  TApplicationSession FSession;
  TNuvraTable FSource{"Tests"};
};

struct TRoundTripCase {
  TFormat Format;
  const char* KeyText;
  // An empty key text is printed as plain, any other as encrypted.
  friend void PrintTo(const TRoundTripCase& ACase, std::ostream* AOut) {
    *AOut << FormatName(ACase.Format) << (*ACase.KeyText == '\0' ? " plain" : " encrypted");
  }
};

class OlderFormatsRoundTrip : public OlderFormats, public ::testing::WithParamInterface<TRoundTripCase> {};

TEST_P(OlderFormatsRoundTrip, LoadsIntoATableEqualToTheWrittenOne) {
  const TRoundTripCase& test = GetParam();
  TNuvraTable target("Tests");
  DeclareFields(target);
  target.AddRef();
  const TLoadedTableFile loaded =
      Load(target, WriteFile(test.Format, FSource, {.KeyText = test.KeyText, .DataBaseID = "", .AppVersion = "8.35"}));
  ExpectSourceRecords(target);
  // Every format but v3 marks the loaded file as deprecated.
  EXPECT_EQ(loaded.Deprecated, test.Format != TFormat::ByColumnsV3);
  if (test.Format != TFormat::ByColumnsV3) {
    EXPECT_EQ(loaded.AppVersion, (TAppVersion{8, 35}));
  }
  // After loading, the ID index finds R3 at position 3.
  EXPECT_EQ(target.ID()->IndexOfID("R3", 0), 3);
}

TEST_P(OlderFormatsRoundTrip, ASecondFileAppendsItsRecords) {
  const TRoundTripCase& test = GetParam();
  TNuvraTable target("Tests");
  DeclareFields(target);
  target.AddRef();
  const std::string bytes =
      WriteFile(test.Format, FSource, {.KeyText = test.KeyText, .DataBaseID = "", .AppVersion = ""});
  Load(target, bytes);
  // The same bytes are loaded twice. The second copy's five records follow the first five and are
  // the ones compared.
  Load(target, bytes);
  ExpectSourceRecords(target, FSource.RecordCount());
}

TEST_P(OlderFormatsRoundTrip, FieldsMissingOnEitherSideAreSkippedOrStayNull) {
  const TRoundTripCase& test = GetParam();
  TNuvraTable target("Tests");
  // The target lacks "Memo" and adds "Only". The file's Memo column is skipped, and "Only" gets no
  // values.
  DeclareFields(target, false, true);
  target.AddRef();
  Load(target, WriteFile(test.Format, FSource, {.KeyText = test.KeyText, .DataBaseID = "", .AppVersion = ""}));
  ExpectSourceRecords(target);
  for (int record = 0; record < target.RecordCount(); ++record) {
    target.SetCurrentRecordIndex(record);
    EXPECT_TRUE(target.FindField("Only")->IsNull());
  }
}

// V3 appears only plain, because its writer ignores the key text.
const TRoundTripCase cRoundTripCases[] = {
    {TFormat::ByRows, ""},        {TFormat::ByRows, "Ключ"},  {TFormat::ByColumns, ""},
    {TFormat::ByColumns, "Ключ"}, {TFormat::ByColumnsV2, ""}, {TFormat::ByColumnsV2, "Ключ"},
    {TFormat::ByColumnsV3, ""},
};

INSTANTIATE_TEST_SUITE_P(AllFormats, OlderFormatsRoundTrip, ::testing::ValuesIn(cRoundTripCases),
                         [](const auto& AInfo) {
                           return std::string(FormatName(AInfo.param.Format)) +
                                  (*AInfo.param.KeyText == '\0' ? "Plain" : "Encrypted");
                         });

class OlderFormatsEach : public OlderFormats, public ::testing::WithParamInterface<TFormat> {};

TEST_P(OlderFormatsEach, AnEmptyTableLoadsNoRecords) {
  TNuvraTable empty("Tests");
  DeclareFields(empty);
  empty.AddRef();
  TNuvraTable target("Tests");
  DeclareFields(target);
  target.AddRef();
  // A table with no records writes a file that loads no records.
  Load(target, WriteFile(GetParam(), empty, {}));
  EXPECT_EQ(target.RecordCount(), 0);
}

TEST_P(OlderFormatsEach, ASingleRecordTableTakesTheValuesAndIdentifierOfTheFile) {
  // One source record, with the values of row 0.
  while (FSource.RecordCount() > 1) FSource.ColumnStore().DeleteRecord(FSource.RecordCount() - 1);
  TRecordingDataBase dataBase;
  TNuvraTable target(&dataBase, "G", "Tests", {TNuvraTableOption::ntoSingleRecordTable});
  DeclareFields(target);
  target.AddRef();
  // Referencing a single-record table already gives it its one record.
  ASSERT_EQ(target.RecordCount(), 1);
  // Loading overwrites that record's values and identifier instead of appending a second record.
  Load(target, WriteFile(GetParam(), FSource, {}));
  ExpectSourceRecords(target);
  // Loading saves nothing to the database.
  EXPECT_TRUE(dataBase.Saved.empty());
}

TEST_P(OlderFormatsEach, OnlyTheOlderFormatsAreLoggedAsDeprecatedWithTheirClassNames) {
  TLogCapture log;
  TNuvraTable target("Tests");
  DeclareFields(target);
  target.AddRef();
  Load(target, WriteFile(GetParam(), FSource, {}));
  // Indexed by the format enumerator. V3 maps to null, meaning no deprecation entry may appear.
  const char* const classNames[] = {"TNuvraByRowsTableSaveFormat", "TNuvraByColumnsTableSaveFormat",
                                    "TNuvraByColumnsV2TableSaveFormat", nullptr};
  const char* className = classNames[static_cast<int>(GetParam())];
  if (className == nullptr) {
    EXPECT_EQ(log.Text().find("DeprecatedTableSaveFormat"), std::string::npos) << log.Text();
  } else {
    EXPECT_NE(log.Text().find("DeprecatedTableSaveFormat " + std::string(className)), std::string::npos) << log.Text();
  }
}

// A date field that keeps the day 0 as a value with its value flag set, as a file written elsewhere may hold
// it; the date field itself clears on 0, so only this one can write such a file.
class TZeroDayKeepingField final : public TNuvraCustomDateTimeField {
 public:
  using TNuvraCustomDateTimeField::TNuvraCustomDateTimeField;
  // Reports the same field type as the target's date field.
  std::string FieldType() const override { return "Date"; }

 protected:
  // Unlike the date field, setting 0 keeps it as a value with the value flag set.
  TDateTime FromVariant(const TVariant& AValue) const override { return DateOf(AValue.AsDateTime()); }
  TDateTime PartOf(TDateTime AValue) const override { return DateOf(AValue); }
  std::string KnotForm(TDateTime AValue) const override { return FormatDateTime("yyyy.mm.dd", AValue); }
  TDateTime ParseKnotForm(std::string_view) const override { return 0; }
  // Column blocks and row values use the date codecs, so the file looks like one a date field
  // wrote.
  void WriteColumnBlock(TCodecWriter& AStream, const std::vector<TDateTime>& AValues,
                        const TBooleanArray& ANulls) const override {
    WriteDateBlock(AStream, AValues, ANulls);
  }
  TNullableColumn<TDateArray> ReadColumnBlock(TCodecReader& AStream, std::size_t AMaxCount) const override {
    return ReadDateBlock(AStream, AMaxCount);
  }
  TDateTime ReadRowValue(TCodecReader& AStream, std::uint8_t ACode) const override {
    return ReadRowDate(AStream, ACode);
  }
};

// Setting a date to 0 clears it, and so does every format: a stored day 0 with its value flag is empty.
TEST_P(OlderFormatsEach, ADateZeroWithItsValueFlagLoadsEmpty) {
  TNuvraTable source("Tests");
  auto* day = new TZeroDayKeepingField(&source, "Date", "", {});
  source.AddRef();
  // Records R1, R2 and R3 get day 0, 2024-03-05 and day 0.
  const TDateTime days[] = {0, EncodeDate(2024, 3, 5), 0};
  for (TDateTime value : days) {
    source.SetCurrentRecordIndex(source.AddRecords(1));
    source.ID()->SetValue("R" + std::to_string(source.RecordCount()));
    day->SetValue(value);
  }
  source.SetCurrentRecordIndex(2);
  // The third record is then cleared, so it holds no value at all. The first keeps a stored 0 with
  // its flag set, as the assert checks.
  day->Clear();
  source.SetCurrentRecordIndex(0);
  ASSERT_FALSE(day->IsNull());

  TNuvraTable target("Tests");
  auto* date = AddDateField(&target, "Date", "");
  target.AddRef();
  Load(target, WriteFile(GetParam(), source, {}));
  ASSERT_EQ(target.RecordCount(), 3);
  // Both the stored zero (record 0) and the cleared value (record 2) load as null.
  const bool expectedNull[] = {true, false, true};
  for (int record = 0; record < 3; ++record) {
    target.SetCurrentRecordIndex(record);
    EXPECT_EQ(date->IsNull(), expectedNull[record]) << "record " << record;
    EXPECT_EQ(date->GetAsVariant().IsNull(), expectedNull[record]) << "record " << record;
  }
  // A search for null also finds record 0 first, so the loaded zero is null for searching too.
  EXPECT_EQ(date->IndexOf(TVariant::Null(), 0), 0);
  target.SetCurrentRecordIndex(1);
  EXPECT_EQ(date->Value(), EncodeDate(2024, 3, 5));
}

INSTANTIATE_TEST_SUITE_P(AllFormats, OlderFormatsEach,
                         ::testing::Values(TFormat::ByRows, TFormat::ByColumns, TFormat::ByColumnsV2,
                                           TFormat::ByColumnsV3),
                         [](const auto& AInfo) { return std::string(FormatName(AInfo.param)); });

// The files the older writers make name any database identifier and key text.
class OlderFormatsOnly : public OlderFormats, public ::testing::WithParamInterface<TFormat> {};

TEST_P(OlderFormatsOnly, AFileOfAnotherDataBaseIsRefused) {
  TRecordingDataBase dataBase;
  TNuvraTable target(&dataBase, "T", "Tests", {});
  DeclareFields(target);
  target.AddRef();
  try {
    // The file names the database "Other", and the load must fail with the localized text for a
    // file of another database.
    Load(target, WriteFile(GetParam(), FSource, {.KeyText = "", .DataBaseID = "Other", .AppVersion = ""}));
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.what(), GetLocalizedText(cFileOfAnotherDataBaseText));
  }
}

TEST_P(OlderFormatsOnly, ContentIdentifiersAreLowercaseHexAndFollowTheContentNotTheKey) {
  // Computes the identifier twice: from the stream after the version, through the format made for
  // that version, and from the whole file bytes through the format registered for it. Both must
  // agree.
  const auto contentID = [&](const TOldFileOptions& AOptions) {
    const std::string bytes = WriteFile(GetParam(), FSource, AOptions);
    TCodecReader reader(bytes);
    const std::unique_ptr<TNuvraTableSaveFormat> format = CreateTableSaveFormat(ReadFormatVersion(reader), FSource);
    const std::string id = format->GetContentIDFromStream(reader);
    EXPECT_EQ(id, GetContentIDFromFileBytes(bytes, *TableSaveFormats().FindByVersion(format->GetVersion())));
    return id;
  };
  const std::string plain = contentID({});
  // The identifier is 64 characters for "By columns v2" and 128 for the other two older formats.
  EXPECT_EQ(plain.size(), GetParam() == TFormat::ByColumnsV2 ? 64u : 128u);
  EXPECT_EQ(plain.find_first_not_of("0123456789abcdef"), std::string::npos) << plain;
  // A different key text, database identifier and application version leave the identifier
  // unchanged.
  EXPECT_EQ(contentID({.KeyText = "Ключ", .DataBaseID = "DB", .AppVersion = "9.1"}), plain);
  FSource.SetCurrentRecordIndex(0);
  // Changing record 0's Int from 7 to 8 must change the identifier.
  FSource.FindField("Int")->SetAsVariant(TVariant(8));
  EXPECT_NE(contentID({}), plain);
}

INSTANTIATE_TEST_SUITE_P(Older, OlderFormatsOnly,
                         ::testing::Values(TFormat::ByRows, TFormat::ByColumns, TFormat::ByColumnsV2),
                         [](const auto& AInfo) { return std::string(FormatName(AInfo.param)); });

// --- damaged files ----------------------------------------------------------------------------------------

struct TDamageCase {
  const char* Name;
  // Builds the file bytes when the test runs, not when the table is set up.
  std::function<std::string()> File;
  const char* Error;
  friend void PrintTo(const TDamageCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

// Only the field names and record count are set; database identifier and table name keep their
// defaults.
THeader HeaderOfNames(std::string_view AFields, std::int64_t ARecordCount) {
  THeader header;
  header.Fields = AFields;
  header.RecordCount = ARecordCount;
  return header;
}

std::string IDBlock(const TTextArray& AIDs) {
  TCodecWriter writer;
  WriteStringBlock(writer, AIDs);
  return writer.Bytes();
}

std::string IntBlock(const TIntegerArray& AValues) {
  TCodecWriter writer;
  // An integer column with no nulls.
  WriteIntegerBlock(writer, AValues, {});
  return writer.Bytes();
}

// ATrailer is appended inside the data block after the columns. The file is then written with an
// empty key text.
std::string ByColumns(std::string_view AFields, std::int64_t ACount, const std::vector<std::string>& AColumns,
                      std::string_view ATrailer = {}) {
  return ByColumnsFileOfBlocks(ByColumnsDataBlock(HeaderOfNames(AFields, ACount), AColumns) + std::string(ATrailer),
                               "");
}

// The body starts with 16 zero bytes, then the header in a compressed block, then ABlocks. The
// whole body is encrypted with AKeyText, and the version and key text are written in front of it.
std::string V2(std::string_view AFields, std::int64_t ACount, const std::string& ABlocks,
               std::string_view AKeyText = "") {
  TCodecWriter body;
  body.WriteBytes(std::string(16, '\0').data(), 16);
  TCodecWriter header;
  HeaderOfNames(AFields, ACount).WriteTo(header);
  WriteCompressedBlock(body, header.Bytes(), TCompressedLengthForm::clfIntVar);
  TCodecWriter file;
  WriteFormatVersion(file, cByColumnsV2FormatVersion);
  WriteUTF8String(file, AKeyText);
  return file.Bytes() + EncryptBehindIV(body.Bytes() + ABlocks, AKeyText);
}

std::string V2Block(const std::string& AColumn) {
  // Each v2 field block is prefixed by its byte length as a 64-bit integer.
  const std::string block = ByColumnsV2FieldBlock(AColumn, {});
  return I64(static_cast<std::int64_t>(block.size())) + block;
}

// Each case names the file it builds and the exact error text expected. Most damage gives the
// structure error; a missing v2 block gives a read error, and a count of 2^31 gives too many
// records.
const std::vector<TDamageCase> cDamageCases = {
    {"ByColumnsFirstFieldNotID",
     [] {
       // The first column is not the ID.
       return ByColumns("Int,ID", 1, {IntBlock({1}), IDBlock({"a"})});
     },
     "Invalid file structure"},
    {"ByColumnsNoFields", [] { return ByColumns("", 0, {}); }, "Invalid file structure"},
    {"ByColumnsTooFewIDs",
     [] {
       // The header says two records, but the ID column holds one.
       return ByColumns("ID,Int", 2, {IDBlock({"a"}), IntBlock({1, 2})});
     },
     "Invalid file structure"},
    {"ByColumnsTooFewValues",
     [] {
       // Two IDs, but only one Int value.
       return ByColumns("ID,Int", 2, {IDBlock({"a", "b"}), IntBlock({1})});
     },
     "Invalid file structure"},
    {"ByColumnsEmptyBlock",
     [] {
       // The Int column block is empty.
       return ByColumns("ID,Int", 1, {IDBlock({"a"}), ""});
     },
     "Invalid file structure"},
    {"ByColumnsBlockBeyondTheData",
     [] { return ByColumnsFileOfBlocks(ByColumnsDataBlock(HeaderOfNames("ID", 1), {}) + I64(99), ""); },
     "Invalid file structure"},
    {"ByColumnsDataLeftOver",
     [] {
       // "x" is left over after the columns inside the data block.
       return ByColumns("ID,Int", 1, {IDBlock({"a"}), IntBlock({1})}, "x");
     },
     "Invalid file structure"},
    {"ByColumnsBytesAfterTheBlocks", [] { return ByColumns("ID", 1, {IDBlock({"a"})}) + "x"; },
     "Invalid file structure"},
    {"ByColumnsTooManyRecords", [] { return ByColumns("ID", std::int64_t(1) << 31, {IDBlock({})}); },
     "Too many records"},
    {"ByColumnsNegativeRecordCount", [] { return ByColumns("ID", -1, {IDBlock({})}); }, "Invalid file structure"},
    {"V2NegativeBlockLength", [] { return V2("ID", 1, I64(-1)); }, "Invalid file structure"},
    {"V2BlockBeyondTheData", [] { return V2("ID", 1, I64(100) + "abc"); }, "Invalid file structure"},
    {"V2BlocksMissing", [] { return V2("ID,Int", 1, V2Block(IDBlock({"a"}))); }, "Stream read error"},
    {"V2EncryptedDataLeftOver", [] { return V2("ID", 1, V2Block(IDBlock({"a"})) + "x", "Ключ"); },
     "Invalid file structure"},
    {"V2MoreRecordsThanTheDataCanHold", [] { return V2("ID", 1033, ""); }, "Invalid file structure"},
    {"V2TooManyRecords", [] { return V2("ID", std::int64_t(1) << 31, ""); }, "Too many records"},
};

class OlderFormatsDamage : public OlderFormats, public ::testing::WithParamInterface<TDamageCase> {};

// After the failure the target must not be left inserting.
TEST_P(OlderFormatsDamage, FailsWithItsError) {
  TNuvraTable target("Tests");
  DeclareFields(target);
  target.AddRef();
  try {
    Load(target, GetParam().File());
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), GetParam().Error);
  }
  EXPECT_FALSE(target.IsInserting());
}

INSTANTIATE_TEST_SUITE_P(Files, OlderFormatsDamage, ::testing::ValuesIn(cDamageCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// A single-record table decodes each "By columns v2" block at once: an empty block leaves the record's value,
// any other goes to the field as it is, so one whose column part is empty fails.
struct TSingleRecordV2Case {
  const char* Name;
  std::function<std::string()> IntBlock;
  const char* Error;  // null: loads
  TVariant Int;       // the record's "Int" afterwards, which held 5 before
  friend void PrintTo(const TSingleRecordV2Case& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

// A full block gives 9. A zero-length block keeps the 5. A block whose column part is empty fails
// with a read error and also keeps the 5.
const std::vector<TSingleRecordV2Case> cSingleRecordV2Cases = {
    {"Values", [] { return V2Block(IntBlock({9})); }, nullptr, TVariant(9)},
    {"EmptyBlock", [] { return I64(0); }, nullptr, TVariant(5)},
    {"EmptyColumnPart", [] { return V2Block(""); }, "Stream read error", TVariant(5)},
};

class OlderFormatsSingleRecordV2 : public OlderFormats, public ::testing::WithParamInterface<TSingleRecordV2Case> {};

TEST_P(OlderFormatsSingleRecordV2, DecodesEachBlockAtOnce) {
  TRecordingDataBase dataBase;
  TNuvraTable target(&dataBase, "G", "Tests", {TNuvraTableOption::ntoSingleRecordTable});
  DeclareFields(target);
  target.AddRef();
  target.BeginLoading();
  // 5 is set inside the loading bracket before the file is read.
  target.FindField("Int")->SetAsVariant(TVariant(5));
  try {
    Load(target, V2("ID,Int", 1, V2Block(IDBlock({"a"})) + GetParam().IntBlock()));
    EXPECT_EQ(GetParam().Error, nullptr);
    EXPECT_EQ(target.ID()->Value(), "a");
  } catch (const Exception& E) {
    ASSERT_NE(GetParam().Error, nullptr) << E.what();
    EXPECT_STREQ(E.what(), GetParam().Error);
  }
  // Loading ends whether or not the block failed.
  target.EndLoading();
  EXPECT_EQ(target.RecordCount(), 1);
  EXPECT_EQ(target.FindField("Int")->GetAsVariant(), GetParam().Int);
}

INSTANTIATE_TEST_SUITE_P(Blocks, OlderFormatsSingleRecordV2, ::testing::ValuesIn(cSingleRecordV2Cases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(OlderFormats, RecordsOfEarlierFilesCountTowardsTheRecordLimit) {
  TNuvraTable target("Tests");
  DeclareFields(target);
  target.AddRef();
  // One record already exists, so INT_MAX more from the file would overflow the int limit.
  target.AddRecords(1);
  try {
    Load(target, V2("ID", std::numeric_limits<int>::max(), ""));
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Too many records");
  }
  // The refused file adds nothing, and the existing record stays.
  EXPECT_EQ(target.RecordCount(), 1);
}

TEST_F(OlderFormats, AV2FieldBlockOfTheWrongSizeFailsWhenTheFieldIsFirstUsed) {
  TNuvraTable target("Tests");
  DeclareFields(target);
  target.AddRef();
  // The Int block holds one value for two records. The load still succeeds because Int is kept
  // undecoded.
  Load(target, V2("ID,Int", 2, V2Block(IDBlock({"a", "b"})) + V2Block(IntBlock({1}))));
  ASSERT_EQ(target.RecordCount(), 2);
  target.SetCurrentRecordIndex(1);
  // The ID column is read and correct for record 1.
  EXPECT_EQ(target.ID()->Value(), "b");
  // The size mismatch is found only when Int is first decoded.
  EXPECT_THROW(target.FindField("Int")->GetAsVariant(), Exception);
}

TEST_F(OlderFormats, AV2FieldKeptUndecodedKeepsItsValuesWhenAnEarlierRecordIsDeleted) {
  TNuvraTable target("Tests");
  DeclareFields(target);
  target.AddRef();
  // The file is encrypted with a key text, and Text stays undecoded after the load, as the assert
  // checks.
  Load(target, WriteByColumnsV2File(FSource, {.KeyText = "Ключ", .DataBaseID = "", .AppVersion = ""}));
  ASSERT_TRUE(target.FindField("Text")->HasDeferredData());
  target.SetCurrentRecordIndex(0);
  // Deleting R0 while Text is undecoded must shift its deferred values with the records. Record 0
  // is then R1, with its own text.
  target.Delete();
  target.SetCurrentRecordIndex(0);
  EXPECT_EQ(target.FindField("Text")->GetAsVariant(), TVariant("Борис"));
  EXPECT_EQ(target.ID()->Value(), "R1");
}

}  // namespace
}  // namespace nuvra
