// Knot structure, parameters, typed values, paths, sorting, copying and the processed flags.

#include "cuKnot.h"

#include <gtest/gtest.h>

#include "CaseText.h"
#include "cuDateTime.h"

namespace nuvra {
namespace {

using enum TKnotStyle;

// Walks the sub-nodes through the TNode sibling links and casts each one to TKnot. The cast holds
// because a knot accepts only knots as subs, as OnlyKnotsMayBePlacedUnderAKnot shows.
std::vector<std::string> SubNames(const TKnot& AKnot) {
  std::vector<std::string> names;
  for (const TNode* node = AKnot.FirstSub(); node != nullptr; node = node->NextSibling())
    names.push_back(static_cast<const TKnot*>(node)->Name());
  return names;
}

TEST(TKnot, AddFindGetAndRemoveSubKnots) {
  TKnot root("Root");
  TKnot* a1 = root.AddKnot("A");
  TKnot* b = root.AddKnot("B");
  TKnot* a2 = root.AddKnot("A");
  EXPECT_EQ(root.KnotCount(), 3u);
  // FindKnot returns the first match in order, and FindNextSiblingKnot searches onward from a
  // given knot, returning null after the last match.
  EXPECT_EQ(root.FindKnot("A"), a1);
  EXPECT_EQ(root.FindKnot("a"), nullptr);  // names are case-sensitive
  EXPECT_EQ(a1->FindNextSiblingKnot("A"), a2);
  EXPECT_EQ(a2->FindNextSiblingKnot("A"), nullptr);
  EXPECT_EQ(root.GetKnot("B"), b);
  // C is absent, so GetKnot appends it, which is why C is now the last knot.
  TKnot* c = root.GetKnot("C");
  EXPECT_EQ(root.LastKnot(), c);
  EXPECT_EQ(c->OwnerKnot(), &root);
  // RemoveKnot removes only the first A. The later A stays between B and C.
  root.RemoveKnot("A");
  EXPECT_EQ(SubNames(root), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(root.FirstKnot(), b);
  EXPECT_EQ(b->NextSiblingKnot(), a2);
  EXPECT_EQ(a2->PreviousSiblingKnot(), b);
}

TEST(TKnot, FindKnotByParameterValue) {
  TKnot root("Root");
  root.AddKnot("Room")->WriteStr("ID", "1");
  TKnot* second = root.AddKnot("Room");
  second->WriteStr("ID", "2");
  root.AddKnot("Room");
  EXPECT_EQ(root.FindKnot("ID", "2"), second);
  EXPECT_EQ(root.FindKnot("ID", "3"), nullptr);
  // The third Room has no ID, and an absent parameter compares as empty text, so it matches the
  // empty value.
  EXPECT_EQ(root.FindKnot("ID", ""), root.LastKnot());  // absent parameter reads as the empty text
}

TEST(TKnot, GetKnotByPathCreatesOnlyWhenAsked) {
  TKnot root("Root");
  // With create set to false a missing path gives null and adds nothing, not even the first
  // segment.
  EXPECT_EQ(root.GetKnotByPath("A.B.C", false), nullptr);
  EXPECT_EQ(root.KnotCount(), 0u);
  TKnot* c = root.GetKnotByPath("A.B.C", true);
  ASSERT_NE(c, nullptr);
  // The path joins names with dots, starting from the root's own name.
  EXPECT_EQ(c->Path(), "Root.A.B.C");
  EXPECT_EQ(root.GetKnotByPath("A.B.C", false), c);
  EXPECT_EQ(root.GetKnotByPath("A.X", false), nullptr);
}

TEST(TKnot, PathsNumberSubKnotsUnderDynamicChildren) {
  TKnot root("Root");
  TKnot* list = root.AddKnot("List");
  list->SetDynamicChildren();
  list->AddKnot("Item");
  TKnot* item = list->AddKnot("Item");
  item->WriteStr("ID", "x");
  EXPECT_EQ(list->Path(), "Root.List");
  // Under a knot with dynamic children, sub-knots in a path carry a one-based index, so the second
  // Item is Item[2]. List itself has no index.
  EXPECT_EQ(item->Path(), "Root.List.Item[2]");
  // A parameter's path is its knot's path followed by the parameter name.
  EXPECT_EQ(item->Params().front()->Path(), "Root.List.Item[2].ID");
}

TEST(TKnot, TreeStyleIsSharedAndAdoptedByAttachedKnots) {
  TKnot root("Root");
  TKnot* sub = root.AddKnot("Sub");
  // The style is set after Sub was added and still reaches Sub, so the tree style is shared rather
  // than copied when a knot is created.
  root.SetTreeStyle({nsNoIndents, nsNoReturns});
  EXPECT_EQ(sub->TreeStyle(), (TKnotStyles{nsNoIndents, nsNoReturns}));
  TKnot* added = sub->AddKnot("Added");
  EXPECT_TRUE(added->HasStyle(nsNoReturns));

  auto* loose = new TKnot("Loose");
  loose->AddKnot("Inner");
  // Loose and its Inner sub-knot are built outside the tree. Once attached, Inner reports the
  // tree's style.
  loose->SetOwnerKnot(sub);
  EXPECT_EQ(static_cast<TKnot*>(loose->FirstSub())->TreeStyle(), (TKnotStyles{nsNoIndents, nsNoReturns}));

  sub->SetCustomExcludedStyle({nsNoReturns});
  sub->SetCustomIncludedStyle({nsSimpleEncode});
  // The actual style is the tree style minus the excluded set plus the included set: {nsNoIndents,
  // nsNoReturns} minus nsNoReturns plus nsSimpleEncode.
  EXPECT_EQ(sub->ActualStyle(), (TKnotStyles{nsNoIndents, nsSimpleEncode}));
}

TEST(TKnot, AKnotOwnedByAnotherKindOfNodeIsARoot) {
  TNode holder;
  auto* knot = new TKnot("Settings");
  // The owner is a plain TNode, so OwnerKnot is null and the knot's path and text start from it as
  // a root.
  knot->SetOwner(&holder);
  knot->AddKnot("Sub");
  EXPECT_EQ(knot->OwnerKnot(), nullptr);
  EXPECT_EQ(knot->Path(), "Settings");
  EXPECT_EQ(knot->AsText(), "<Settings>\r\n\t<Sub/>\r\n</Settings>\r\n");
  // A sub-knot written on its own has no indent and ends with CRLF, like a root.
  EXPECT_EQ(knot->FirstKnot()->AsText(), "<Sub/>\r\n");  // a sub-knot written alone ends like a root
}

TEST(TKnot, OnlyKnotsMayBePlacedUnderAKnot) {
  TKnot root("Root");
  TNode node;
  // The call throws and leaves the knot with no sub-node.
  EXPECT_ANY_THROW(node.SetOwner(&root));
  EXPECT_EQ(root.FirstSub(), nullptr);
}

TEST(TKnot, RewriteStyleReusesTheFirstParameterOfAName) {
  TKnot rewriting("K");
  rewriting.SetTreeStyle({nsAllowRewriteParams});
  rewriting.WriteStr("A", "1");
  // With nsAllowRewriteParams the second write to A overwrites the first parameter instead of
  // appending, so one parameter holds 2.
  rewriting.WriteInt("A", 2);
  EXPECT_EQ(rewriting.Params().size(), 1u);
  EXPECT_EQ(rewriting.ReadInt("A", 0), 2);
}

TEST(TKnot, ParamNamesRemovalAndFoundValue) {
  TKnot knot("K");
  knot.WriteStr("A", "1");
  knot.WriteStr("B", "2");
  knot.WriteStr("A", "3");
  // RemoveParam removes only the first A. A=3 remains, now after B.
  knot.RemoveParam("A");
  std::vector<std::string> names;
  knot.GetParamNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "A"}));
  std::string value;
  // FoundValue reports whether the name is present and fills the value. A miss returns false.
  EXPECT_TRUE(knot.FoundValue("A", value));
  EXPECT_EQ(value, "3");
  EXPECT_FALSE(knot.FoundValue("C", value));
  EXPECT_TRUE(knot.HasParam("B"));
  knot.ClearParams();
  // With no parameters, sub-knots or value left, the knot counts as empty.
  EXPECT_TRUE(knot.IsEmpty());
}

