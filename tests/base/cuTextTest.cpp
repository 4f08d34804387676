/*
 * Tests the UTF-8 text helpers. They cover conversion to and from UTF-16 with replacement of bad
 * input, validity checks, and lengths and cuts measured in UTF-16 code units. Byte order mark
 * detection, encoding to and from both UTF-16 byte orders and Windows-1251, full case mapping,
 * case-blind comparison, a rotating hash, trimming and prefix tests are checked as well.
 */
#include "cuText.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

// "𝄞" (U+1D11E) is outside the basic plane: two UTF-16 code units, four UTF-8 bytes.
const std::string Clef = "\xF0\x9D\x84\x9E";

TEST(cuText, Utf16RoundTripKeepsEveryPlane) {
  const std::string text = "abc Ёжик " + Clef + " €";
  const std::u16string wide = Utf8ToUtf16(text);
  // Counts in UTF-16 units: "abc " is 4, the Cyrillic word with its space is 5, the clef is 2, and
  // the space with the euro sign is 2.
  EXPECT_EQ(wide.size(), 4u + 5u + 2u + 2u);
  EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(cuText, InvalidBytesBecomeReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b"),
            std::u16string(u"a\uFFFDb"));
  // A lone high surrogate is replaced, and the unit after it still converts normally.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(cuText, ValidUtf8) {
  struct TCase {
    std::string Bytes;
    bool Valid;
  };
  // Overlong forms, encoded surrogates, cut-off sequences and stray continuation bytes all count
  // as invalid.
  const TCase cases[] = {{"", true},          {"plain", true},         {"Привет", true}, {Clef, true},
                         {"\xC0\xAF", false}, {"\xED\xA0\x80", false}, {"\xD0", false},  {"a\x80", false}};
  for (const TCase& c : cases) EXPECT_EQ(IsValidUtf8(c.Bytes), c.Valid) << c.Bytes;
}

TEST(cuText, LengthCountsUtf16CodeUnits) {
  EXPECT_EQ(Utf16Length(""), 0u);
  EXPECT_EQ(Utf16Length("Ёж"), 2u);
  EXPECT_EQ(Utf16Length("a" + Clef), 3u);
}

TEST(cuText, LengthOfDamagedTextMatchesItsConversion) {
  // Utf16Length has to count damaged input the same way the conversion replaces it, so the two
  // results always agree.
  for (const std::string bytes : {"\xF0\x9D\x84", "a\xFF\xFEz", "\xC0\xAF", "\xED\xA0\x80x", "\xE2\x82"})
    EXPECT_EQ(Utf16Length(bytes), Utf8ToUtf16(bytes).size()) << bytes;
}

TEST(cuText, CutsNeverSplitASurrogatePair) {
  const std::string text = "ab" + Clef + "cd";  // units: a b hi lo c d
  struct TCase {
    std::size_t Start, Count;
    std::string Expected;
  };
  // Example: an end that falls between the halves of a pair drops that character, and a start
  // there skips it, so (0,3) gives "ab" and (3,2) gives "c". Starts past the end give empty text,
  // and SIZE_MAX runs to the end.
  const TCase cases[] = {{0, 2, "ab"},
                         {0, 3, "ab"},
                         {0, 4, "ab" + Clef},
                         {0, 100, text},
                         {3, 2, "c"},
                         {2, 2, Clef},
                         {4, 1, "c"},
                         {6, 5, ""},
                         {100, 1, ""},
                         {1, 0, ""},
                         {1, SIZE_MAX, "b" + Clef + "cd"}};
  for (const TCase& c : cases) EXPECT_EQ(Utf16Mid(text, c.Start, c.Count), c.Expected) << c.Start << "," << c.Count;
  EXPECT_EQ(Utf16Left("Привет", 3), "При");
  EXPECT_EQ(Utf16Left(text, 3), "ab");
}

TEST(cuText, ByteOrderMarks) {
  struct TCase {
    std::string Bytes;
    TTextEncoding Encoding;
    std::size_t Length;
  };
  // The result is the mark's length in bytes. Without a complete mark it is 0 and the encoding
  // comes back as Windows-1251.
  const TCase cases[] = {{"\xEF\xBB\xBFx", TTextEncoding::teUtf8, 3},
                         {"\xFF\xFEx", TTextEncoding::teUtf16LE, 2},
                         {"\xFE\xFFx", TTextEncoding::teUtf16BE, 2},
                         {"plain", TTextEncoding::teWindows1251, 0},
                         {"\xEF\xBB", TTextEncoding::teWindows1251, 0}};
  for (const TCase& c : cases) {
    TTextEncoding encoding = TTextEncoding::teWindows1251;
    EXPECT_EQ(DetectByteOrderMark(c.Bytes, encoding), c.Length) << c.Bytes;
    EXPECT_EQ(encoding, c.Encoding) << c.Bytes;
  }
  EXPECT_EQ(ByteOrderMark(TTextEncoding::teWindows1251), "");
}

TEST(cuText, EncodesAndDecodesEachEncoding) {
  const std::string text = "Ёлка a";
  struct TCase {
    TTextEncoding Encoding;
    std::string Bytes;
  };
  // The UTF-16 forms use two bytes per character, in the byte order named.
  const TCase cases[] = {
      {TTextEncoding::teUtf8, text},
      {TTextEncoding::teUtf16LE, std::string("\x01\x04\x3B\x04\x3A\x04\x30\x04\x20\x00\x61\x00", 12)},
      {TTextEncoding::teUtf16BE, std::string("\x04\x01\x04\x3B\x04\x3A\x04\x30\x00\x20\x00\x61", 12)},
      {TTextEncoding::teWindows1251, "\xA8\xEB\xEA\xE0 a"}};
  for (const TCase& c : cases) {
    EXPECT_EQ(EncodeText(text, c.Encoding), c.Bytes) << int(c.Encoding);
    EXPECT_EQ(DecodeText(c.Bytes, c.Encoding), text) << int(c.Encoding);
  }
}

