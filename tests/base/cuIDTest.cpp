/*
 * Checks the identifier helpers. TID strings have cIDLength characters from cIDAlphabet and are
 * made at random or from a TGUID, and IDHash is a short hash over their first eight characters.
 * The tests also cover editing and comparing TIDs arrays, comma and delimited text, conversion to
 * and from TVariant, and lookup of TIDObject nodes in a pointer list. The array helpers clamp or
 * ignore out-of-range indexes and return -1 when nothing is found.
 */
#include "cuID.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "cuIDObject.h"
#include "cuRandom.h"
#include "cuVariant.h"

namespace nuvra {
namespace {

// find_first_not_of returns npos only when every character is in cIDAlphabet.
bool InAlphabet(const TID& AID) { return AID.find_first_not_of(cIDAlphabet) == TID::npos; }

TEST(GenerateUniqueID, HundredThousandIdentifiersAreWellFormedAndDistinct) {
  std::unordered_set<TID> seen;
  // Reserving the set up front avoids rehashing during the 100000 inserts.
  seen.reserve(100000);
  for (int i = 0; i < 100000; ++i) {
    const TID id = GenerateUniqueID();
    ASSERT_EQ(id.size(), cIDLength) << id;
    ASSERT_TRUE(InAlphabet(id)) << id;
    // A false second from insert would mean two calls produced the same identifier.
    ASSERT_TRUE(seen.insert(id).second) << "repeated " << id;
  }
}

TEST(IDFromGUID, WritesTheWordsLeastSignificantDigitFirstThenFillsAtRandom) {
  // Words: 61, 62 (D2 = 62, D3 = 0), 0 and 0xFFFFFFFF (base 62, least significant first: 3 12 15 41 42 4).
  const TGUID guid{61, 62, 0, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}};
  const TID id = IDFromGUID(guid);
  ASSERT_EQ(id.size(), cIDLength);
  // Each word is written in base 62, lowest digit first, with only the digits it needs. So 61
  // takes one digit, 62 two, and zero still writes one, giving 1 + 2 + 1 + 6 = 10 digits before
  // the random fill.
  EXPECT_EQ(id.substr(0, 10), "Z0103cfFG4");
  EXPECT_TRUE(InAlphabet(id));
  // The rest is random: two identifiers of one GUID differ there (62^12 possibilities).
  EXPECT_NE(IDFromGUID(guid), IDFromGUID(guid));
}

TEST(IDFromGUID, DropsDigitsThatDoNotFit) {
  TGUID guid;
  guid.D1 = 0xFFFFFFFF;
  guid.D2 = guid.D3 = 0xFFFF;
  for (auto& byte : guid.D4) byte = 0xFF;
  // Four words of six digits each: the last two digits of the last word are dropped.
  EXPECT_EQ(IDFromGUID(guid), "3cfFG43cfFG43cfFG43cfF");
}

TEST(IDHash, HashesTheFirstEightCharacters) {
  EXPECT_EQ(IDHash(""), 0u);
  EXPECT_EQ(IDHash("a"), 97u);
  // Each character is mixed in as the hash shifted left by two, xor the character: 97 << 2 = 388,
  // and 388 xor 98 = 486.
  EXPECT_EQ(IDHash("ab"), ((97u << 2) ^ 98u));
  // Characters after the eighth are ignored, so identifiers with the same first eight characters
  // share a hash.
  EXPECT_EQ(IDHash("abcdefgh"), IDHash("abcdefghXYZ"));
  EXPECT_NE(IDHash("abcdefgh"), IDHash("abcdefgX"));
}

TEST(IDArrays, AddInsertDeleteRemove) {
  TIDs ids = IDToIDs("a");
  EXPECT_EQ(IDToIDs(""), TIDs{});
  // AddID appends even a repeat and returns the new index, while AddIDUnique returns the index of
  // an existing equal entry instead of adding.
  EXPECT_EQ(AddID(ids, "b"), 1);
  EXPECT_EQ(AddID(ids, "a"), 2);
  EXPECT_EQ(AddIDUnique(ids, "b"), 1);
  EXPECT_EQ(AddIDUnique(ids, "c"), 3);
  EXPECT_EQ(ids, (TIDs{"a", "b", "a", "c"}));
  // AddIDsUnique also checks against entries added earlier in the same call, so d goes in once and
  // c, already present, not at all.
  AddIDsUnique(ids, {"d", "c", "d"});
  EXPECT_EQ(ids, (TIDs{"a", "b", "a", "c", "d"}));
  InsertID(ids, 1, "x");
  // InsertID clamps its index, so 99 appends at the end and -5 inserts at the front. DeleteIDAt
  // ignores indexes outside the array.
  InsertID(ids, 99, "z");
  InsertID(ids, -5, "y");
  EXPECT_EQ(ids, (TIDs{"y", "a", "x", "b", "a", "c", "d", "z"}));
  DeleteIDAt(ids, 0);
  DeleteIDAt(ids, 42);
  DeleteIDAt(ids, -1);
  EXPECT_EQ(ids, (TIDs{"a", "x", "b", "a", "c", "d", "z"}));
  // RemoveID takes only the first match and returns its index, while RemoveIDs removes each listed
  // name and skips ones not present.
  EXPECT_EQ(RemoveID(ids, "a"), 0);
  EXPECT_EQ(RemoveID(ids, "q"), -1);
  RemoveIDs(ids, {"a", "z", "nope"});
  EXPECT_EQ(ids, (TIDs{"x", "b", "c", "d"}));
  EXPECT_EQ(IndexOfID(ids, "c"), 2);
  EXPECT_EQ(IndexOfID(ids, "C"), -1);  // case-sensitive
  EXPECT_TRUE(ContainsID(ids, "d"));
  EXPECT_FALSE(ContainsID(ids, ""));
}

struct TCompareCase {
  TIDs A, B;
  bool Same, SameAnyOrder;
  int Common;
  bool Intersect;
};

TEST(IDArrays, Comparisons) {
  // SameIDs requires equal order, and SameIDsAnyOrder requires equal length with every element of
  // the first array found in the second. Two empty arrays are the same, yet they do not intersect.
  const TCompareCase cases[] = {
      {{}, {}, true, true, 0, false},
      {{"a", "b"}, {"a", "b"}, true, true, 2, true},
      {{"a", "b"}, {"b", "a"}, false, true, 2, true},
      {{"a", "a"}, {"a", "b"}, false, true, 2, true},  // duplicates are not counted by the any-order test
      {{"a"}, {"b", "a", "c"}, false, false, 1, true},
      {{"b", "a", "c"}, {"a", "a"}, false, false, 2, true},  // counts the elements of the shorter array
      {{"a", "b"}, {"c", "d"}, false, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(IDsToCommaText(c.A) + " | " + IDsToCommaText(c.B));
    EXPECT_EQ(SameIDs(c.A, c.B), c.Same);
    EXPECT_EQ(SameIDsAnyOrder(c.A, c.B), c.SameAnyOrder);
    EXPECT_EQ(CountOfCommonIDs(c.A, c.B), c.Common);
    EXPECT_EQ(IDsIntersect(c.A, c.B), c.Intersect);
  }
}

struct TCommaCase {
  std::string Text;
  TIDs IDs;
};

TEST(IDCommaText, SplitsAtEveryCommaWithoutTrimming) {
  // Comma text has no quoting, so a quoted element holding a comma is split in two and written
  // back unchanged.
  const TCommaCase cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a,,b", {"a", "", "b"}},
      {" a , b", {" a ", " b"}},
      {",", {"", ""}},
      {"\"a,b\"", {"\"a", "b\""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommaTextToIDs(c.Text), c.IDs) << c.Text;
    EXPECT_EQ(IDsToCommaText(c.IDs), c.Text);
  }
}

struct TDelimitedCase {
  TIDs IDs;
  char Delimiter;
  std::string Text;
};

TEST(IDDelimitedText, QuotesOnlyWhatNeedsIt) {
  // When there are several elements, one is quoted if it holds the delimiter, a quote or a space,
  // and inner quotes are doubled. An empty last element leaves a trailing delimiter.
  const TDelimitedCase cases[] = {
      {{}, ',', ""},
      {{"a b"}, ',', "a b"},  // a single element stays as it is
      {{"say \"hi\""}, ';', "say \"hi\""},
      {{"a,b"}, ',', "\"a,b\""},  // ...unless it holds the delimiter
      {{"a", "b c", "d"}, ',', "a,\"b c\",d"},
      {{"a", "x\"y", ""}, ',', "a,\"x\"\"y\","},
      {{"1;2", "3"}, ';', "\"1;2\";3"},
      {{"1;2", "3"}, ',', "1;2,3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IDsToDelimitedText(c.IDs, c.Delimiter), c.Text);
    EXPECT_EQ(DelimitedTextToStrings(c.Text, c.Delimiter), c.IDs) << c.Text;
  }
}

TEST(IDDelimitedText, ReadsLikeTheQueryText) {
  using TStrings = std::vector<std::string>;
  // An unclosed quote takes the rest of the text, delimiters included, as one element.
  EXPECT_EQ(DelimitedTextToStrings("\"unclosed,rest", ','), (TStrings{"unclosed,rest"}));
  // Only a leading quote groups.
  EXPECT_EQ(DelimitedTextToStrings("a\"b\",c", ','), (TStrings{"a\"b\"", "c"}));
  // After a closing quote, the following characters join the same element without the quotes, so
  // "q"tail reads as qtail.
  EXPECT_EQ(DelimitedTextToStrings("\"q\"tail,c", ','), (TStrings{"qtail", "c"}));
  EXPECT_EQ(DelimitedTextToStrings("\"only\"", ','), (TStrings{"\"only\""}));  // no delimiter: unchanged
  EXPECT_EQ(DelimitedTextToStrings(",", ','), (TStrings{"", ""}));
}

TEST(IDVariants, ConvertBothWays) {
  // An empty identifier and an empty array both become a null variant, and a null variant reads
  // back as an empty identifier or array.
  EXPECT_TRUE(IDToVariant("").IsNull());
  EXPECT_EQ(IDToVariant("x").AsString(), "x");
  EXPECT_TRUE(IDsToVariant({}).IsNull());
  const TVariant array = IDsToVariant({"a", "b"});
  ASSERT_TRUE(array.IsArray());
  EXPECT_EQ(array.ArrayLength(), 2u);
  EXPECT_EQ(array.AsArray()[1].AsString(), "b");
  EXPECT_EQ(VariantToID(TVariant::Null()), "");
  // Non-string variants are turned into text, and a single string reads as a one-element array.
  EXPECT_EQ(VariantToID(TVariant(40)), "40");
  EXPECT_EQ(VariantToIDs(TVariant::Null()), TIDs{});
  EXPECT_EQ(VariantToIDs(array), (TIDs{"a", "b"}));
  EXPECT_EQ(VariantToIDs(TVariant("1007")), TIDs{"1007"});
  EXPECT_EQ(VariantToIDs(TVariant::FromArray({TVariant(1), TVariant("q")})), (TIDs{"1", "q"}));
}

TEST(IndexOfIDObject, FindsByIdentifierOrTheFirstEmptyEntry) {
  TNode root;
  auto* a = root.Adopt(new TIDObject("a"));
  auto* b = root.Adopt(new TIDObject("bbbbbbbb-1"));
  // Both identifiers share their first eight characters and so their hash, so the lookup must
  // compare whole identifiers to land on index 4.
  auto* b2 = root.Adopt(new TIDObject("bbbbbbbb-2"));  // same hash as b
  auto* plain = root.Adopt(new TNode());
  EXPECT_EQ(b->IDHash(), b2->IDHash());
  EXPECT_EQ(a->ID(), "a");
  const std::vector<TNode*> list{plain, a, nullptr, b, b2, nullptr};
  EXPECT_EQ(IndexOfIDObject(list, "bbbbbbbb-2"), 4);
  EXPECT_EQ(IndexOfIDObject(list, "a"), 1);
  // An empty identifier matches the first null entry, at index 2. A node that is not a TIDObject
  // never matches, so a list holding only such a node gives -1.
  EXPECT_EQ(IndexOfIDObject(list, ""), 2);
  EXPECT_EQ(IndexOfIDObject(list, "missing"), -1);
  EXPECT_EQ(IndexOfIDObject(std::vector<TNode*>{plain}, ""), -1);
}

}  // namespace
}  // namespace nuvra