TEST(TKnot, ParamLookupFindsLongNamesThatShareTheirFirstEightCharacters) {
  TKnot knot("K");
  knot.WriteStr("ParameterOne", "1");
  knot.WriteStr("ParameterTwo", "2");
  // Both names share their first eight characters, so their hashes collide and lookup must still
  // compare the full names.
  EXPECT_EQ(knot.FindParam("ParameterOne")->NameHash(), knot.FindParam("ParameterTwo")->NameHash());
  EXPECT_EQ(knot.ReadStr("ParameterTwo"), "2");
  EXPECT_EQ(knot.ReadStr("ParameterThree", "-"), "-");
}

TEST(TKnot, ParamNameHashIsTheIdentifierHashOfTheFirstEightCharacters) {
  // Compares against TextHash limited to eight characters for empty, short, long and multi-byte
  // names, including ones with a multi-byte character at or just past the eighth position.
  for (const std::string name : {"", "ID", "Name", "ParameterOne", "Имя", "abcdefgЖ", "abcdefghЖ",
                                 "\xF0\x9F\x98\x80"
                                 "ab"})
    EXPECT_EQ(KnotNameHash(name), TextHash(name, 8)) << name;
  // For a two-character name the hash is the first code shifted left by two, xored with the
  // second: 65 << 2 = 260, and 260 ^ 66 = 326.
  EXPECT_EQ(KnotNameHash("AB"), (std::uint32_t('A') << 2) ^ 'B');
}