TEST(cuText, Windows1251ReplacesMissingCharactersWithQuestionMarks) {
  // Characters that have no place in the code page become one question mark each; the clef counts
  // as one character, not two.
  EXPECT_EQ(EncodeText("a€" + Clef + "中", TTextEncoding::teWindows1251), "a\x88??");
}

TEST(cuText, OddUtf16TailDecodesAsReplacement) {
  // A trailing odd byte decodes as a single replacement character.
  EXPECT_EQ(DecodeText(std::string("a\x00z", 3), TTextEncoding::teUtf16LE), "a\xEF\xBF\xBD");
}

// A byte order mark takes priority; without one, valid UTF-8 is kept and anything else is read as
// Windows-1251.
TEST(cuText, DecodeTextAutoFollowsMarkThenValidity) {
  EXPECT_EQ(DecodeTextAuto("\xEF\xBB\xBFЁж"), "Ёж");
  EXPECT_EQ(DecodeTextAuto(std::string("\xFF\xFE\x16\x04", 4)), "Ж");
  EXPECT_EQ(DecodeTextAuto("Ёж"), "Ёж");
  EXPECT_EQ(DecodeTextAuto("\xA8\xE6"), "Ёж");
  EXPECT_EQ(DecodeTextAuto(""), "");
}

TEST(cuText, FullCaseMapping) {
  // Full mapping can change the length, as ß becomes SS.
  EXPECT_EQ(UpperCase("ёлка straße"), "ЁЛКА STRASSE");
  EXPECT_EQ(LowerCase("ЁЛКА ABC"), "ёлка abc");
  EXPECT_EQ(UpperCase(""), "");
}

TEST(cuText, CompareTextIgnoresCaseButKeepsYo) {
  EXPECT_EQ(CompareText("ёлка", "ЁЛКА"), 0);
  EXPECT_TRUE(SameText("Привет", "пРИВЕТ"));
  // ё and е stay distinct even when case is ignored.
  EXPECT_FALSE(SameText("ёлка", "елка"));
  EXPECT_LT(CompareText("абв", "АБГ"), 0);
  EXPECT_GT(CompareText("b", "A"), 0);
  EXPECT_LT(CompareText("a", "ab"), 0);
}

TEST(cuText, CompareStrRespectsCase) {
  EXPECT_NE(CompareStr("abc", "ABC"), 0);
  EXPECT_EQ(CompareStr("Ёж", "Ёж"), 0);
  EXPECT_LT(CompareStr("а", "б"), 0);
  // CompareStr returns exactly 1 here, not just any positive value.
  EXPECT_EQ(CompareStr("b", "a"), 1);
}

TEST(cuText, SameAsciiTextFoldsOnlyAscii) {
  EXPECT_TRUE(SameAsciiText("Command", "COMMAND"));
  // Only ASCII letters are folded, so Cyrillic case differences still count.
  EXPECT_FALSE(SameAsciiText("Ёж", "ёж"));
  EXPECT_FALSE(SameAsciiText("abc", "abcd"));
}

TEST(cuText, TextHashRotatesAndXorsCodeUnits) {
  // Each UTF-16 unit is XORed in after the hash is rotated left by two bits. The second argument
  // limits how many leading units are hashed, and 0, a negative value or a value past the length
  // hashes everything.
  EXPECT_EQ(TextHash("", 0), 0u);
  EXPECT_EQ(TextHash("A", 0), 0x41u);
  EXPECT_EQ(TextHash("AB", 0), (0x41u << 2) ^ 0x42u);
  EXPECT_EQ(TextHash("ABC", 2), TextHash("AB", 0));
  EXPECT_EQ(TextHash("AB", 10), TextHash("AB", -1));
  EXPECT_EQ(TextHash("Ж", 0), 0x416u);
  // The bits leaving at the top come back at the bottom.
  std::string longText(20, 'z');
  std::uint32_t expected = 0;
  // Rotates within 32 bits, twenty times, so the earliest bits wrap around to the bottom.
  for (int i = 0; i < 20; ++i) expected = ((expected << 2) | (expected >> 30)) ^ 'z';
  EXPECT_EQ(TextHash(longText, 0), expected);
}

TEST(cuText, TrimRemovesControlsAndBlanks) {
  // Trim removes control characters as well as spaces but keeps non-ASCII bytes at either end.
  EXPECT_EQ(Trim(" \t\r\n a b \x01"), "a b");
  EXPECT_EQ(TrimRight("  a  "), "  a");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");
}

TEST(cuText, StartsTextIgnoresCase) {
  // The prefix comes first, then the text. Case is ignored, an empty prefix always matches, and ё
  // is not treated as е.
  EXPECT_TRUE(StartsText("ПРИ", "привет"));
  EXPECT_TRUE(StartsText("", "x"));
  EXPECT_FALSE(StartsText("привет!", "привет"));
  EXPECT_FALSE(StartsText("е", "ёж"));
}

}  // namespace
}  // namespace nuvra
