/*
 * Checks that TIniFile, built from a file path, finds sections and keys without regard to case,
 * skips comment lines and lines without an equals sign, and trims spaces around keys and values.
 * Reads of an absent file, section or key give the caller's default. The fixture writes the text
 * into a temporary folder and passes the returned path to the constructor, so each test reads a
 * real file. A parameterised suite fixes which integer texts ReadInteger accepts and which give
 * the default.
 */
#include "cuIniFile.h"

#include <gtest/gtest.h>

#include "CaseText.h"
#include "TempFolder.h"

namespace nuvra {
namespace {

class IniFileTest : public ::testing::Test {
 protected:
  // gtest creates a new fixture for each test, so each test has its own folder and the fixed file
  // name never clashes.
  TIniFile Load(std::string_view AText) { return TIniFile(FTemp.WriteFile("settings.ini", AText)); }
  test::TTempFolder FTemp;
};

TEST_F(IniFileTest, FindsSectionsAndKeysWithoutRegardToCase) {
  // Mixes CRLF and LF line endings, two comment styles and a line without '=' to show that none of
  // them breaks lookup. The second Log key sits in another section and must not leak into the
  // first.
  const TIniFile ini = Load(
      "\xEF\xBB\xBF; comment\r\n"
      "[Settings]\r\n"
      "Log=1\r\n"
      "  LogPath = logs\\web  \r\n"
      "# another comment\r\n"
      "no equals sign\r\n"
      "[Other]\n"
      "Log=7\n");
  EXPECT_EQ(ini.ReadInteger("Settings", "Log", 0), 1);
  EXPECT_EQ(ini.ReadInteger("SETTINGS", "log", 0), 1);
  EXPECT_EQ(ini.ReadString("settings", "LOGPATH", ""), "logs\\web");
  EXPECT_EQ(ini.ReadInteger("Other", "Log", 0), 7);
  EXPECT_TRUE(ini.ValueExists("Settings", "LogPath"));
  EXPECT_FALSE(ini.ValueExists("Settings", "DataBasePath"));
  EXPECT_EQ(ini.ReadString("Settings", "DataBasePath", "def"), "def");
  // An unknown section gives the default just as an unknown key does.
  EXPECT_EQ(ini.ReadString("Nowhere", "Log", "none"), "none");
}

TEST_F(IniFileTest, FirstOccurrenceOfAKeyWinsAndEmptyValueIsAValue) {
  // Key and key match without regard to case, so the second line is a duplicate that reads ignore.
  const TIniFile ini = Load("[S]\nKey=first\nkey=second\nEmpty=\n");
  EXPECT_EQ(ini.ReadString("S", "Key", ""), "first");
  EXPECT_TRUE(ini.ValueExists("S", "Empty"));
  // The key exists, so its empty value is returned as is rather than replaced by the default.
  EXPECT_EQ(ini.ReadString("S", "Empty", "default"), "");
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty) {
  // No file is written, yet building the reader and reading from it must still work and give the
  // defaults.
  const TIniFile ini(FTemp / "absent.ini");
  EXPECT_EQ(ini.ReadInteger("Settings", "Log", 5), 5);
  EXPECT_EQ(ini.ReadString("Settings", "LogPath", "x"), "x");
}

TEST_F(IniFileTest, TextWithoutByteOrderMarkThatIsNotUtf8IsWindows1251) {
  // These bytes are not valid UTF-8 and carry no byte order mark, so the reader decodes them as
  // Windows-1251 and compares against the UTF-8 literal.
  const TIniFile ini = Load("[S]\nName=\xCF\xF0\xE8\xE2\xE5\xF2\n");  // "Привет" in Windows-1251
  EXPECT_EQ(ini.ReadString("S", "Name", ""), "Привет");
}

struct TIntegerCase {
  const char* Value;
  int Expected;  // with the default 99
  // Prints only the quoted input, so a failing case is named by the text that was parsed.
  friend void PrintTo(const TIntegerCase& ACase, std::ostream* AOut) { test::PrintQuoted(ACase.Value, *AOut); }
};

class IniFileIntegerTest : public ::testing::TestWithParam<TIntegerCase> {};

TEST_P(IniFileIntegerTest, ReadsIntegersOrGivesTheDefault) {
  test::TTempFolder temp;
  // A parameterised test has no fixture here, so each case makes its own folder and a file with
  // one key.
  const TIniFile ini(temp.WriteFile("s.ini", std::string("[S]\nV=") + GetParam().Value + "\n"));
  EXPECT_EQ(ini.ReadInteger("S", "V", 99), GetParam().Expected) << GetParam().Value;
}

// The cases cover signs, hex with a 0x or $ prefix, both 32-bit limits and one past the top, which
// overflows and gives the default 99. They also cover a doubled sign, trailing letters, empty text
// and a lone sign. The minimum is written as -2147483647 - 1 because the literal 2147483648 does
// not fit an int.
INSTANTIATE_TEST_SUITE_P(Values, IniFileIntegerTest,
                         ::testing::Values(TIntegerCase{"0", 0}, TIntegerCase{"12", 12}, TIntegerCase{"-3", -3},
                                           TIntegerCase{"+4", 4}, TIntegerCase{"0x1F", 31}, TIntegerCase{"$10", 16},
                                           TIntegerCase{"2147483647", 2147483647},
                                           TIntegerCase{"-2147483648", -2147483647 - 1}, TIntegerCase{"2147483648", 99},
                                           TIntegerCase{"--5", 99}, TIntegerCase{"1a", 99}, TIntegerCase{"yes", 99},
                                           TIntegerCase{"", 99}, TIntegerCase{"-", 99}));

}  // namespace
}  // namespace nuvra