struct TIntCase {
  std::string Text;
  int Min;
  int Max;
  int Expected;
  friend void PrintTo(const TIntCase& ACase, std::ostream* AOut) {
    test::PrintQuoted(ACase.Text, *AOut);
    *AOut << " in " << ACase.Min << ".." << ACase.Max;
  }
};

class KnotReadInt : public testing::TestWithParam<TIntCase> {};

TEST_P(KnotReadInt, ParsesDecimalAndAppliesTheRangeOnlyWhenBoundsDiffer) {
  TKnot knot("K");
  knot.WriteStr("V", GetParam().Text);
  EXPECT_EQ(knot.ReadInt("V", -7, GetParam().Min, GetParam().Max), GetParam().Expected);
}

// 5 lies within 1..10 and passes, while 11 and 0 fall outside and give -7. Equal bounds such as
// 5..5 or 0..0 turn the range off, so 11 and -3 pass. Empty text, trailing letters and an
// eleven-digit number that overflows int give the default.
INSTANTIATE_TEST_SUITE_P(Cases, KnotReadInt,
                         testing::Values(TIntCase{"5", 1, 10, 5}, TIntCase{"11", 1, 10, -7}, TIntCase{"0", 1, 10, -7},
                                         TIntCase{"11", 5, 5, 11}, TIntCase{"-3", 0, 0, -3}, TIntCase{"", 0, 0, -7},
                                         TIntCase{"12a", 0, 0, -7}, TIntCase{"99999999999", 0, 0, -7}));

struct TFloatCase {
  std::string Text;
  double Min;
  double Max;
  double Expected;
  friend void PrintTo(const TFloatCase& ACase, std::ostream* AOut) {
    test::PrintQuoted(ACase.Text, *AOut);
    *AOut << " in " << ACase.Min << ".." << ACase.Max;
  }
};

class KnotReadFloat : public testing::TestWithParam<TFloatCase> {};

TEST_P(KnotReadFloat, TakesTheLastCommaAsDecimalPoint) {
  TKnot knot("K");
  knot.WriteStr("V", GetParam().Text);
  EXPECT_DOUBLE_EQ(knot.ReadFloat("V", -7, GetParam().Min, GetParam().Max), GetParam().Expected);
}

// Text with two commas, such as "1,000,5", gives the default. "9,99" becomes 9.99, which lies
// inside 1..10, while 11 falls outside it.
INSTANTIATE_TEST_SUITE_P(Cases, KnotReadFloat,
                         testing::Values(TFloatCase{"1,5", 0, 0, 1.5}, TFloatCase{"1.5", 0, 0, 1.5},
                                         TFloatCase{"-2.5E3", 0, 0, -2500}, TFloatCase{"", 0, 0, -7},
                                         TFloatCase{"1,000,5", 0, 0, -7}, TFloatCase{"abc", 0, 0, -7},
                                         TFloatCase{"11", 1, 10, -7}, TFloatCase{"9,99", 1, 10, 9.99}));

