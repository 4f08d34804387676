// Primitive encodings of the column block codec: variable-length integers, texts, text lists, bit maps.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cuColumnCodec.h"

namespace nuvra {
namespace {

using TBytes = std::vector<std::uint8_t>;

// Copies the writer's buffer into a byte vector so the whole encoding can be compared, element by
// element, with a case's expected bytes.
TBytes BytesOf(const TCodecWriter& AWriter) { return TBytes(AWriter.Bytes().begin(), AWriter.Bytes().end()); }

std::string_view ViewOf(const TBytes& ABytes) {
  // Reinterprets the bytes as chars without copying, so the view is valid only while ABytes lives.
  return std::string_view(reinterpret_cast<const char*>(ABytes.data()), ABytes.size());
}

// One known-answer case: a value and its exact encoding. PrintTo names a failing case by its value
// instead of dumping the vector.
struct TUIntVarCase {
  std::uint64_t Value;
  TBytes Bytes;
  friend void PrintTo(const TUIntVarCase& ACase, std::ostream* AOut) { *AOut << "value " << ACase.Value; }
};

class UInt32VarTest : public testing::TestWithParam<TUIntVarCase> {};

TEST_P(UInt32VarTest, WritesTheGivenBytesAndReadsThemBack) {
  TCodecWriter writer;
  WriteUIntVar(writer, static_cast<std::uint32_t>(GetParam().Value));
  EXPECT_EQ(BytesOf(writer), GetParam().Bytes);
  // Decodes the expected bytes rather than the writer's output, so reading is checked on its own;
  // AtEnd then shows the reader takes exactly those bytes and no more.
  TCodecReader reader(ViewOf(GetParam().Bytes));
  EXPECT_EQ(ReadUIntVar(reader), GetParam().Value);
  EXPECT_TRUE(reader.AtEnd());
}

// The cases show that each continuation adds one to the next group's count. 128 is 0x80 0x00, and
// 300 is 0xAC (44 with the high bit set) then 0x01, giving 44 + (1 + 1) * 128. So no value has two
// encodings, and 2^32 - 1 needs a fifth byte of only 0x0E.
INSTANTIATE_TEST_SUITE_P(Values, UInt32VarTest,
                         testing::Values(TUIntVarCase{0, {0x00}}, TUIntVarCase{127, {0x7F}},
                                         TUIntVarCase{128, {0x80, 0x00}}, TUIntVarCase{255, {0xFF, 0x00}},
                                         TUIntVarCase{300, {0xAC, 0x01}}, TUIntVarCase{16384, {0x80, 0x7F}},
                                         TUIntVarCase{0xFFFFFFFFu, {0xFF, 0xFE, 0xFE, 0xFE, 0x0E}}));

// Traced the same way, nine 127-groups give 2^63 - 1, and a tenth byte of 0 adds (0 + 1) * 2^63,
// reaching 2^64 - 1; a larger tenth byte would overflow.
TEST(UInt64VarTest, LargestValueTakesTenBytes) {
  const TBytes expected = {0xFF, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x00};
  TCodecWriter writer;
  WriteUInt64Var(writer, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(BytesOf(writer), expected);
  TCodecReader reader(ViewOf(expected));
  EXPECT_EQ(ReadUInt64Var(reader), std::numeric_limits<std::uint64_t>::max());
}

TEST(UInt64VarTest, RoundTripsAcrossTheRange) {
  // Includes a value above 2^63 to reach the last byte, and 0xFFFFFFFF to show the wide reader has
  // no 32-bit limit.
  for (std::uint64_t value : {std::uint64_t(0), std::uint64_t(128), std::uint64_t(1) << 35,
                              (std::uint64_t(1) << 63) + 12345, std::uint64_t(0xFFFFFFFF)}) {
    TCodecWriter writer;
    WriteUInt64Var(writer, value);
    TCodecReader reader(writer.Bytes());
    EXPECT_EQ(ReadUInt64Var(reader), value);
  }
}

struct TBadVarCase {
  const char* Name;
  bool Wide;
  TBytes Bytes;
  friend void PrintTo(const TBadVarCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class BadVarTest : public testing::TestWithParam<TBadVarCase> {};

// FAIL() runs only when the read returns normally. Each case must raise Exception with this
// message; any other exception type ends the test as an uncaught error.
TEST_P(BadVarTest, FailsWithValueOutOfRange) {
  TCodecReader reader(ViewOf(GetParam().Bytes));
  try {
    if (GetParam().Wide)
      ReadUInt64Var(reader);
    else
      ReadUIntVar(reader);
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Значение вне диапазона");
  }
}

// Each case breaks the limit in a different way. A fifth byte of 0x0F adds 16 * 2^28, which is too
// much for 32 bits. A sixth byte is present at all. The groups are all 0xFF, so the sum overflows
// even though the last byte is allowed. The ten-byte 64-bit form repeats these three cases.
INSTANTIATE_TEST_SUITE_P(
    Bytes, BadVarTest,
    testing::Values(TBadVarCase{"FifthByteAbove14", false, {0xFF, 0xFE, 0xFE, 0xFE, 0x0F}},
                    TBadVarCase{"SixthByte", false, {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},
                    TBadVarCase{"SumBeyond32Bits", false, {0xFF, 0xFF, 0xFF, 0xFF, 0x0E}},
                    TBadVarCase{"TenthByteNotZero", true, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
                    TBadVarCase{
                        "EleventhByte", true, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},
                    TBadVarCase{"SumBeyond64Bits", true, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(VarIntTest, DataEndingInsideAValueIsAStreamError) {
  // 0x80 has the continuation bit set, but the data ends before the next byte.
  const TBytes bytes = {0x80};
  TCodecReader reader(ViewOf(bytes));
  EXPECT_THROW(ReadUIntVar(reader), EStreamError);
  TCodecReader empty("");
  EXPECT_THROW(ReadInt64Var(empty), EStreamError);
}

// Signs alternate, 0, -1, 1, -2 and so on, so -1 becomes 1, 5 becomes 10 and -64 becomes 127, the
// largest that still fits one byte.
TEST(ZigZagTest, SmallMagnitudesOfEitherSignStayShort) {
  const std::vector<std::pair<std::int32_t, TBytes>> cases = {
      {0, {0x00}}, {-1, {0x01}}, {1, {0x02}}, {5, {0x0A}}, {-64, {0x7F}}};
  for (const auto& [value, bytes] : cases) {
    TCodecWriter writer;
    WriteIntVar(writer, value);
    EXPECT_EQ(BytesOf(writer), bytes) << value;
  }
  for (std::int64_t value : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                             std::int64_t(-1234567890123)}) {
    TCodecWriter writer;
    WriteInt64Var(writer, value);
    TCodecReader reader(writer.Bytes());
    EXPECT_EQ(ReadInt64Var(reader), value);
  }
  for (std::int32_t value : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    TCodecWriter writer;
    WriteIntVar(writer, value);
    TCodecReader reader(writer.Bytes());
    EXPECT_EQ(ReadIntVar(reader), value);
  }
}

// The count is in bytes, not letters. The two Cyrillic letters take two UTF-8 bytes each, so the
// prefix is 4. The empty text is a lone 0.
TEST(UTF8StringTest, ByteCountThenBytes) {
  TCodecWriter writer;
  WriteUTF8String(writer, "ab");
  WriteUTF8String(writer, "");
  WriteUTF8String(writer, "Ёж");
  EXPECT_EQ(BytesOf(writer), (TBytes{0x02, 'a', 'b', 0x00, 0x04, 0xD0, 0x81, 0xD0, 0xB6}));
  TCodecReader reader(writer.Bytes());
  EXPECT_EQ(ReadUTF8String(reader), "ab");
  EXPECT_EQ(ReadUTF8String(reader), "");
  EXPECT_EQ(ReadUTF8String(reader), "Ёж");
}

TEST(UTF8StringTest, ByteCountBeyondTheDataIsAStreamError) {
  const TBytes bytes = {0x05, 'a', 'b'};
  TCodecReader reader(ViewOf(bytes));
  EXPECT_THROW(ReadUTF8String(reader), EStreamError);
}

// The third argument chooses the mode: false keeps "old" and appends after it, true clears the
// list first. Each read uses a fresh reader over the same bytes.
TEST(StringListTest, ReadingAppendsOrReplaces) {
  TCodecWriter writer;
  WriteStringList(writer, {"один", "", "two"});
  TTextArray list = {"old"};
  TCodecReader appending(writer.Bytes());
  ReadStringList(appending, list, false);
  EXPECT_EQ(list, (TTextArray{"old", "один", "", "two"}));
  TCodecReader replacing(writer.Bytes());
  ReadStringList(replacing, list, true);
  EXPECT_EQ(list, (TTextArray{"один", "", "two"}));
}

TEST(StringListTest, CountBeyondTheDataFailsBeforeAllocating) {
  // The count decodes to 4294967295, the same bytes as the largest 32-bit case, and no text
  // follows it, so the read must end in a stream error.
  const TBytes bytes = {0xFF, 0xFE, 0xFE, 0xFE, 0x0E};
  TCodecReader reader(ViewOf(bytes));
  TTextArray list;
  EXPECT_THROW(ReadStringList(reader, list, true), EStreamError);
}

// Flag i goes to bit i mod 8 of byte i / 8. {1,0,1} is 0x05. Nine flags take two bytes: flag 7 is
// 0x80 and flag 8 is 0x01. No flags write nothing. Since a plain bitmap stores no count, the
// reader must be given one.
TEST(BitmapTest, EightFlagsPerByteLeastSignificantFirst) {
  TCodecWriter writer;
  WriteBitmap(writer, {1, 0, 1});
  WriteBitmap(writer, {0, 0, 0, 0, 0, 0, 0, 1, 1});
  WriteBitmap(writer, {});
  EXPECT_EQ(BytesOf(writer), (TBytes{0x05, 0x80, 0x01}));
  TCodecReader reader(writer.Bytes());
  EXPECT_EQ(ReadBitmap(reader, 3), (TBooleanArray{1, 0, 1}));
  EXPECT_EQ(ReadBitmap(reader, 9), (TBooleanArray{0, 0, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(BitmapTest, CountedBitmapCarriesItsFlagCount) {
  TBooleanArray flags(40, 0);
  flags[0] = flags[33] = flags[39] = 1;
  TCodecWriter writer;
  WriteCountedBitmap(writer, flags);
  // The count 40 fits in one byte, and five bitmap bytes follow. Flag 0 gives 0x01. Flags 33 and
  // 39 both fall in byte 4, at bits 1 and 7, which makes 0x82.
  EXPECT_EQ(BytesOf(writer), (TBytes{40, 0x01, 0x00, 0x00, 0x00, 0x82}));
  TCodecReader reader(writer.Bytes());
  EXPECT_EQ(ReadCountedBitmap(reader), flags);
  // A count of 40 needs five bitmap bytes, but only one follows.
  const TBytes tooShort = {40, 0x01};
  TCodecReader shortReader(ViewOf(tooShort));
  EXPECT_THROW(ReadCountedBitmap(shortReader), EStreamError);
}

}  // namespace
}  // namespace nuvra
