/*
 * Tests the XML and HTML code writers: the line buffer with its indentation and CR LF endings, the
 * tag forms, and the static escape and unescape functions. The escape and unescape functions run
 * through parameter tables, whose PrintTo names each case in the test output by its quoted input.
 */
#include "cuCodeWriters.h"

#include <gtest/gtest.h>

#include "CaseText.h"

namespace nuvra {
namespace {

// The indent is written once, at the first write of a line, at the level then current: "xy" gets
// one tab, "deep" two, and CloseTag after two LevelDec none.
TEST(TCodeWriter, IndentsOnlyEmptyLinesByLevelAndEndsEveryLineWithCrLf) {
  TCustomXmlCodeWriter writer;
  writer.OpenTag("a");
  writer.Writeln();
  writer.LevelInc();
  writer.Write("x");
  writer.Write("y");  // the line is not empty any more: no second indent
  writer.Writeln();
  writer.LevelInc();
  writer.Writeln("deep");
  writer.LevelDec();
  writer.LevelDec();
  writer.CloseTag("a");
  EXPECT_EQ(writer.Text(), "<a>\r\n\txy\r\n\t\tdeep\r\n</a>\r\n");
}

// Without returns Writeln starts no new line, so "a" and "b" share one; without indents LevelInc
// adds no tab, and Text still ends with CR LF.
TEST(TCodeWriter, WithoutReturnsOrIndentsEverythingStaysOnOneLine) {
  TCustomXmlCodeWriter writer;
  writer.SetUseReturns(false);
  writer.SetUseIndents(false);
  writer.LevelInc();
  writer.Writeln("a");
  writer.Writeln("b");
  EXPECT_EQ(writer.Lines().size(), 1u);
  EXPECT_EQ(writer.Text(), "ab\r\n");
}

// Write takes a printf-style format; Clear also resets the level, so "z" has no tab.
TEST(TCodeWriter, EmptyWritesAddNothingAndClearStartsOver) {
  TCustomXmlCodeWriter writer;
  writer.Write("");
  EXPECT_TRUE(writer.Lines().empty());
  EXPECT_EQ(writer.Text(), "");
  writer.LevelInc();
  writer.Write("%s=%d", "n", 5);
  EXPECT_EQ(writer.Text(), "\tn=5\r\n");
  writer.Clear();
  EXPECT_EQ(writer.Level(), 0);
  writer.Write("z");
  EXPECT_EQ(writer.Text(), "z\r\n");
}

// BeginTag leaves the tag open for flags and params; WriteParam writes the value bare,
// WriteParamQuote in double quotes; EndTag closes with ">", EndTagAndClose and OpenTagAndClose
// with "/>".
TEST(TCustomXmlCodeWriter, WritesTheTagForms) {
  TXmlCodeWriter writer;
  writer.BeginTag("a");
  writer.WriteFlag("f");
  writer.WriteParam("p", "1");
  writer.WriteParamQuote("q", "x y");
  writer.EndTag();
  writer.OpenTagAndClose("b");
  writer.BeginTag("c");
  writer.EndTagAndClose();
  writer.CloseTag("a");
  EXPECT_EQ(writer.Text(), "<a f p=1 q=\"x y\"><b/><c/></a>\r\n");
}

struct TEscapeCase {
  std::string Text;
  bool Simple;
  std::string Expected;
  bool NeedQuotes;
  friend void PrintTo(const TEscapeCase& ACase, std::ostream* AOut) {
    test::PrintQuoted(ACase.Text, *AOut);
    if (ACase.Simple) *AOut << " simple";
  }
};

class StringToXmlString : public testing::TestWithParam<TEscapeCase> {};

TEST_P(StringToXmlString, EscapesAndTellsWhetherQuotesAreNeeded) {
  // Starting from the opposite of the expected value proves the function sets the flag rather than
  // leaving it alone.
  bool needQuotes = !GetParam().NeedQuotes;
  EXPECT_EQ(TXmlCodeWriter::StringToXmlString(GetParam().Text, GetParam().Simple, needQuotes), GetParam().Expected);
  EXPECT_EQ(needQuotes, GetParam().NeedQuotes);
}

// Without Simple, & " < > and control characters become entities and a space asks for quotes; with
// Simple a double quote is doubled, & < > and control characters are kept, and a quote, slash, >,
// CR or LF asks for quotes but a tab does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringToXmlString,
    testing::Values(TEscapeCase{"plain", false, "plain", false}, TEscapeCase{"", false, "", false},
                    TEscapeCase{"a b", false, "a b", true},
                    TEscapeCase{"a&b\"c<d>e", false, "a&amp;b&quot;c&lt;d&gt;e", false},
                    TEscapeCase{"x\r\ny\t", false, "x&#13;&#10;y&#9;", false},
                    TEscapeCase{std::string("\x01\x1F", 2), false, "&#1;&#31;", false},
                    TEscapeCase{std::string("a\0b", 3), false, "a&#0;b", false},
                    TEscapeCase{"it's/ok", false, "it's/ok", false},
                    TEscapeCase{"Привет мир", false, "Привет мир", true}, TEscapeCase{"a\"b", true, "a\"\"b", true},
                    TEscapeCase{"a&b<c", true, "a&b<c", false}, TEscapeCase{"a/b", true, "a/b", true},
                    TEscapeCase{"a>b", true, "a>b", true}, TEscapeCase{"a\nb", true, "a\nb", true},
                    TEscapeCase{"a\rb", true, "a\rb", true}, TEscapeCase{"a\tb", true, "a\tb", false}));

// The tables pass AmpCount as the number of "&" in the text, or 0 to decode no entity; QuoteCount
// -1 reduces every doubled quote, 0 none.
struct TUnescapeCase {
  std::string Text;
  int QuoteCount;
  int AmpCount;
  std::string Expected;
  friend void PrintTo(const TUnescapeCase& ACase, std::ostream* AOut) {
    test::PrintQuoted(ACase.Text, *AOut);
    *AOut << " quotes " << ACase.QuoteCount << " amps " << ACase.AmpCount;
  }
};

class XmlStringToString : public testing::TestWithParam<TUnescapeCase> {};

TEST_P(XmlStringToString, ReducesQuotesAndDecodesEntities) {
  EXPECT_EQ(TXmlCodeWriter::XmlStringToString(GetParam().Text, GetParam().QuoteCount, GetParam().AmpCount),
            GetParam().Expected);
}

// Decimal references up to 65535 are decoded to UTF-8; larger, empty or hexadecimal ones and
// unknown names stay as text. A surrogate pair becomes one four-byte character, a lone high
// surrogate the replacement character; an odd quote stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlStringToString,
    testing::Values(TUnescapeCase{"a&amp;b\"\"c", 0, 0, "a&amp;b\"\"c"},
                    TUnescapeCase{"&quot;&lt;&gt;&amp;", 0, 4, "\"<>&"},
                    TUnescapeCase{"&#13;&#10;&#0;", 0, 3, std::string("\r\n\0", 3)},
                    TUnescapeCase{"&#1060;", 0, 1, "Ф"}, TUnescapeCase{"&#65535;", 0, 1, "\xEF\xBF\xBF"},
                    TUnescapeCase{"&#65536;", 0, 1, "&#65536;"}, TUnescapeCase{"&#;&#x41;", 0, 2, "&#;&#x41;"},
                    TUnescapeCase{"&nbsp;&amp;", 0, 2, "&nbsp;&"}, TUnescapeCase{"a & b", 0, 1, "a & b"},
                    TUnescapeCase{"a & b;&lt;", 0, 2, "a & b;<"}, TUnescapeCase{"&&amp;", 0, 2, "&&"},
                    TUnescapeCase{"&#55357;&#56832;", 0, 2, "\xF0\x9F\x98\x80"},
                    TUnescapeCase{"&#55357;x", 0, 1, "\xEF\xBF\xBDx"}, TUnescapeCase{"a\"\"b\"\"c", -1, 0, "a\"b\"c"},
                    TUnescapeCase{"\"\"\"\"", -1, 0, "\"\""}, TUnescapeCase{"a\"\"b\"\"c", 2, 0, "a\"\"b\"c"},
                    TUnescapeCase{"\"\"\"", -1, 0, "\"\""}, TUnescapeCase{"&quot;\"\"", -1, 1, "\"\""}));