TEST(TKnot, BoolsAndNumbersWriteTheirStoredForms) {
  TKnot knot("K");
  knot.WriteBool("T", true);
  knot.WriteBool("F", false);
  // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so the round trip shows that
  // the 64-bit path keeps the integer exact.
  knot.WriteInt64("Big", 9007199254740993LL);
  knot.WriteFloat("Half", 0.5);
  knot.WriteFloat("Large", 1e20);
  knot.WriteFloat("Small", 1.5e-5);
  knot.WriteStr("Other", "yes");
  EXPECT_EQ(knot.ReadStr("T"), "1");
  EXPECT_EQ(knot.ReadStr("F"), "0");
  EXPECT_TRUE(knot.ReadBool("T", false));
  EXPECT_FALSE(knot.ReadBool("F", true));
  EXPECT_TRUE(knot.ReadBool("Other", true));
  EXPECT_FALSE(knot.ReadBool("Missing", false));
  EXPECT_EQ(knot.ReadInt64("Big", 0), 9007199254740993LL);
  EXPECT_EQ(knot.ReadStr("Half"), "0.5");
  // Large and small floats are written with an upper-case E and with no plus sign or leading zeros
  // in the exponent.
  EXPECT_EQ(knot.ReadStr("Large"), "1E20");
  EXPECT_EQ(knot.ReadStr("Small"), "1.5E-5");
  EXPECT_DOUBLE_EQ(knot.ReadFloat("Small", 0), 1.5e-5);
}

TEST(TKnot, DatesAndTimesWriteDotSeparatedYearFirstForms) {
  TKnot knot("K");
  const TDateTime moment = EncodeDateTime(2024, 3, 5, 7, 8, 9, 0);
  knot.WriteDate("D", moment);
  knot.WriteDateTime("DT", moment);
  knot.WriteTime("T", moment);
  // With false the seconds are dropped, so the value reads back as 07:08:00.
  knot.WriteTime("TS", moment, false);
  EXPECT_EQ(knot.ReadStr("D"), "2024.03.05");
  EXPECT_EQ(knot.ReadStr("DT"), "2024.03.05 07:08:09");
  EXPECT_EQ(knot.ReadStr("T"), "07:08:09");
  EXPECT_EQ(knot.ReadStr("TS"), "07:08");
  EXPECT_DOUBLE_EQ(knot.ReadDate("D", -1), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(knot.ReadDateTime("DT", -1), moment);
  EXPECT_DOUBLE_EQ(knot.ReadTime("TS", -1), EncodeTime(7, 8, 0, 0));
}

struct TDateTextCase {
  std::string Text;
  bool Date;
  bool Time;
  TDateTime Expected;
  friend void PrintTo(const TDateTextCase& ACase, std::ostream* AOut) {
    test::PrintQuoted(ACase.Text, *AOut);
    *AOut << (ACase.Date ? " date" : "") << (ACase.Time ? " time" : "");
  }
};

class ExtractDateTimeCases : public testing::TestWithParam<TDateTextCase> {};

TEST_P(ExtractDateTimeCases, ReadsDigitRunsInOrder) {
  // ExtractDateTime reads runs of digits in order: year, month and day when Date is set, then
  // hours, minutes and optional seconds when Time is set.
  EXPECT_DOUBLE_EQ(ExtractDateTime(GetParam().Text, -1, GetParam().Date, GetParam().Time), GetParam().Expected);
}

// An impossible date such as 30 February, a missing day, hour 24, a lone hour, a time that is
// required but absent, and an overlong year each give the default -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractDateTimeCases,
    testing::Values(TDateTextCase{"2024.03.05", true, false, EncodeDate(2024, 3, 5)},
                    TDateTextCase{"2024-3-5 whatever", true, false, EncodeDate(2024, 3, 5)},
                    TDateTextCase{"05.03.2024", true, false, -1},  // day first is not a date
                    TDateTextCase{"2024.02.30", true, false, -1}, TDateTextCase{"2024.03", true, false, -1},
                    TDateTextCase{"12:30", false, true, EncodeTime(12, 30, 0, 0)},
                    TDateTextCase{"12:30:15", false, true, EncodeTime(12, 30, 15, 0)},
                    TDateTextCase{"24:00", false, true, -1}, TDateTextCase{"12", false, true, -1},
                    TDateTextCase{"2024.03.05 10:20", true, true, EncodeDateTime(2024, 3, 5, 10, 20, 0, 0)},
                    TDateTextCase{"2024.03.05", true, true, -1}, TDateTextCase{"99999999999.1.1", true, false, -1}));

