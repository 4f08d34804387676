// The knot behaviours that callers rely on most, one case each.

#include <gtest/gtest.h>

#include <functional>

#include "cuKnot.h"

namespace nuvra {
namespace {

using enum TKnotStyle;

// Pairs a readable name with a check, so each knot behaviour runs and reports as its own
// parameterised test.
struct TEdgeCase {
  std::string Name;
  std::function<void()> Check;
};

// Prints only the name, because the std::function member has no useful printed form.
void PrintTo(const TEdgeCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }

class KnotEdgeCases : public testing::TestWithParam<TEdgeCase> {};

TEST_P(KnotEdgeCases, Hold) { GetParam().Check(); }

// The last argument turns each case's name into its test name, so names must be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnotEdgeCases,
    testing::Values(TEdgeCase{"ResultOnOneLine",
                              [] {
                                TKnot result("Result");
                                // Without indents and line breaks the whole tree fits on one line,
                                // but the root still ends with CRLF. The ampersand is escaped
                                // inside the attribute.
                                result.SetTreeStyle({nsNoIndents, nsNoReturns});
                                TKnot* client = result.AddKnot("Client");
                                client->WriteStr("ID", "15");
                                client->WriteStr("Name", "Smith & Sons");
                                EXPECT_EQ(result.AsText(),
                                          "<Result><Client ID=\"15\" Name=\"Smith &amp; Sons\"/></Result>\r\n");
                              }},
                    TEdgeCase{"CrLfValueIsEncodedAndReadBack",
                              [] {
                                TKnot knot("K");
                                knot.WriteStr("V", "a\r\nb");
                                // CR and LF are written as character references, so the value
                                // stays inside a single attribute and parses back unchanged.
                                EXPECT_EQ(knot.AsText(), "<K V=\"a&#13;&#10;b\"/>\r\n");
                                TKnot read;
                                read.SetAsText(knot.AsText());
                                EXPECT_EQ(read.ReadStr("V"), "a\r\nb");
                              }},
                    TEdgeCase{"SameNameTwiceGivesTwoAttributesAndReadsTheFirst",
                              [] {
                                TKnot knot("K");
                                knot.WriteStr("A", "1");
                                knot.WriteStr("A", "2");
                                // Plain WriteStr appends rather than replaces, which gives two
                                // attributes with the same name. Reads take the first.
                                EXPECT_EQ(knot.AsText(), "<K A=\"1\" A=\"2\"/>\r\n");
                                EXPECT_EQ(knot.ReadStr("A"), "1");
                              }},
                    TEdgeCase{"ParamWithoutValueIsABareNameAndReadsEmpty",
                              [] {
                                TKnot knot("K");
                                knot.WriteParam("Flag");
                                EXPECT_EQ(knot.AsText(), "<K Flag/>\r\n");
                                TKnot read;
                                read.SetAsText(knot.AsText());
                                // A bare name has no value at all, and ReadStr returns that as
                                // empty text rather than the default.
                                EXPECT_FALSE(read.FindParam("Flag")->HasValue());
                                EXPECT_EQ(read.ReadStr("Flag", "default"), "");
                              }},
                    TEdgeCase{"ReadIntRangeAppliesOnlyWithDifferentBounds",
                              [] {
                                TKnot knot("K");
                                knot.WriteStr("V", "11");
                                // 11 lies outside 1..10, so the default -1 is returned. With the
                                // equal bounds 3..3 no range applies and 11 comes through.
                                EXPECT_EQ(knot.ReadInt("V", -1, 1, 10), -1);
                                EXPECT_EQ(knot.ReadInt("V", -1, 3, 3), 11);
                              }},
                    TEdgeCase{"ReadFloatAcceptsADecimalComma",
                              [] {
                                TKnot knot("K");
                                knot.WriteStr("V", "1,5");
                                // The comma is taken as the decimal separator, so "1,5" reads as
                                // 1.5.
                                EXPECT_DOUBLE_EQ(knot.ReadFloat("V", 0), 1.5);
                              }},
                    TEdgeCase{"ReadDateOfADayFirstTextGivesTheDefault",
                              [] {
                                TKnot knot("K");
                                knot.WriteStr("V", "05.03.2024");
                                // Dates are read year first, so day-first text gives the default.
                                EXPECT_DOUBLE_EQ(knot.ReadDate("V", -1), -1);
                              }},
                    TEdgeCase{"ReadStreamOfAnOddLengthTextFailsAndEmptiesTheStream",
                              [] {
                                TKnot knot("K");
                                knot.WriteStr("V", "ABC");
                                std::string bytes = "old";
                                // Three hex digits cannot make whole bytes, so the read fails and
                                // the old contents are cleared rather than kept.
                                EXPECT_FALSE(knot.ReadStream("V", bytes));
                                EXPECT_EQ(bytes, "");
                              }},
                    TEdgeCase{"ClosingTagWithASpaceIsNotRecognised",
                              [] {
                                TKnot knot;
                                // With a space before '>' the closing tag is not matched, and the
                                // parse leaves the structure flagged as invalid.
                                knot.SetAsText("<a></a >");
                                EXPECT_TRUE(knot.IsInvalidStructure());
                              }},
                    TEdgeCase{"OnlyACommentIsInvalidUnlessEmptyIsValid",
                              [] {
                                TKnot knot;
                                knot.SetAsText("<!-- c -->");
                                EXPECT_TRUE(knot.IsInvalidStructure());
                                // The style is set before the second parse so that the
                                // comment-only text is judged under nsEmptyIsValid.
                                knot.SetTreeStyle({nsEmptyIsValid});
                                knot.SetAsText("<!-- c -->");
                                EXPECT_FALSE(knot.IsInvalidStructure());
                              }},
                    TEdgeCase{"AssignDoesNotCarryTheValue",
                              [] {
                                TKnot source("S");
                                source.SetKnotValue("value");
                                source.WriteStr("A", "1");
                                TKnot target;
                                target.Assign(source);
                                // Assign copies the parameters but leaves the target's value
                                // empty.
                                EXPECT_EQ(target.KnotValue(), "");
                                EXPECT_EQ(target.ReadStr("A"), "1");
                              }},
                    TEdgeCase{"CodeZeroIsWrittenAsACharacterReference",
                              [] {
                                TKnot knot("K");
                                // The length is passed explicitly so that the embedded zero byte
                                // stays in the string.
                                knot.WriteStr("V", std::string("a\0b", 3));
                                EXPECT_EQ(knot.AsText(), "<K V=\"a&#0;b\"/>\r\n");
                                TKnot read;
                                read.SetAsText(knot.AsText());
                                EXPECT_EQ(read.ReadStr("V"), std::string("a\0b", 3));
                              }}),
    [](const testing::TestParamInfo<TEdgeCase>& AInfo) { return AInfo.param.Name; });

}  // namespace
}  // namespace nuvra
