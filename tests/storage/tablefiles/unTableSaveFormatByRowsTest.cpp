// "By rows" files: every value code of every field kind, values of unknown and unstored fields skipped by
// their codes, code 2 copying the previous record, wide field positions, the placeholder identifier, and
// damaged files that fail with their error and keep the records read before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NuvraTableFixture.h"
#include "OldFormatWriters.h"
#include "cuException.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unTableSaveFormatByRows.h"

namespace nuvra {
namespace {

using namespace test;

// Fields in file order; "Gone" is not in the table and "Unstored" is not stored, so both are skipped.
const std::vector<std::string> cFileFields = {"ID",    "Int",   "Percent", "Color",    "Enum", "Float",
                                              "Money", "Bool",  "Date",    "Time",     "Text", "Memo",
                                              "Refs",  "Image", "Gone",    "Unstored", "Tail"};

std::uint16_t PositionOf(std::string_view AName) {
  for (std::size_t index = 0; index < cFileFields.size(); ++index)
    if (cFileFields[index] == AName) return static_cast<std::uint16_t>(index);
  throw Exception("no field " + std::string(AName));
}

class ByRows : public TNuvraTableFixture {
 protected:
  ByRows() {
    AddIntegerField(&FTable, "Int", "");
    AddPercentField(&FTable, "Percent", "");
    AddColorField(&FTable, "Color", "");
    AddEnumField(&FTable, "Enum", "");
    AddFloatField(&FTable, "Float", "");
    AddCurrencyField(&FTable, "Money", "");
    AddBooleanField(&FTable, "Bool", "");
    AddDateField(&FTable, "Date", "");
    AddTimeField(&FTable, "Time", "", {TNuvraFieldOption::foTimeFieldUseSeconds});
    AddStringField(&FTable, "Text", "");
    AddMemoField(&FTable, "Memo", "");
    AddRefsField(&FTable, "Refs", "");
    AddImageField(&FTable, "Image", "");
    AddIntegerField(&FTable, "Unstored", "", {TNuvraFieldOption::foNoStore});
    AddIntegerField(&FTable, "Tail", "");
    FFile.AddText("zero");  // text position 0
  }

  void Load(const TOldFileOptions& AOptions = {}) { LoadBytes(FFile.File(AOptions)); }
  void LoadBytes(const std::string& ABytes) {
    TCodecReader reader(ABytes);
    ASSERT_EQ(ReadFormatVersion(reader), cByRowsFormatVersion);
    TNuvraByRowsTableSaveFormat format(FTable);
    FTable.BeginLoading();
    try {
      format.LoadFromStream(reader, FMajor, FMinor);
    } catch (...) {
      FTable.EndLoading();
      throw;
    }
    FTable.EndLoading();
  }
  TVariant ValueAt(int ARecord, std::string_view AField) {
    FTable.SetCurrentRecordIndex(ARecord);
    return FTable.FindField(AField)->GetAsVariant();
  }
  // The value that follows every value under test, so that a payload read too long or too short shows.
  static TRowValue Tail() { return {PositionOf("Tail"), cRowCode8, U8(9)}; }