TEST(TKnot, ColorsUseNamesUnlessToldOtherwise) {
  // 128 << 16 puts 0x80 in the third byte, which is blue in the layout described below.
  const TColor navy = 128 << 16;
  const TColor custom = 0x123456;  // red 0x56, green 0x34, blue 0x12
  TKnot knot("K");
  knot.WriteColor("Named", navy);
  knot.WriteColor("Hex", custom);
  EXPECT_EQ(knot.ReadStr("Named"), "Navy");
  // Without a matching name the colour is written as six hex digits in red, green, blue order, the
  // reverse of the stored byte order, so 0x123456 gives 563412.
  EXPECT_EQ(knot.ReadStr("Hex"), "563412");

  TKnot plain("K");
  // These styles turn names off and add a leading '#', so navy is written as #000080.
  plain.SetTreeStyle({nsNoNiceColors, nsSharpColorValues});
  plain.WriteColor("C", navy);
  EXPECT_EQ(plain.ReadStr("C"), "#000080");

  knot.WriteStr("Sharp", "#563412");
  knot.WriteStr("Lower", "aqua");
  knot.WriteStr("Bad", "#56341");
  EXPECT_EQ(knot.ReadColor("Named", 0), navy);
  EXPECT_EQ(knot.ReadColor("Hex", 0), custom);
  EXPECT_EQ(knot.ReadColor("Sharp", 0), custom);
  // Names match without regard to case. "aqua" reads as 0xFFFF00, with blue and green full and red
  // zero.
  EXPECT_EQ(knot.ReadColor("Lower", 0), 0xFFFF00);
  // Five hex digits do not make a colour, so the default 7 is returned.
  EXPECT_EQ(knot.ReadColor("Bad", 7), 7);
  EXPECT_EQ(plain.ReadColor("C", 0), navy);
}

TEST(TKnot, StreamsAreWrittenAsHexAndReadBack) {
  const std::string bytes("\x00\x01\xAB\xFF", 4);
  TKnot knot("K");
  knot.WriteStream("Copy", bytes);
  std::string referenced = "ref";
  knot.WriteStreamRef("Ref", referenced);
  referenced = "REF";  // a reference sees the caller's current bytes
  EXPECT_EQ(knot.ReadStr("Copy"), "0001ABFF");
  // The text is taken from the referenced bytes when it is read, so "REF" gives 524546 rather than
  // the bytes that were first written.
  EXPECT_EQ(knot.ReadStr("Ref"), "524546");
  std::string read;
  EXPECT_TRUE(knot.ReadStream("Copy", read));
  EXPECT_EQ(read, bytes);

  knot.WriteStr("Text", "0001abff");
  knot.WriteStr("Odd", "ABC");
  knot.WriteStr("NotHex", "ZZ");
  // Lower-case hex digits are accepted as well.
  EXPECT_TRUE(knot.ReadStream("Text", read));
  EXPECT_EQ(read, bytes);
  read = "kept";
  // A missing parameter counts as success and leaves the buffer untouched. A malformed value, by
  // contrast, empties it.
  EXPECT_TRUE(knot.ReadStream("Missing", read));
  EXPECT_EQ(read, "kept");
  EXPECT_FALSE(knot.ReadStream("Odd", read));
  EXPECT_EQ(read, "");
  read = "x";
  EXPECT_FALSE(knot.ReadStream("NotHex", read));
  EXPECT_EQ(read, "");
}

TEST(TKnot, ClearKeepsOnlyTheTreeStyle) {
  TKnot knot("K");
  knot.SetTreeStyle({nsNoIndents});
  knot.SetCustomIncludedStyle({nsSimpleEncode});
  knot.WriteStr("A", "1");
  knot.SetKnotValue("v");
  knot.AddKnot("S");
  knot.SetAsText("<");  // leaves ksInvalidStructure
  // Clear drops the name, parameters, sub-knots, value, state flags and custom styles. Only the
  // tree style survives.
  knot.Clear();
  EXPECT_TRUE(knot.IsEmpty());
  EXPECT_EQ(knot.Name(), "");
  EXPECT_TRUE(knot.State().IsEmpty());
  EXPECT_TRUE(knot.CustomIncludedStyle().IsEmpty());
  EXPECT_EQ(knot.TreeStyle(), TKnotStyles{nsNoIndents});
}

