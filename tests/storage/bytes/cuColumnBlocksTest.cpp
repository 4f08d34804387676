// Column blocks: the exact bytes of every kind, their flags, the errors of damaged blocks, and a randomized
// round trip over all kinds.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cuColumnBlocks.h"

namespace nuvra {
namespace {

using TBytes = std::vector<std::uint8_t>;

// Copies the writer's bytes into a vector so that they can be compared with the expected bytes by
// EXPECT_EQ.
TBytes BytesOf(const TCodecWriter& AWriter) { return TBytes(AWriter.Bytes().begin(), AWriter.Bytes().end()); }

// Makes a char view over ABytes without copying, so the vector must outlive any TCodecReader built
// on the view; every reader below reads a local that is still in scope.
std::string_view ViewOf(const TBytes& ABytes) {
  return std::string_view(reinterpret_cast<const char*>(ABytes.data()), ABytes.size());
}

// The 8-byte header for the given flag bits.
TBytes Header(std::uint8_t AFlags) { return {0x00, 0x01, 0x00, 0x00, AFlags, 0x00, 0x00, 0x00}; }

// AFirst is taken by value so that nested Concat calls can chain on temporaries without changing
// the caller's vectors.
TBytes Concat(TBytes AFirst, const TBytes& ASecond) {
  AFirst.insert(AFirst.end(), ASecond.begin(), ASecond.end());
  return AFirst;
}

// Copies the host's in-memory representation of AValue, the eight bytes that a raw float appears
// as in the expected blocks.
TBytes DoubleBytes(double AValue) {
  TBytes bytes(8);
  std::memcpy(bytes.data(), &AValue, 8);
  return bytes;
}

// Runs AWrite on a fresh writer and returns what it wrote; the tests pass generic lambdas taking
// auto&, so one helper serves every Write function.
template <typename TWrite>
TBytes Written(TWrite AWrite) {
  TCodecWriter writer;
  AWrite(writer);
  return BytesOf(writer);
}

// Large enough (1,048,576) that no test here reaches it, so it stands for "no limit" wherever a
// test does not exercise the reader's maximum count.
constexpr std::size_t AnyCount = 1u << 20;

// --- Bytes of the documented examples ---------------------------------------------------------------------

TEST(ColumnBlockBytesTest, EmptyColumnsAreHeaderAndCount) {
  // Most kinds write an empty column as the header with flags 0 followed by a single count byte;
  // dates add one more byte and the dictionary sets flag 8 even when empty.
  const TBytes empty = Concat(Header(0), {0x00});
  EXPECT_EQ(Written([](auto& W) { WriteBooleanBlock(W, {}); }), empty);
  EXPECT_EQ(Written([](auto& W) { WriteIntegerBlock(W, {}, {}); }), empty);
  EXPECT_EQ(Written([](auto& W) { WriteFloatBlock(W, {}, {}); }), empty);
  EXPECT_EQ(Written([](auto& W) { WriteCurrencyBlock(W, {}, {}); }), empty);
  EXPECT_EQ(Written([](auto& W) { WriteTimeBlock(W, {}, {}, false); }), empty);
  EXPECT_EQ(Written([](auto& W) { WriteStringBlock(W, {}); }), empty);
  EXPECT_EQ(Written([](auto& W) { WriteDateBlock(W, {}, {}); }), Concat(Header(0), {0x00, 0x00}));
  TTextArray table;
  TTextIndex index;
  EXPECT_EQ(Written([&](auto& W) { WriteDictionaryStringBlock(W, {}, table, index); }), Concat(Header(8), {0x00}));

  // Reading the empty form back yields empty value and null arrays, not arrays of some default
  // length.
  const TBytes emptyBlock = Concat(Header(0), {0x00});
  TCodecReader reader(ViewOf(emptyBlock));
  const auto integers = ReadIntegerBlock(reader, AnyCount);
  EXPECT_TRUE(integers.Values.empty());
  EXPECT_TRUE(integers.Nulls.empty());
  const TBytes emptyDates = Concat(Header(0), {0x00, 0x00});
  TCodecReader dateReader(ViewOf(emptyDates));
  EXPECT_TRUE(ReadDateBlock(dateReader, AnyCount).Values.empty());
  // AtEnd confirms that the reader also consumed the second byte that only date blocks write.
  EXPECT_TRUE(dateReader.AtEnd());
}

// The three values share one null map; the null slot's value 0 is still written in place, as the
// four bytes after the header show.
TEST(ColumnBlockBytesTest, IntegersWithANull) {
  const TBytes expected = Concat(Header(1), {0x03, 0x02, 0x0A, 0x01});
  EXPECT_EQ(Written([](auto& W) { WriteIntegerBlock(W, {5, 0, -1}, {0, 1, 0}); }), expected);
  TCodecReader reader(ViewOf(expected));
  const auto column = ReadIntegerBlock(reader, AnyCount);
  EXPECT_EQ(column.Values, (TIntegerArray{5, 0, -1}));
  EXPECT_EQ(column.Nulls, (TBooleanArray{0, 1, 0}));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(ColumnBlockBytesTest, FloatsWithAnIntegralMask) {
  // In the masked form a non-whole value such as 2.5 stays as its raw eight bytes between the
  // varint-coded whole values.
  const TBytes expected = Concat(Concat(Header(32), {0x03, 0x03, 0x05, 0x02}), Concat(DoubleBytes(2.5), {0x06}));
  EXPECT_EQ(Written([](auto& W) { WriteFloatBlock(W, {1.0, 2.5, 3.0}, {}); }), expected);
  TCodecReader reader(ViewOf(expected));
  EXPECT_EQ(ReadFloatBlock(reader, AnyCount).Values, (TFloatArray{1.0, 2.5, 3.0}));
}

TEST(ColumnBlockBytesTest, FloatsChooseTheirForm) {
  // every value whole: no mask
  EXPECT_EQ(Written([](auto& W) { WriteFloatBlock(W, {1, -2}, {}); }), Concat(Header(16), {0x02, 0x02, 0x03}));
  // one whole value among two pays for a mask: ceil(2/8) + 3 = 4 is below 5
  EXPECT_EQ(Written([](auto& W) {
              // Two values, one whole: the rule in the comment above picks the mask, so only 0.5
              // is written raw.
              WriteFloatBlock(W, {1, 0.5}, {});
            }),
            Concat(Header(32), Concat({0x02, 0x02, 0x01, 0x02}, DoubleBytes(0.5))));
  // one whole value among sixteen does not: ceil(16/8) + 3 = 5 is not below 5
  TFloatArray mostlyFractions(16, 0.5);
  // Fifteen values of 0.5 and one 7: the mask would cost 5 bytes, which is not below the cost of
  // writing the 7 raw, so the whole column is raw (flag 0, count 16, sixteen doubles).
  mostlyFractions[3] = 7;
  TBytes raw = Concat(Header(0), {0x10});
  for (double value : mostlyFractions) raw = Concat(raw, DoubleBytes(value));
  EXPECT_EQ(Written([&](auto& W) { WriteFloatBlock(W, mostlyFractions, {}); }), raw);
  // Negative zero counts as zero: the block is the bare all-zero form (flag 4 and the count), like
  // the false booleans and empty strings further down.
  EXPECT_EQ(Written([](auto& W) { WriteFloatBlock(W, {0, -0.0}, {}); }), Concat(Header(4), {0x02}));
}

TEST(ColumnBlockBytesTest, FloatsBeyondExactWholeNumbersStayRaw) {
  // 2^53 itself stays raw while 2^53 - 1 gets the mask, so the limit for the whole-number form
  // lies between those two values.
  const double big = 9007199254740992.0;  // 2^53
  const TFloatArray values = {big, std::numeric_limits<double>::infinity(), std::nan(""), big - 1};
  const TBytes bytes = Written([&](auto& W) { WriteFloatBlock(W, values, {}); });
  // only 2^53 - 1 is whole: a mask marks it, the others stay raw
  TCodecWriter wholeWriter;
  // The expected varint is produced by WriteInt64Var itself, so this test checks the layout of the
  // block, not the varint coding.
  WriteInt64Var(wholeWriter, 9007199254740991);
  const TBytes whole = BytesOf(wholeWriter);
  EXPECT_EQ(bytes,
            Concat(Concat(Concat(Header(32), {0x04, 0x04, 0x08}), Concat(DoubleBytes(big), DoubleBytes(values[1]))),
                   Concat(DoubleBytes(values[2]), whole)));
  // Infinity and NaN must survive the raw path; NaN is checked with isnan because NaN never
  // compares equal.
  TCodecReader reader(ViewOf(bytes));
  const auto column = ReadFloatBlock(reader, AnyCount);
  EXPECT_EQ(column.Values[0], big);
  EXPECT_TRUE(std::isinf(column.Values[1]));
  EXPECT_TRUE(std::isnan(column.Values[2]));
  EXPECT_EQ(column.Values[3], big - 1);
}

TEST(ColumnBlockBytesTest, CurrencyWholeUnitsAreShort) {
  // Currency is counted in ten-thousandths, so 10000, -20000 and 30000 are whole units and take
  // the short form with flag 16.
  const TBytes bytes = Written([](auto& W) { WriteCurrencyBlock(W, {10000, -20000, 30000}, {}); });
  EXPECT_EQ(bytes, Concat(Header(16), {0x03, 0x02, 0x03, 0x06}));
  TCodecReader reader(ViewOf(bytes));
  EXPECT_EQ(ReadCurrencyBlock(reader, AnyCount).Values, (TCurrencyArray{10000, -20000, 30000}));
  // 12345 is not a multiple of 10000, so the column stays raw: eight little-endian bytes of 12345
  // (0x3039) followed by zeros.
  EXPECT_EQ(Written([](auto& W) { WriteCurrencyBlock(W, {12345}, {}); }),
            Concat(Header(0), {0x01, 0x39, 0x30, 0, 0, 0, 0, 0, 0}));
}

TEST(ColumnBlockBytesTest, CurrencyWholeNumberBeyondTheRangeFails) {
  TCodecWriter writer;
  // The two 32-bit little-endian words 256 and 16 give the same bytes as Header(16), so the reader
  // expects whole units.
  writer.WriteUInt32LE(256);
  writer.WriteUInt32LE(16);
  WriteUIntVar(writer, 1);
  // One whole unit more than int64 max / 10000: multiplying it by 10000 would overflow int64, and
  // the reader must refuse the block instead.
  WriteInt64Var(writer, std::numeric_limits<std::int64_t>::max() / 10000 + 1);
  TCodecReader reader(writer.Bytes());
  EXPECT_THROW(ReadCurrencyBlock(reader, AnyCount), Exception);
}

TEST(ColumnBlockBytesTest, AscendingDatesAreDeltas) {
  // Non-decreasing dates set flag 64 and are written as differences from the previous day.
  const TBytes expected = Concat(Header(64), {0x03, 0x14, 0x00, 0x02, 0x04});
  EXPECT_EQ(Written([](auto& W) { WriteDateBlock(W, {10, 11, 13}, {}); }), expected);
  TCodecReader reader(ViewOf(expected));
  EXPECT_EQ(ReadDateBlock(reader, AnyCount).Values, (TDateArray{10, 11, 13}));
}

TEST(ColumnBlockBytesTest, UnorderedDatesUseTheMeanAsBase) {
  // 13 then 10 is not ascending, so flag 64 stays clear and the days are coded against a base
  // value instead.
  const TBytes expected = Concat(Header(0), {0x02, 0x18, 0x02, 0x03});
  EXPECT_EQ(Written([](auto& W) { WriteDateBlock(W, {13, 10}, {}); }), expected);
  TCodecReader reader(ViewOf(expected));
  EXPECT_EQ(ReadDateBlock(reader, AnyCount).Values, (TDateArray{13, 10}));
}

TEST(ColumnBlockBytesTest, DateFractionsAreDroppedAndImpossibleDaysRefused) {
  TCodecWriter writer;
  // Fractions are cut off on write: 45000.75 reads back as 45000 and 45001.2 as 45001.
  WriteDateBlock(writer, {45000.75, 45001.2}, {});
  TCodecReader reader(writer.Bytes());
  EXPECT_EQ(ReadDateBlock(reader, AnyCount).Values, (TDateArray{45000, 45001}));
  TCodecWriter bad;
  // The writer throws for days that cannot be a whole day number, here NaN and 1e300; the same
  // writer is reused because the first call throws before the second is checked.
  EXPECT_THROW(WriteDateBlock(bad, {std::nan("")}, {}), Exception);
  EXPECT_THROW(WriteDateBlock(bad, {1e300}, {}), Exception);
}

TEST(ColumnBlockBytesTest, NoonWithoutSecondsIsOneZeroByte) {
  // The block is the same apart from flag 128, which records whether the column counts seconds or
  // minutes.
  EXPECT_EQ(Written([](auto& W) { WriteTimeBlock(W, {0.5}, {}, false); }), Concat(Header(0), {0x01, 0x00}));
  EXPECT_EQ(Written([](auto& W) { WriteTimeBlock(W, {0.5}, {}, true); }), Concat(Header(128), {0x01, 0x00}));
}

TEST(ColumnBlockBytesTest, TimesKeepTheirUnit) {
  const double time = (13 * 3600 + 45 * 60 + 30 + 0.4) / 86400.0;  // 13:45:30.400
  TCodecWriter seconds;
  WriteTimeBlock(seconds, {time, 0.999999999}, {}, true);
  TCodecReader secondsReader(seconds.Bytes());
  // The 0.4 s is dropped, and a value a hair below a full day comes back as 0.0, not as 23:59:59.
  EXPECT_EQ(ReadTimeBlock(secondsReader, AnyCount).Values, (TTimeArray{(13 * 3600 + 45 * 60 + 30) / 86400.0, 0.0}));
  TCodecWriter minutes;
  WriteTimeBlock(minutes, {time}, {}, false);
  TCodecReader minutesReader(minutes.Bytes());
  // In minutes 13:45:30.4 reads back as 13:45; the 30.4 seconds do not carry into the next minute.
  EXPECT_EQ(ReadTimeBlock(minutesReader, AnyCount).Values, (TTimeArray{(13 * 60 + 45) / 1440.0}));
}

TEST(ColumnBlockBytesTest, NullAndZeroColumnsCostAFewBytes) {
  // All null (flag 3): only the count follows the header, and the values 7 are not written at all.
  EXPECT_EQ(Written([](auto& W) { WriteIntegerBlock(W, {7, 7, 7}, {1, 1, 1}); }), Concat(Header(3), {0x03}));
  // Flag 5 combines the null map with the all-zero form; the 9 sits in a null slot, so the column
  // is still zero.
  EXPECT_EQ(Written([](auto& W) { WriteIntegerBlock(W, {0, 9, 0}, {0, 1, 0}); }), Concat(Header(5), {0x03, 0x02}));
  EXPECT_EQ(Written([](auto& W) { WriteDateBlock(W, {1, 2}, {1, 1}); }), Concat(Header(3), {0x02}));
  EXPECT_EQ(Written([](auto& W) { WriteBooleanBlock(W, {0, 0, 0}); }), Concat(Header(4), {0x03}));
  EXPECT_EQ(Written([](auto& W) { WriteStringBlock(W, {"", ""}); }), Concat(Header(4), {0x02}));
  // An all-null block reads back as zero values with every null flag set; for floats the zeros are
  // 0.0.
  const TBytes allNull = Concat(Header(3), {0x02});
  TCodecReader reader(ViewOf(allNull));
  const auto column = ReadFloatBlock(reader, AnyCount);
  EXPECT_EQ(column.Values, (TFloatArray{0, 0}));
  EXPECT_EQ(column.Nulls, (TBooleanArray{1, 1}));
}

TEST(ColumnBlockBytesTest, BooleansAreABitmap) {
  // One count byte and then a bitmap byte; 1, 0, 1 fit in the low bits of a single byte.
  const TBytes expected = Concat(Header(0), {0x03, 0x05});
  EXPECT_EQ(Written([](auto& W) { WriteBooleanBlock(W, {1, 0, 1}); }), expected);
  TCodecReader reader(ViewOf(expected));
  EXPECT_EQ(ReadBooleanBlock(reader, AnyCount), (TBooleanArray{1, 0, 1}));
}

TEST(ColumnBlockBytesTest, StringsAreLengthPrefixed) {
  // Each text is its length followed by its bytes, so the empty text is a single zero length.
  const TBytes expected = Concat(Header(0), {0x02, 0x01, 'a', 0x00});
  EXPECT_EQ(Written([](auto& W) { WriteStringBlock(W, {"a", ""}); }), expected);
  TCodecReader reader(ViewOf(expected));
  EXPECT_EQ(ReadStringBlock(reader, AnyCount), (TTextArray{"a", ""}));
}

TEST(ColumnBlockBytesTest, DictionaryListsTextsInOrderOfFirstUseEmptyFirst) {
  TTextArray table;
  TTextIndex index;
  // The positions refer to a table that puts the empty text at position 0 even though it is used
  // last in the block.
  const TBytes expected = Concat(Header(8), {0x04, 0x01, 0x02, 0x01, 0x00});
  EXPECT_EQ(Written([&](auto& W) { WriteDictionaryStringBlock(W, {"a", "b", "a", ""}, table, index); }), expected);
  EXPECT_EQ(table, (TTextArray{"", "a", "b"}));
  TCodecReader reader(ViewOf(expected));
  EXPECT_EQ(ReadDictionaryStringBlock(reader, AnyCount, table), (TTextArray{"a", "b", "a", ""}));
  TCodecReader viewReader(ViewOf(expected));
  const TTextViews views = ReadDictionaryTextViews(viewReader, AnyCount, table);
  EXPECT_EQ(views, (TTextViews{"a", "b", "a", ""}));
  // The views point into the table's own strings, so the table must outlive them and must not be
  // changed while they are in use.
  EXPECT_EQ(views[0].data(), table[1].data());
}

TEST(ColumnBlockBytesTest, DictionaryKeepsGrowingOneTableAcrossBlocks) {
  TTextArray table;
  TTextIndex index;
  // The first block puts "x" alone in the table; the next block must extend it rather than start a
  // new one.
  Written([&](auto& W) { WriteDictionaryStringBlock(W, {"x"}, table, index); });
  EXPECT_EQ(Written([&](auto& W) {
              WriteDictionaryStringBlock(W, {"y", "x", "", "X"}, table, index);
            }),
            Concat(Header(8), {0x04, 0x02, 0x00, 0x01, 0x03}));
  // The empty text is added ahead of the block's new texts, and "X" gets its own entry because the
  // match is case-sensitive.
  EXPECT_EQ(table, (TTextArray{"x", "", "y", "X"}));
  // texts that are all empty write no positions and leave the table alone
  EXPECT_EQ(Written([&](auto& W) {
              WriteDictionaryStringBlock(W, {"", ""}, table, index);
            }),
            Concat(Header(12), {0x02}));
  EXPECT_EQ(table.size(), 4u);
}

// --- Damaged blocks ---------------------------------------------------------------------------------------

enum class TBlockKind { Boolean, Integer, Float, Currency, Date, Time, String, Dictionary };

// Reads one block of AKind and discards the result, since only the thrown error matters; the
// dictionary table holds two entries, so position 2 falls outside it.
void ReadBlockOfKind(TBlockKind AKind, const TBytes& ABytes, std::size_t AMaxCount = AnyCount) {
  TCodecReader reader(ViewOf(ABytes));
  const TTextArray table = {"", "a"};
  switch (AKind) {
    case TBlockKind::Boolean: ReadBooleanBlock(reader, AMaxCount); break;
    case TBlockKind::Integer: ReadIntegerBlock(reader, AMaxCount); break;
    case TBlockKind::Float: ReadFloatBlock(reader, AMaxCount); break;
    case TBlockKind::Currency: ReadCurrencyBlock(reader, AMaxCount); break;
    case TBlockKind::Date: ReadDateBlock(reader, AMaxCount); break;
    case TBlockKind::Time: ReadTimeBlock(reader, AMaxCount); break;
    case TBlockKind::String: ReadStringBlock(reader, AMaxCount); break;
    case TBlockKind::Dictionary: ReadDictionaryStringBlock(reader, AMaxCount, table); break;
  }
}

// One damaged input: the kind to read it as, its bytes and the exact message expected from the
// exception.
struct TDamagedCase {
  const char* Name;
  TBlockKind Kind;
  TBytes Bytes;
  std::string Message;
  // Makes gtest print the case name instead of dumping the byte vector when a case fails.
  friend void PrintTo(const TDamagedCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class DamagedBlockTest : public testing::TestWithParam<TDamagedCase> {};

// FAIL returns from the test body when no exception is thrown; when one is thrown, only the
// message text is compared.
TEST_P(DamagedBlockTest, FailsWithItsText) {
  try {
    ReadBlockOfKind(GetParam().Kind, GetParam().Bytes);
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), GetParam().Message);
  }
}

// Exact message texts that the readers put into their exceptions; they must match character for
// character.
const std::string UnknownFormat = "Неизвестная версия формата";
const std::string Damaged = "Неизвестная версия формата или поврежденные данные";

// The last lambda turns each case's Name into the test name, so every name has to be a valid gtest
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBlockTest,
    testing::Values(
        TDamagedCase{"WrongFormat", TBlockKind::Integer, {0x01, 0x01, 0, 0, 0, 0, 0, 0, 0x00}, UnknownFormat},
        TDamagedCase{"AllNullWithoutNulls", TBlockKind::Float, Concat(Header(2), {0x01}), Damaged},
        TDamagedCase{"BooleanWithNulls", TBlockKind::Boolean, Concat(Header(1), {0x01, 0x00, 0x01}), Damaged},
        TDamagedCase{"StringWithNulls", TBlockKind::String, Concat(Header(1), {0x01, 0x00, 0x00}), Damaged},
        TDamagedCase{"StringWithDictionary", TBlockKind::String, Concat(Header(8), {0x01, 0x00}), Damaged},
        TDamagedCase{"DictionaryWithNulls", TBlockKind::Dictionary, Concat(Header(9), {0x01, 0x00, 0x00}), Damaged},
        TDamagedCase{"DictionaryWithoutFlag", TBlockKind::Dictionary, Concat(Header(0), {0x01, 0x00}), Damaged},
        TDamagedCase{"DictionaryPositionOutside", TBlockKind::Dictionary, Concat(Header(8), {0x01, 0x02}),
                     "List index out of bounds (2)"},
        TDamagedCase{"MaskOfWrongLength", TBlockKind::Float, Concat(Header(32), {0x01, 0x02, 0x03, 0x02}), Damaged},
        TDamagedCase{"CountOutOfRange", TBlockKind::Integer, Concat(Header(0), {0xFF, 0xFE, 0xFE, 0xFE, 0x0F}),
                     "Значение вне диапазона"},
        TDamagedCase{"DateBeyondTheRange", TBlockKind::Date,
                     Concat(Header(64), {0x02, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x00, 0x00, 0x02}),
                     "Значение вне диапазона"},
        TDamagedCase{"EndsInsideValues", TBlockKind::Integer, Concat(Header(0), {0x03, 0x02}), "Stream read error"},
        TDamagedCase{"EndsInsideHeader", TBlockKind::Time, {0x00, 0x01, 0x00}, "Stream read error"},
        TDamagedCase{"EndsInsideNullMap", TBlockKind::Currency, Concat(Header(1), {0x09, 0x00}), "Stream read error"},
        TDamagedCase{"CountBeyondTheBytes", TBlockKind::String, Concat(Header(0), {0xFF, 0xFE, 0xFE, 0x0E, 0x00}),
                     "Invalid data block size"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Readers receive the caller's maximum count and must reject a larger count before reserving
// memory for it.
TEST(ColumnBlockLimitTest, CountsBeyondWhatTheCallerTakesFailBeforeAllocating) {
  const TBytes allNull = Concat(Header(3), {0xFF, 0xFE, 0xFE, 0xFE, 0x0E});
  for (TBlockKind kind :
       {TBlockKind::Integer, TBlockKind::Float, TBlockKind::Currency, TBlockKind::Date, TBlockKind::Time}) {
    // For each of these kinds the all-null form carries only a count, so the check against the
    // maximum is the only thing that can fail.
    EXPECT_THROW(ReadBlockOfKind(kind, allNull, 1000), Exception);
  }
  const TBytes allZero = Concat(Header(4), {0x80, 0x07});
  EXPECT_THROW(ReadBlockOfKind(TBlockKind::Boolean, allZero, 1000), Exception);
  // The same all-zero boolean block fails at 1000 and passes at 1024, so its count is above 1000
  // and at most 1024.
  EXPECT_NO_THROW(ReadBlockOfKind(TBlockKind::Boolean, allZero, 1024));
  // the values must be there before they are allocated
  const TBytes manyValues = Concat(Header(0), {0x80, 0x07, 0x00});
  EXPECT_THROW(ReadBlockOfKind(TBlockKind::Integer, manyValues, 1 << 20), EStreamError);
}

// --- Randomized round trip -------------------------------------------------------------------------------

// Draws the columns of one seed: sizes, null patterns, zero columns, integral and mixed floats, ascending and
// unordered dates, texts with empties and Cyrillic.
class TColumnDraw {
 public:
  // Every draw comes from this one generator in a fixed order, so a seed reproduces the whole set
  // of columns exactly.
  explicit TColumnDraw(unsigned ASeed) : FRandom(ASeed) {}

  // One time in four the column is empty, otherwise 0 to 69 values, so empty columns come up
  // often.
  std::size_t Count() { return Pick(4) == 0 ? 0 : Below(70); }
  // Four patterns: no null map at all, all null, a map with no nulls, and about one null in three.
  TBooleanArray Nulls(std::size_t ACount) {
    switch (Pick(4)) {
      case 0: return {};
      case 1: return TBooleanArray(ACount, 1);
      case 2: return TBooleanArray(ACount, 0);
      default: {
        TBooleanArray nulls(ACount);
        for (auto& flag : nulls) flag = Pick(3) == 0;
        return nulls;
      }
    }
  }
  bool Zeros() { return Pick(6) == 0; }
  // The magnitude has 0 to ABits-1 random low bits, so Integer(32) stays within int32 and
  // Integer(63) within int64; zero bits give 0.
  std::int64_t Integer(int ABits) {
    const int bits = static_cast<int>(Below(ABits));
    const std::int64_t magnitude = static_cast<std::int64_t>(FRandom() & ((std::uint64_t(1) << bits) - 1));
    return Pick(2) ? -magnitude : magnitude;
  }
  // Mixes large whole numbers, quarters, arbitrary bit patterns (which can be NaN, infinite or
  // subnormal), infinity or -1e300, and in three cases of seven small whole numbers.
  double Float() {
    switch (Pick(7)) {
      case 0: return static_cast<double>(Integer(53));
      case 1: return static_cast<double>(Integer(20)) / 4;
      case 2: return std::bit_cast<double>(FRandom());
      case 3: return Pick(2) ? std::numeric_limits<double>::infinity() : -1e300;
      default: return static_cast<double>(Integer(12));
    }
  }
  // Half the values are whole units (a multiple of 10000); the rest are raw amounts of up to 62 or
  // 19 bits.
  std::int64_t Currency() { return Pick(2) ? Integer(40) * 10000 : (Pick(2) ? Integer(63) : Integer(20)); }
  std::string Text() {
    static const char* const Words[] = {"", "a", "Привет", "ёжик", "Zürich", "long text with spaces", "b", "Ё"};
    return Words[Pick(8)];
  }
  // Pick and Below compute the same thing; the two names only say whether a choice or a bound is
  // meant.
  std::size_t Pick(std::size_t AChoices) { return FRandom() % AChoices; }
  std::size_t Below(std::size_t ALimit) { return FRandom() % ALimit; }

 private:
  std::mt19937_64 FRandom;
};

// Sets null slots to the default value, matching what the readers return; an empty ANulls leaves
// every value as it is.
template <typename TArray>
TArray Cleared(TArray AValues, const TBooleanArray& ANulls) {
  for (std::size_t index = 0; index < ANulls.size(); ++index) {
    if (ANulls[index]) AValues[index] = {};
  }
  return AValues;
}

// NaN never equals NaN, so two NaNs count as the same float here.
bool SameFloat(double A, double B) { return (std::isnan(A) && std::isnan(B)) || A == B; }

void CheckIntegers(TColumnDraw& ADraw) {
  const std::size_t count = ADraw.Count();
  const bool zeros = ADraw.Zeros();
  TIntegerArray values(count);
  // Zeros draws one time in six and makes the whole column 0, which reaches the all-zero form.
  for (auto& value : values) value = zeros ? 0 : static_cast<std::int32_t>(ADraw.Integer(32));
  const TBooleanArray nulls = ADraw.Nulls(count);
  TCodecWriter writer;
  WriteIntegerBlock(writer, values, nulls);
  TCodecReader reader(writer.Bytes());
  // Passing the real count as the maximum checks that an exact count is accepted.
  const auto column = ReadIntegerBlock(reader, count);
  EXPECT_EQ(column.Values, Cleared(values, nulls));
  EXPECT_EQ(column.Nulls, nulls);
  EXPECT_TRUE(reader.AtEnd());
}

void CheckFloats(TColumnDraw& ADraw) {
  const std::size_t count = ADraw.Count();
  const bool zeros = ADraw.Zeros();
  TFloatArray values(count);
  for (auto& value : values) value = zeros ? 0 : ADraw.Float();
  const TBooleanArray nulls = ADraw.Nulls(count);
  TCodecWriter writer;
  WriteFloatBlock(writer, values, nulls);
  TCodecReader reader(writer.Bytes());
  const auto column = ReadFloatBlock(reader, count);
  const TFloatArray expected = Cleared(values, nulls);
  ASSERT_EQ(column.Values.size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    EXPECT_TRUE(SameFloat(column.Values[index], expected[index])) << index;
  }
  EXPECT_EQ(column.Nulls, nulls);
  EXPECT_TRUE(reader.AtEnd());
}

void CheckCurrency(TColumnDraw& ADraw) {
  const std::size_t count = ADraw.Count();
  const bool zeros = ADraw.Zeros();
  TCurrencyArray values(count);
  for (auto& value : values) value = zeros ? 0 : ADraw.Currency();
  const TBooleanArray nulls = ADraw.Nulls(count);
  TCodecWriter writer;
  WriteCurrencyBlock(writer, values, nulls);
  TCodecReader reader(writer.Bytes());
  const auto column = ReadCurrencyBlock(reader, count);
  EXPECT_EQ(column.Values, Cleared(values, nulls));
  EXPECT_EQ(column.Nulls, nulls);
  EXPECT_TRUE(reader.AtEnd());
}

void CheckDates(TColumnDraw& ADraw) {
  const std::size_t count = ADraw.Count();
  const bool ascending = ADraw.Pick(2) == 0;
  TDateArray values(count);
  // Ascending columns start at 40000 to 49999 and step 0 to 2 days, so equal neighbours also
  // occur; unordered ones jump anywhere in 30000 to 59999.
  double day = 40000 + static_cast<double>(ADraw.Below(10000));
  for (auto& value : values) {
    day = ascending ? day + static_cast<double>(ADraw.Below(3)) : 30000 + static_cast<double>(ADraw.Below(30000));
    // One value in three gets half a day added, which the writer must drop; the expected values
    // are truncated to match.
    value = day + (ADraw.Pick(3) == 0 ? 0.5 : 0);
  }
  const TBooleanArray nulls = ADraw.Nulls(count);
  TCodecWriter writer;
  WriteDateBlock(writer, values, nulls);
  TCodecReader reader(writer.Bytes());
  const auto column = ReadDateBlock(reader, count);
  TDateArray expected = Cleared(values, nulls);
  for (auto& value : expected) value = std::trunc(value);
  EXPECT_EQ(column.Values, expected);
  EXPECT_EQ(column.Nulls, nulls);
  EXPECT_TRUE(reader.AtEnd());
}

void CheckTimes(TColumnDraw& ADraw) {
  const std::size_t count = ADraw.Count();
  const bool withSeconds = ADraw.Pick(2) == 0;
  const int unitsPerDay = withSeconds ? 86400 : 1440;
  TTimeArray values(count);
  TTimeArray expected(count);
  for (std::size_t index = 0; index < count; ++index) {
    const auto units = static_cast<double>(ADraw.Below(unitsPerDay));
    expected[index] = units / unitsPerDay;
    // Adding 0.3 of a unit must not change the result: with seconds, 100.3/86400 reads back as
    // 100/86400.
    values[index] = (units + 0.3) / unitsPerDay;  // a part of the unit that is dropped
  }
  const TBooleanArray nulls = ADraw.Nulls(count);
  TCodecWriter writer;
  WriteTimeBlock(writer, values, nulls, withSeconds);
  TCodecReader reader(writer.Bytes());
  const auto column = ReadTimeBlock(reader, count);
  EXPECT_EQ(column.Values, Cleared(expected, nulls));
  EXPECT_EQ(column.Nulls, nulls);
  EXPECT_TRUE(reader.AtEnd());
}

void CheckBooleans(TColumnDraw& ADraw) {
  const std::size_t count = ADraw.Count();
  const bool zeros = ADraw.Zeros();
  TBooleanArray values(count);
  // No null map is drawn, since a boolean block with nulls is damaged by definition.
  for (auto& value : values) value = zeros ? 0 : ADraw.Pick(2);
  TCodecWriter writer;
  WriteBooleanBlock(writer, values);
  TCodecReader reader(writer.Bytes());
  EXPECT_EQ(ReadBooleanBlock(reader, count), values);
  EXPECT_TRUE(reader.AtEnd());
}

// The same texts go through both string forms; ATable and AIndex belong to the caller, so a second
// call grows the table that the first one filled.
void CheckTexts(TColumnDraw& ADraw, TTextArray& ATable, TTextIndex& AIndex) {
  const std::size_t count = ADraw.Count();
  const bool zeros = ADraw.Zeros();
  TTextArray values(count);
  for (auto& value : values) value = zeros ? std::string() : ADraw.Text();
  TCodecWriter plain;
  WriteStringBlock(plain, values);
  TCodecReader plainReader(plain.Bytes());
  EXPECT_EQ(ReadStringBlock(plainReader, count), values);
  EXPECT_TRUE(plainReader.AtEnd());
  TCodecWriter dictionary;
  WriteDictionaryStringBlock(dictionary, values, ATable, AIndex);
  TCodecReader dictionaryReader(dictionary.Bytes());
  EXPECT_EQ(ReadDictionaryStringBlock(dictionaryReader, count, ATable), values);
  EXPECT_TRUE(dictionaryReader.AtEnd());
}

TEST(ColumnBlockRoundTripTest, EveryKindReadsBackWhatWasWritten) {
  // Ten thousand seeds; SCOPED_TRACE puts the failing seed in the message so that it can be
  // replayed on its own.
  for (unsigned seed = 0; seed < 10000; ++seed) {
    SCOPED_TRACE(seed);
    TColumnDraw draw(seed);
    TTextArray table;
    TTextIndex index;
    CheckBooleans(draw);
    CheckIntegers(draw);
    CheckFloats(draw);
    CheckCurrency(draw);
    CheckDates(draw);
    CheckTimes(draw);
    CheckTexts(draw, table, index);
    // The second call on the same table tests a dictionary that already holds texts from the first
    // block.
    CheckTexts(draw, table, index);
    // Stops after the first failing seed so that one broken format does not report thousands of
    // failures.
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace nuvra