  TByRowsFile FFile{cFileFields};
  int FMajor = -1;
  int FMinor = -1;
};

struct TCodeCase {
  const char* Name;
  const char* Field;
  std::uint8_t Code;
  std::string Payload;
  TVariant Expected;
  friend void PrintTo(const TCodeCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

TVariant Date(int AYear, int AMonth, int ADay) { return TVariant::FromDateTime(EncodeDate(AYear, AMonth, ADay)); }
TVariant Time(int AHour, int AMinute, int ASecond, int AMs) {
  return TVariant::FromDateTime(EncodeTime(AHour, AMinute, ASecond, AMs));
}
std::string DayNumber(int AYear, int AMonth, int ADay) {
  return I32(static_cast<std::int32_t>(EncodeDate(AYear, AMonth, ADay)) + cRowDayNumberOffset);
}
TVariant Money(std::int64_t ARaw) { return TVariant(TCurrency::FromRaw(ARaw)); }

// Text positions: 0 "zero" (added by the fixture); the text cases add their own text at position 1.
const std::vector<TCodeCase> cCodeCases = {
    {"IntCode1", "Int", 1, "", TVariant(0)},
    {"IntCode8", "Int", 8, U8(254), TVariant(254)},
    {"IntCode16", "Int", 16, U16(65534), TVariant(65534)},
    {"IntCode32", "Int", 32, I32(-5), TVariant(-5)},
    {"IntCode64IsSigned32", "Int", 64, I32(-7), TVariant(-7)},
    {"IntOtherCodeIsSigned32", "Int", 3, I32(2147483647), TVariant(2147483647)},
    {"PercentCode8", "Percent", 8, U8(15), TVariant(15)},
    {"ColorCode32", "Color", 32, I32(0x00FF00), TVariant(0x00FF00)},
    {"EnumCode16", "Enum", 16, U16(3), TVariant(3)},
    {"FloatCode1", "Float", 1, "", TVariant(0.0)},
    {"FloatCode8", "Float", 8, U8(200), TVariant(200.0)},
    {"FloatCode16", "Float", 16, U16(40000), TVariant(40000.0)},
    {"FloatCode32IsUnsigned", "Float", 32, I32(-1), TVariant(4294967295.0)},
    {"FloatCode64", "Float", 64, F64(-2.5), TVariant(-2.5)},
    {"FloatOtherCodeIsDouble", "Float", 7, F64(1e-300), TVariant(1e-300)},
    {"MoneyCode1", "Money", 1, "", Money(0)},
    {"MoneyCode8Units", "Money", 8, U8(7), Money(70000)},
    {"MoneyCode16Units", "Money", 16, U16(60000), Money(600000000)},
    {"MoneyCode32UnsignedUnits", "Money", 32, I32(-1), Money(4294967295LL * 10000)},
    {"MoneyCode64Amount", "Money", 64, I64(-12345), Money(-12345)},
    {"MoneyOtherCodeAmount", "Money", 9, I64(10001), Money(10001)},
    {"BoolCode1", "Bool", 1, "", TVariant(true)},
    {"BoolCode8", "Bool", 8, "", TVariant(true)},
    {"BoolCode16", "Bool", 16, "", TVariant(true)},
    {"BoolCode32", "Bool", 32, "", TVariant(true)},
    {"BoolOtherCode", "Bool", 64, "", TVariant(true)},
    {"DateCode1", "Date", 1, DayNumber(2024, 3, 5), Date(2024, 3, 5)},
    {"DateCode8", "Date", 8, DayNumber(1999, 12, 31), Date(1999, 12, 31)},
    {"DateCode16", "Date", 16, U16(10), Date(2015, 1, 11)},
    {"DateCode32", "Date", 32, DayNumber(1, 1, 1), Date(1, 1, 1)},
    {"DateOtherCode", "Date", 64, DayNumber(2100, 2, 28), Date(2100, 2, 28)},
    {"TimeCode1", "Time", 1, I32(3723004), Time(1, 2, 3, 4)},
    {"TimeCode8", "Time", 8, I32(1000), Time(0, 0, 1, 0)},
    {"TimeCode16Minutes", "Time", 16, U16(90), Time(1, 30, 0, 0)},
    {"TimeCode32", "Time", 32, I32(86399000), Time(23, 59, 59, 0)},
    {"TimeOtherCode", "Time", 64, I32(60000), Time(0, 1, 0, 0)},
    {"TextCode1", "Text", 1, I32(1), TVariant("Борис")},
    {"TextCode8", "Text", 8, I32(1), TVariant("Борис")},
    {"TextCode16", "Text", 16, U16(1), TVariant("Борис")},
    {"TextCode32", "Text", 32, I32(1), TVariant("Борис")},
    {"TextOtherCode", "Text", 64, I32(1), TVariant("Борис")},
    {"MemoCode16", "Memo", 16, U16(1), TVariant("Борис")},
    {"RefsCode32", "Refs", 32, I32(1), TVariant("Борис")},
    {"ImageCode16IsHex", "Image", 16, U16(2),
     TVariant(std::string("\x00\xFF"
                          "A",
                          3))},
    {"ImageNotHexIsEmpty", "Image", 16, U16(1), TVariant()},
};

class ByRowsCodes : public ByRows, public ::testing::WithParamInterface<TCodeCase> {};

TEST_P(ByRowsCodes, ReadsThePayloadOfTheCodeForTheKind) {
  const TCodeCase& test = GetParam();
  FFile.AddText("Борис");
  FFile.AddText("00FF41");
  FFile.AddRecord({{PositionOf(test.Field), test.Code, test.Payload}, Tail()});
  Load();
  ASSERT_EQ(FTable.RecordCount(), 1);
  EXPECT_EQ(ValueAt(0, test.Field), test.Expected);
  EXPECT_EQ(ValueAt(0, "Tail"), TVariant(9));
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ByRowsCodes, ::testing::ValuesIn(cCodeCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

struct TSkipCase {
  const char* Name;
  std::uint8_t Code;
  std::string Payload;
  friend void PrintTo(const TSkipCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

const std::vector<TSkipCase> cSkipCases = {
    {"Code8OneByte", 8, U8(0xEE)},
    {"Code16TwoBytes", 16, U16(0xEEEE)},
    {"Code32FourBytes", 32, I32(-1)},
    {"Code64EightBytes", 64, I64(-1)},
    {"Code108ByteLength", 108, U8(3) + "abc"},
    {"Code116WordLength", 116, U16(300) + std::string(300, 'x')},
    {"Code132LongLength", 132, I32(5) + "12345"},
    {"Code1Nothing", 1, ""},
    {"Code2Nothing", 2, ""},
    {"OtherCodeNothing", 77, ""},
};

class ByRowsSkips : public ByRows, public ::testing::WithParamInterface<TSkipCase> {};

TEST_P(ByRowsSkips, UnknownAndUnstoredFieldsAreSkippedByTheirCodes) {
  const TSkipCase& test = GetParam();
  FFile.AddRecord({{PositionOf("Gone"), test.Code, test.Payload},
                   {PositionOf("Unstored"), test.Code, test.Payload},
                   {static_cast<std::uint16_t>(cFileFields.size() + 5), test.Code, test.Payload},
                   Tail()});
  Load();
  ASSERT_EQ(FTable.RecordCount(), 1);
  EXPECT_EQ(ValueAt(0, "Tail"), TVariant(9));
  EXPECT_EQ(ValueAt(0, "Unstored"), TVariant());
}

INSTANTIATE_TEST_SUITE_P(AllCodes, ByRowsSkips, ::testing::ValuesIn(cSkipCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(ByRows, Code2CopiesThePreviousRecordAndLeavesTheFirstUnchanged) {
  const std::int32_t anna = FFile.AddText("Anna");
  FFile.AddRecord({{PositionOf("Int"), cRowCodeSameAsPrevious, ""}, {PositionOf("Text"), 32, I32(anna)}});
  FFile.AddRecord({{PositionOf("Int"), 8, U8(5)}, {PositionOf("Text"), cRowCodeSameAsPrevious, ""}});
  FFile.AddRecord({{PositionOf("Int"), cRowCodeSameAsPrevious, ""}, {PositionOf("Date"), 16, U16(1)}});
  FFile.AddRecord({{PositionOf("Date"), cRowCodeSameAsPrevious, ""}});
  Load();
  ASSERT_EQ(FTable.RecordCount(), 4);
  EXPECT_EQ(ValueAt(0, "Int"), TVariant());
  EXPECT_EQ(ValueAt(1, "Text"), TVariant("Anna"));
  EXPECT_EQ(ValueAt(2, "Int"), TVariant(5));
  EXPECT_EQ(ValueAt(2, "Text"), TVariant());
  EXPECT_EQ(ValueAt(3, "Date"), Date(2015, 1, 2));
  EXPECT_EQ(ValueAt(3, "Int"), TVariant());
}

TEST_F(ByRows, RecordsKeepThePlaceholderIdentifierUntilTheirIDValue) {
  const std::int32_t id = FFile.AddText("C-1");
  FFile.AddRecord({{PositionOf("ID"), 32, I32(id)}});
  FFile.AddRecord({Tail()});
  Load();
  ASSERT_EQ(FTable.RecordCount(), 2);
  FTable.SetCurrentRecordIndex(0);
  EXPECT_EQ(FTable.ID()->Value(), "C-1");
  EXPECT_EQ(FTable.ID()->IndexOfID("C-1", 0), 0);
  FTable.SetCurrentRecordIndex(1);
  EXPECT_EQ(FTable.ID()->Value(), "???");
}

TEST_F(ByRows, MoreThan255FieldsTakeTwoBytePositions) {
  FFile.SetFieldCount(300);
  FFile.AddRecord({{PositionOf("Int"), 8, U8(42)}, {299, 8, U8(1)}, Tail()});
  Load();
  EXPECT_EQ(ValueAt(0, "Int"), TVariant(42));
  EXPECT_EQ(ValueAt(0, "Tail"), TVariant(9));
}

TEST_F(ByRows, EncryptedFileLoadsAndGivesTheApplicationVersion) {
  FFile.AddRecord({{PositionOf("Int"), 8, U8(1)}});
  Load({.KeyText = "Ключ", .DataBaseID = "", .AppVersion = "8.35"});
  EXPECT_EQ(ValueAt(0, "Int"), TVariant(1));
  EXPECT_EQ(FMajor, 8);
  EXPECT_EQ(FMinor, 35);
}

TEST_F(ByRows, AFailingRecordIsCancelledAndTheRecordsBeforeItStay) {
  FFile.AddRecord({{PositionOf("Int"), 8, U8(1)}});
  FFile.AddRecord({{PositionOf("Int"), 8, U8(2)}, {PositionOf("Text"), 32, I32(99)}});
  EXPECT_THROW(
      {
        try {
          Load();
        } catch (const Exception& E) {
          EXPECT_STREQ(E.what(), "Invalid file structure");
          throw;
        }
      },
      Exception);
  EXPECT_EQ(FTable.RecordCount(), 1);
  EXPECT_FALSE(FTable.IsInserting());
  EXPECT_EQ(ValueAt(0, "Int"), TVariant(1));
}

struct TDamageCase {
  const char* Name;
  std::string Data;
  std::string Texts;
  const char* Error;
  friend void PrintTo(const TDamageCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

std::string HeaderText() {
  THeader header;
  header.Fields = "ID,Int";
  return Text32(HeaderKnotText(header));
}

const std::vector<TDamageCase> cDamageCases = {
    {"TooManyRecords", HeaderText() + I64(std::int64_t(1) << 31) + U16(2), "", "Too many records"},
    {"NegativeRecordCount", HeaderText() + I64(-1) + U16(2), "", "Invalid file structure"},
    {"NegativeTextCount", HeaderText() + I64(0) + U16(2), I32(-1), "Invalid file structure"},
    {"TextCountBeyondTheBlock", HeaderText() + I64(0) + U16(2), I32(1000), "Stream read error"},
    {"RecordsMissing", HeaderText() + I64(2) + U16(2) + U16(0), "", "Stream read error"},
    {"PayloadCut", HeaderText() + I64(1) + U16(2) + U16(1) + U8(1) + U8(32) + U16(0), "", "Stream read error"},
    {"HeaderNotAKnot", Text32("<<<") + I64(0) + U16(0), "", "Invalid file structure"},
};

class ByRowsDamage : public ByRows, public ::testing::WithParamInterface<TDamageCase> {};

TEST_P(ByRowsDamage, FailsWithItsError) {
  const TDamageCase& test = GetParam();
  try {
    LoadBytes(TByRowsFile::FileOfBlocks(test.Data, test.Texts));
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), test.Error);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ByRowsDamage, ::testing::ValuesIn(cDamageCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(ByRows, AFileOfAnotherDataBaseIsRefused) {
  TRecordingDataBase dataBase;
  TNuvraTable table(&dataBase, "T", "Tests", {});
  table.AddRef();
  FFile.AddRecord({Tail()});
  const std::string bytes = FFile.File({.KeyText = "", .DataBaseID = "Other", .AppVersion = ""});
  TCodecReader reader(bytes);
  ReadFormatVersion(reader);
  TNuvraByRowsTableSaveFormat format(table);
  int major = 0;
  int minor = 0;
  table.BeginLoading();
  EXPECT_THROW(format.LoadFromStream(reader, major, minor), Exception);
  table.EndLoading();
  EXPECT_EQ(table.RecordCount(), 0);
}

}  // namespace
}  // namespace nuvra