TEST(TKnot, EmptinessAndEmptyStructure) {
  TKnot knot("K");
  EXPECT_TRUE(knot.IsEmpty());
  knot.SetKnotValue("v");
  EXPECT_FALSE(knot.IsEmpty());
  EXPECT_TRUE(knot.IsEmptyStructure());  // the value does not count
  knot.AddKnot("A")->AddKnot("B");
  // Sub-knots without parameters still count as an empty structure.
  EXPECT_TRUE(knot.IsEmptyStructure());
  knot.SetDynamicChildren();
  // Dynamic children alone are enough to make the structure non-empty.
  EXPECT_FALSE(knot.IsEmptyStructure());
  TKnot withParam("K");
  withParam.AddKnot("A")->WriteParam("P");
  // A parameter anywhere below, even one without a value, makes the structure non-empty.
  EXPECT_FALSE(withParam.IsEmptyStructure());
}

TEST(TKnot, DeleteEmptyNodesSkipsSubKnotsWithoutStructure) {
  TKnot root("R");
  root.SetTreeStyle({nsDeleteEmptyNodes, nsNoIndents, nsNoReturns});
  root.AddKnot("Empty")->AddKnot("AlsoEmpty");
  root.AddKnot("Full")->WriteStr("A", "1");
  // Empty and its own empty sub-knot are left out of the text, while Full is written.
  EXPECT_EQ(root.AsText(), "<R><Full A=\"1\"/></R>\r\n");
}

TEST(TKnot, AssignCopiesNameStylesParamsAndSubKnotsButNotTheValue) {
  TKnot source("Source");
  source.SetKnotValue("value");
  source.SetCustomIncludedStyle({nsSimpleEncode});
  source.SetTreeStyle({nsNoIndents});
  source.WriteStr("A", "1");
  std::string bytes = "xy";
  source.WriteStreamRef("Ref", bytes);
  TKnot* sub = source.AddKnot("Sub");
  sub->WriteParam("F");
  sub->SetKnotValue("subvalue");

  TKnot target("Target");
  target.WriteStr("Old", "x");
  target.AddKnot("OldSub");
  // With false the target keeps its own name. Its old parameters and sub-knots are replaced, the
  // custom included style is copied, but the tree style is not.
  target.Assign(source, false);
  EXPECT_EQ(target.Name(), "Target");
  EXPECT_EQ(target.KnotValue(), "");
  EXPECT_TRUE(target.TreeStyle().IsEmpty());
  EXPECT_EQ(target.CustomIncludedStyle(), TKnotStyles{nsSimpleEncode});
  EXPECT_EQ(target.ReadStr("Old", "-"), "-");
  EXPECT_EQ(target.ReadStr("A"), "1");
  // A stream reference stays a reference in the copy rather than becoming plain text.
  EXPECT_EQ(target.FindParam("Ref")->ValueMode(), TKnotParamValueMode::kpvmBinaryRef);
  EXPECT_EQ(SubNames(target), std::vector<std::string>{"Sub"});
  EXPECT_TRUE(target.FirstKnot()->HasParam("F"));
  // Values are not copied into copied sub-knots either.
  EXPECT_EQ(target.FirstKnot()->KnotValue(), "");

  // With true the name is copied as well.
  target.Assign(source, true);
  EXPECT_EQ(target.Name(), "Source");
}

TEST(TKnot, AssignFromAnOwnerCopiesTheTreeAsItWasBefore) {
  TKnot root("Root");
  TKnot* child = root.AddKnot("Child");
  root.AddKnot("Other");
  // The copy uses the owner's sub-knots as they were before the call. The child therefore gets
  // Child and Other, and the copied Child is empty instead of nesting itself.
  child->Assign(root, false);
  EXPECT_EQ(SubNames(*child), (std::vector<std::string>{"Child", "Other"}));
  EXPECT_EQ(SubNames(*static_cast<TKnot*>(child->FirstSub())), std::vector<std::string>{});
  // Assigning a descendant into its own owner throws.
  EXPECT_ANY_THROW(root.Assign(*child));
}

