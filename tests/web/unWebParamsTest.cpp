/*
 * Checks the helpers that read the worker's "name=value" parameters: decoding the front end's
 * markers, finding one parameter, collecting prefixed dynamic values, and parsing booleans, dates
 * and comma-separated IDs. ExpandWebParams drops empty parameters. It replaces a
 * "CommandLineParamsFile=path" entry in place with the lines of that file, whatever its encoding.
 * It refuses anything that is not a regular file within 16 MiB, and the error it raises names the
 * path.
 */
#include "unWebParams.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "TempFolder.h"
#include "cuException.h"
#include "cuText.h"

namespace nuvra {
namespace {

struct TDecodeCase {
  std::string Value;
  std::string Expected;
};

TEST(DecodeWebValue, DecodesTheFrontEndsMarkers) {
  // Only the exact lowercase words "undefined" and "null" become empty. {BR} becomes CRLF and
  // {QUOTE} becomes a double quote, and both markers count only in uppercase.
  const TDecodeCase cases[] = {
      {"undefined", ""},        {"null", ""},
      {"Null", "Null"},         {"nullx", "nullx"},
      {"a{BR}b", "a\r\nb"},     {"say {QUOTE}hi{QUOTE}", "say \"hi\""},
      {"{BR}{BR}", "\r\n\r\n"}, {"{br}", "{br}"},
      {"plain", "plain"},       {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeWebValue(c.Value), c.Expected) << c.Value;
}

TEST(FindWebParam, MatchesTheExactNameBeforeTheEqualsSign) {
  // The name must match case-sensitively up to the '=', and the first match wins. Values are
  // decoded, so "city=null" gives "".
  const std::vector<std::string> params = {"Name=John", "namex=1", "name=", "name=second", "city=null"};
  std::string value = "untouched";
  EXPECT_TRUE(FindWebParam(params, "name", value));
  EXPECT_EQ(value, "");  // "name=" counts as found, the first occurrence wins
  EXPECT_TRUE(FindWebParam(params, "Name", value));
  EXPECT_EQ(value, "John");
  EXPECT_TRUE(FindWebParam(params, "city", value));
  EXPECT_EQ(value, "");
  value = "untouched";
  EXPECT_FALSE(FindWebParam(params, "nam", value));
  EXPECT_FALSE(FindWebParam(params, "NAME", value));
  // A failed lookup leaves the output value untouched.
  EXPECT_EQ(value, "untouched");
}

TEST(ExtractWebDynValues, GivesItemsAndDecodedValuesInOrder) {
  // Each "service_" parameter gives the rest of its name as the item and its decoded value.
  // "service_C9", which has no '=', is skipped, and "service_=x" gives an empty item.
  const std::vector<std::string> params = {"service_A1=2", "other=5", "service_B7=1{BR}", "service_C9", "service_=x"};
  TIDs items;
  std::vector<std::string> values;
  ExtractWebDynValues(params, "service_", items, values);
  EXPECT_EQ(items, (TIDs{"A1", "B7", ""}));
  EXPECT_EQ(values, (std::vector<std::string>{"2", "1\r\n", "x"}));
}

TEST(WebStrToBool, AcceptsTheTrueWordsOnly) {
  for (std::string_view yes : {"1", "+", "on", "ON", "true", "True", "t", "T", "yes", "YES", "y", "Y"})
    EXPECT_TRUE(WebStrToBool(yes)) << yes;
  // Only the listed words are true. Any extra character or surrounding space makes the value
  // false.
  for (std::string_view no : {"", "0", "-", "false", "no", "2", " 1", "1 ", "yes!", "oN1", "+1"})
    EXPECT_FALSE(WebStrToBool(no)) << no;
}

struct TDateCase {
  std::string Text;
  int Year, Month, Day;  // 0 0 0: no date
};

TEST(WebStrToDate, ReadsTheThreeShapes) {
  // The year-first shape accepts -, . or / as separators, even mixed. The day-first shape takes .
  // or /. A two-digit year means 20yy, so "31-12-99" gives 2099. Fields must be zero-padded, years
  // must lie between 1000 and 2999, and the date must exist: 2024-02-29 is accepted, 2023-02-29 is
  // not.
  const TDateCase cases[] = {
      {"2024-03-05", 2024, 3, 5}, {"2024.03.05", 2024, 3, 5},
      {"2024/03-05", 2024, 3, 5}, {"05.03.2024", 2024, 3, 5},
      {"05/03/2024", 2024, 3, 5}, {"05.03.24", 2024, 3, 5},
      {"31-12-99", 2099, 12, 31}, {"2024-02-29", 2024, 2, 29},
      {"1000-01-01", 1000, 1, 1}, {"2999-12-31", 2999, 12, 31},
      {"2024-02-30", 0, 0, 0},    {"2023-02-29", 0, 0, 0},
      {"2024-04-31", 0, 0, 0},    {"2024/3/5", 0, 0, 0},
      {"0999-01-01", 0, 0, 0},    {"3000-01-01", 0, 0, 0},
      {"2024-13-01", 0, 0, 0},    {"2024-00-10", 0, 0, 0},
      {"2024-01-00", 0, 0, 0},    {"2024_03_05", 0, 0, 0},
      {"2024-0a-05", 0, 0, 0},    {"", 0, 0, 0},
      {"05.03.2024 ", 0, 0, 0},   {"5.3.2024", 0, 0, 0},
      {"+5.03.24", 0, 0, 0},      {"05.-3.24", 0, 0, 0},
  };
  for (const auto& c : cases) {
    // A date that cannot be read yields TDateTime 0.
    const TDateTime expected = c.Year == 0 ? 0 : EncodeDate(c.Year, c.Month, c.Day);
    EXPECT_EQ(WebStrToDate(c.Text), expected) << c.Text;
  }
}

TEST(ParamToIDs, DropsEmptyPieces) {
  // Pieces that are empty, whether between two commas or after the last one, are dropped.
  EXPECT_EQ(ParamToIDs("a,,b,"), (TIDs{"a", "b"}));
  EXPECT_EQ(ParamToIDs(""), TIDs{});
  EXPECT_EQ(ParamToIDs(",,"), TIDs{});
}

class ExpandWebParamsTest : public ::testing::Test {
 protected:
  test::TTempFolder FFolder;
};

TEST_F(ExpandWebParamsTest, DropsEmptyParametersAndKeepsOthersInOrder) {
  EXPECT_EQ(ExpandWebParams({"a=1", "", "b=2"}), (std::vector<std::string>{"a=1", "b=2"}));
}

struct TEncodingCase {
  const char* Name;
  TTextEncoding Encoding;
  bool WithMark;
};

TEST_F(ExpandWebParamsTest, ReplacesAParamsFileByItsLinesInEveryEncoding) {
  // The text mixes CRLF, LF and lone CR line ends. "\r\r" yields an empty line, which is kept,
  // unlike the empty parameters dropped above. The final CRLF adds no trailing empty line.
  const std::string text = "command=AddClient\r\nname=Иван Петров\nnote=a b\r\rlast=1\r\n";
  const TEncodingCase cases[] = {
      {"utf8-bom.txt", TTextEncoding::teUtf8, true},       {"utf8.txt", TTextEncoding::teUtf8, false},
      {"utf16le.txt", TTextEncoding::teUtf16LE, true},     {"utf16be.txt", TTextEncoding::teUtf16BE, true},
      {"cp1251.txt", TTextEncoding::teWindows1251, false},
  };
  for (const auto& c : cases) {
    // The BOM, where present, is written before the encoded bytes. UTF-8 without a BOM and
    // Windows-1251 must also decode to the same lines.
    const std::string bytes = (c.WithMark ? ByteOrderMark(c.Encoding) : "") + EncodeText(text, c.Encoding);
    const std::string file = FFolder.WriteFile(c.Name, bytes);
    // The file's lines replace the CommandLineParamsFile entry exactly where it stood, between
    // db=x and tail=2.
    EXPECT_EQ(
        ExpandWebParams({"db=x", "CommandLineParamsFile=" + file, "tail=2"}),
        (std::vector<std::string>{"db=x", "command=AddClient", "name=Иван Петров", "note=a b", "", "last=1", "tail=2"}))
        << c.Name;
  }
}

TEST_F(ExpandWebParamsTest, DecodesTheFileName) {
  // The path itself is decoded first, so {QUOTE} in the parameter names the file that has real
  // quotes in its name.
  FFolder.WriteFile("say\"hi\".txt", "x=1");
  EXPECT_EQ(ExpandWebParams({"CommandLineParamsFile=" + FFolder / "say{QUOTE}hi{QUOTE}.txt"}),
            (std::vector<std::string>{"x=1"}));
}

TEST_F(ExpandWebParamsTest, AMissingFileRaisesAClearError) {
  try {
    ExpandWebParams({"CommandLineParamsFile=" + FFolder / "missing.txt"});
    FAIL() << "no exception";
  } catch (const EFileNotFound& E) {
    EXPECT_NE(std::string(E.what()).find("missing.txt"), std::string::npos);
  }
}

// 16 × 1024 × 1024 = 16777216 bytes, the largest parameter file these tests expect to be read.
constexpr std::size_t cParamsFileLimit = 16 * 1024 * 1024;

struct TRefusedFileCase {
  const char* Name;
  // Makes the file to name in the temporary folder (or names a system one) and returns its name.
  std::function<std::string(const test::TTempFolder&)> Make;
};

// Each of these once made the worker run out of memory (a device without end), wait forever (a FIFO without
// a writer) or read a huge file; each must fail at once with an error that names the file.
TEST_F(ExpandWebParamsTest, RefusesAnythingButARegularFileWithinTheLimit) {
  // Each lambda creates its object when called: a named pipe made with mkfifo and mode 0600, a
  // folder, or a file one byte over the limit.
  const TRefusedFileCase cases[] = {
      {"endless device", [](const test::TTempFolder&) { return std::string("/dev/zero"); }},
      {"FIFO without a writer",
       [](const test::TTempFolder& AFolder) {
         const std::string name = AFolder / "params.fifo";
         EXPECT_EQ(::mkfifo(name.c_str(), 0600), 0);
         return name;
       }},
      {"folder",
       [](const test::TTempFolder& AFolder) {
         std::filesystem::create_directory(AFolder / "params.dir");
         return AFolder / "params.dir";
       }},
      {"one byte over the limit",
       [](const test::TTempFolder& AFolder) {
         return AFolder.WriteFile("params.big", std::string(cParamsFileLimit + 1, 'a'));
       }},
  };
  for (const auto& c : cases) {
    const std::string file = c.Make(FFolder);
    try {
      ExpandWebParams({"CommandLineParamsFile=" + file});
      ADD_FAILURE() << c.Name << ": no exception";
    } catch (const Exception& E) {
      // Whatever the reason for refusing it, the message must contain the path.
      EXPECT_NE(std::string(E.what()).find(file), std::string::npos) << c.Name << ": " << E.what();
    }
  }
}

TEST_F(ExpandWebParamsTest, ReadsAFileOfExactlyTheLimit) {
  // "a=" plus limit−2 bytes makes a file of exactly 16777216 bytes, which is read as a single line
  // of that length.
  const std::string file = FFolder.WriteFile("params.txt", "a=" + std::string(cParamsFileLimit - 2, 'b'));
  const std::vector<std::string> params = ExpandWebParams({"CommandLineParamsFile=" + file});
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params[0].size(), cParamsFileLimit);
}

TEST_F(ExpandWebParamsTest, TheKeyIsCaseSensitive) {
  // Only the exact key is expanded. A lowercase one stays an ordinary parameter, and the file it
  // names is never opened.
  EXPECT_EQ(ExpandWebParams({"commandlineparamsfile=/nonexistent"}),
            (std::vector<std::string>{"commandlineparamsfile=/nonexistent"}));
}

}  // namespace
}  // namespace nuvra