struct THtmlCase {
  std::string Text;
  std::string Expected;
  friend void PrintTo(const THtmlCase& ACase, std::ostream* AOut) { test::PrintQuoted(ACase.Text, *AOut); }
};

class StringToHtmlString : public testing::TestWithParam<THtmlCase> {};

TEST_P(StringToHtmlString, Escapes) {
  EXPECT_EQ(THtmlCodeWriter::StringToHtmlString(GetParam().Text), GetParam().Expected);
}

// Unlike the XML form an apostrophe is escaped, while CR and LF stay; a tab and other control
// characters become references, and non-ASCII text is unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, StringToHtmlString,
                         testing::Values(THtmlCase{"a&b\"c<d>e", "a&amp;b&quot;c&lt;d&gt;e"},
                                         THtmlCase{"it's", "it&#39;s"}, THtmlCase{"a\r\nb", "a\r\nb"},
                                         THtmlCase{"a\tb\x1F", "a&#9;b&#31;"}, THtmlCase{"Дом 5", "Дом 5"}));

// In HTML WriteParam always quotes and escapes the value; empty content adds nothing, and WriteTag
// writes a tag without a closing one.
TEST(THtmlCodeWriter, WritesEscapedContentAndQuotedParams) {
  THtmlCodeWriter writer;
  writer.BeginTag("a");
  writer.WriteParam("title", "x \"y\"");
  writer.EndTag();
  writer.WriteContent("");
  writer.WriteContent("1 < 2");
  writer.CloseTag("a");
  writer.WriteTag("br");
  EXPECT_EQ(writer.Text(), "<a title=\"x &quot;y&quot;\">1 &lt; 2</a><br>\r\n");
}

}  // namespace
}  // namespace nuvra