TEST(TKnot, SortsSubKnotsByNameOrParameterAndReverses) {
  TKnot root("R");
  // a gets N=10 and the others 9. As text "10" sorts before "9", so only a numeric compare puts a
  // last.
  for (const char* name : {"b", "C", "a"}) root.AddKnot(name)->WriteStr("N", name == std::string("a") ? "10" : "9");
  root.SortKnots();
  // The default sort compares names without regard to case, giving a, b, C.
  EXPECT_EQ(SubNames(root), (std::vector<std::string>{"a", "b", "C"}));
  root.SortKnots(true);
  EXPECT_EQ(SubNames(root), (std::vector<std::string>{"C", "b", "a"}));
  // InverseKnotsOrder reverses the current order without comparing anything.
  root.InverseKnotsOrder();
  EXPECT_EQ(SubNames(root), (std::vector<std::string>{"a", "b", "C"}));

  // The comparer returns the difference of the parsed numbers, so 10 sorts after 9 and a ends up
  // last.
  root.SortKnots("N", false, {}, [](std::string_view A, std::string_view B) {
    return std::stoi(std::string(A)) - std::stoi(std::string(B));
  });
  EXPECT_EQ(SubNames(root).back(), "a");
  // The callback supplies each knot's sort value in place of the parameter, so C with value 0
  // comes first.
  root.SortKnots("N", false, [](TKnot* AKnot, std::string& AValue) { AValue = AKnot->Name() == "C" ? "0" : "1"; });
  EXPECT_EQ(SubNames(root).front(), "C");

  TKnot cyrillic("R");
  for (const char* name : {"ёж", "Яблоко", "арбуз", "Ель"}) cyrillic.AddKnot(name);
  cyrillic.SortKnots();
  // Cyrillic names sort by letter without regard to case, putting арбуз first and Яблоко last.
  EXPECT_EQ(SubNames(cyrillic).front(), "арбуз");
  EXPECT_EQ(SubNames(cyrillic).back(), "Яблоко");
}

TEST(TKnot, SortParamsOrdersByName) {
  TKnot knot("K");
  knot.WriteStr("b", "1");
  knot.WriteStr("A", "2");
  knot.WriteStr("c", "3");
  // Parameter names also sort without regard to case: A, b, c.
  knot.SortParams();
  std::vector<std::string> names;
  knot.GetParamNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c"}));
}

TEST(TKnot, ReadsAndNavigationMarkWhatWasLookedAt) {
  TKnot root;
  root.SetAsText("<R a=\"1\" b=\"2\"><S c=\"3\"/><T d=\"4\"><U/></T></R>");
  std::vector<TKnot*> knots;
  std::vector<TKnotParam*> params;
  // Parsing marks nothing as processed. Without recursion, only the root's own parameters a and b
  // and its direct sub-knots S and T are listed, not the knots and parameters inside them.
  EXPECT_TRUE(root.GetUnprocessed(knots, params, false));
  EXPECT_EQ(knots.size(), 2u);  // S and T, not descending into T
  EXPECT_EQ(params.size(), 2u);

  EXPECT_EQ(root.ReadStr("a"), "1");
  root.FindKnot("S")->ReadStr("c");
  TKnot* t = root.FindKnot("T");
  knots.clear();
  params.clear();
  EXPECT_TRUE(root.GetUnprocessed(knots, params, false));
  // Reading a and c and finding S and T mark them processed. The walk then enters processed knots
  // and reports T's child U and the unread b and d.
  ASSERT_EQ(knots.size(), 1u);
  EXPECT_EQ(knots[0]->Name(), "U");
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0]->Name(), "b");
  EXPECT_EQ(params[1]->Name(), "d");

  t->SetProcessedRecursively(true);
  root.SetProcessed(true);
  root.FindParam("b")->SetProcessed(true);
  knots.clear();
  params.clear();
  // With everything marked processed nothing is listed, so the call returns false.
  EXPECT_FALSE(root.GetUnprocessed(knots, params, true));
  root.SetProcessedRecursively(false);
  EXPECT_TRUE(root.GetUnprocessed(knots, params, true));
  // After the recursive reset, the true argument lists the root itself as its one unprocessed
  // knot.
  EXPECT_EQ(knots, std::vector<TKnot*>{&root});
}

}  // namespace
}  // namespace nuvra
