// Knot text: the exact written form, reading it back, malformed input, nesting limits, random round trips,
// and loading and saving in the supported encodings.

#include "cuKnot.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "TempFolder.h"
#include "cuCodeWriters.h"
#include "cuException.h"
#include "cuLocalization.h"

namespace nuvra {
namespace {

using enum TKnotStyle;

// Drops both indents and line breaks; this is the second style the random round trips are checked
// with.
const TKnotStyles OneLine{nsNoIndents, nsNoReturns};

// Names, values and parameters of two trees are equal; binary values compare by their hex text.
void ExpectSameKnots(const TKnot& A, const TKnot& B) {
  // Each recursion level adds its path to the trace, so a failure deep in a tree shows which knot
  // differed.
  SCOPED_TRACE(A.Path());
  EXPECT_EQ(A.Name(), B.Name());
  EXPECT_EQ(A.KnotValue(), B.KnotValue());
  // Stops this call before the loop can index past the end of B's parameters.
  ASSERT_EQ(A.Params().size(), B.Params().size());
  for (std::size_t i = 0; i < A.Params().size(); ++i) {
    const TKnotParam& a = *A.Params()[i];
    const TKnotParam& b = *B.Params()[i];
    EXPECT_EQ(a.Name(), b.Name());
    // Only whether a parameter is a bare flag is compared, not the exact value mode; the value
    // itself is compared through its text on the next line.
    EXPECT_EQ(a.ValueMode() == TKnotParamValueMode::kpvmNone, b.ValueMode() == TKnotParamValueMode::kpvmNone);
    EXPECT_EQ(a.PeekStringValue(), b.PeekStringValue());
  }
  // With equal sub-knot counts, b walks in step with a and cannot reach null before it.
  ASSERT_EQ(A.KnotCount(), B.KnotCount());
  // Sibling links are typed TNode, so each pair is cast back to TKnot before recursing.
  for (const TNode *a = A.FirstSub(), *b = B.FirstSub(); a != nullptr; a = a->NextSibling(), b = b->NextSibling())
    ExpectSameKnots(static_cast<const TKnot&>(*a), static_cast<const TKnot&>(*b));
}

// Default style: CR LF after every element, one tab per nesting level, parameters in the order
// written, a flag with no '=', and any element without sub-knots or value closed with "/>".
TEST(KnotText, DefaultStyleWritesOneElementPerLineIndentedByTabs) {
  TKnot root("Root");
  root.WriteStr("Version", "2");
  TKnot* list = root.AddKnot("List");
  list->AddKnot("Item")->WriteParam("Flag");
  list->AddKnot("Item")->SetKnotValue("text");
  root.AddKnot("Empty");
  EXPECT_EQ(root.AsText(),
            "<Root Version=\"2\">\r\n"
            "\t<List>\r\n"
            "\t\t<Item Flag/>\r\n"
            "\t\t<Item>text</Item>\r\n"
            "\t</List>\r\n"
            "\t<Empty/>\r\n"
            "</Root>\r\n");
}

TEST(KnotText, ContinueRowKeepsASiblingOnTheLineOfThePreviousOne) {
  TKnot root("R");
  root.AddKnot("A");
  TKnot* b = root.AddKnot("B");
  // Only B gets the style, so B follows A on A's line and the break comes after B.
  b->SetCustomIncludedStyle({nsContinueRow});
  EXPECT_EQ(root.AsText(), "<R>\r\n\t<A/><B/>\r\n</R>\r\n");
}

// Under nsNoCoverQuotes, "abc" loses its quotes, while a value with a blank, a slash or nothing in
// it keeps them; the stream's bytes 01 02 are written as the hex text 0102, also unquoted.
TEST(KnotText, NoCoverQuotesLeavesOnlySafeValuesUnquoted) {
  TKnot knot("K");
  knot.SetTreeStyle({nsNoCoverQuotes});
  knot.WriteStr("Plain", "abc");
  knot.WriteStr("Spaced", "a b");
  knot.WriteStr("Slash", "a/b");
  knot.WriteStr("Empty", "");
  knot.WriteStream("Bin", std::string("\x01\x02", 2));
  EXPECT_EQ(knot.AsText(), "<K Plain=abc Spaced=\"a b\" Slash=\"a/b\" Empty=\"\" Bin=0102/>\r\n");
  TKnot read;
  read.SetAsText(knot.AsText());
  ExpectSameKnots(knot, read);
}

// Under nsSimpleEncode a quote inside a value is doubled: say "hi" becomes "say ""hi""" inside the
// cover quotes. '<' is written as is, and "a<b" even goes unquoted while "a/b" stays quoted; both
// still read back equal.
TEST(KnotText, SimpleEncodeDoublesQuotesAndLeavesTheRest) {
  TKnot knot("K");
  knot.SetTreeStyle({nsSimpleEncode, nsNoCoverQuotes});
  knot.WriteStr("Q", "say \"hi\"");
  knot.WriteStr("Path", "a/b");
  knot.WriteStr("Lt", "a<b");
  EXPECT_EQ(knot.AsText(), "<K Q=\"say \"\"hi\"\"\" Path=\"a/b\" Lt=a<b/>\r\n");
  TKnot read;
  read.SetAsText(knot.AsText());
  EXPECT_FALSE(read.IsInvalidStructure());
  ExpectSameKnots(knot, read);
}

// The reader skips the declaration and comments, accepts a blank after "<" and after "</", and
// reads "d=" followed by a blank as a flag named d. It decodes doubled quotes and entities, and
// ignores text that follows a sub-element.
TEST(KnotText, ReadsParametersFlagsValuesAndComments) {
  TKnot knot;
  knot.SetAsText(
      "<?xml version=\"1.0\"?>\r\n<!-- head -->\r\n< Root a=1 b=\"x y\" c=\"\" d= flag e=\"\"\"q\"\"\" f=x&amp;y>"
      "\r\n\t<!-- inside --><Sub>  &lt;value&gt;&#13;&#10;  </Sub>ignored text<Other/></ Root>\r\n<!-- tail -->");
  ASSERT_FALSE(knot.IsInvalidStructure());
  EXPECT_EQ(knot.Name(), "Root");
  EXPECT_EQ(knot.ReadStr("a"), "1");
  EXPECT_EQ(knot.ReadStr("b"), "x y");
  // An empty quoted value stays a string; the "-" default is not returned, so the parameter counts
  // as having a value.
  EXPECT_EQ(knot.FindParam("c")->ValueMode(), TKnotParamValueMode::kpvmString);
  EXPECT_EQ(knot.ReadStr("c", "-"), "");
  EXPECT_EQ(knot.FindParam("d")->ValueMode(), TKnotParamValueMode::kpvmNone);
  EXPECT_EQ(knot.FindParam("flag")->ValueMode(), TKnotParamValueMode::kpvmNone);
  // The cover quotes are stripped and each doubled quote inside becomes one: """q""" reads as "q"
  // with its quotes.
  EXPECT_EQ(knot.ReadStr("e"), "\"q\"");
  EXPECT_EQ(knot.ReadStr("f"), "x&y");
  // Before <Sub> the root holds only blanks and a comment, so its value is empty.
  EXPECT_EQ(knot.KnotValue(), "");
  // Blanks are trimmed before entities are decoded: "  &lt;value&gt;&#13;&#10;  " loses its outer
  // spaces, but the decoded CR LF at the end is kept.
  EXPECT_EQ(knot.FindKnot("Sub")->KnotValue(), "<value>\r\n");
  EXPECT_NE(knot.FindKnot("Other"), nullptr);
}

// "second", after the sub-element, is dropped without making the document invalid.
TEST(KnotText, OnlyTextBeforeTheFirstSubElementIsTheValue) {
  TKnot knot;
  knot.SetAsText("<a>first<b/>second</a>");
  EXPECT_FALSE(knot.IsInvalidStructure());
  EXPECT_EQ(knot.KnotValue(), "first");
  EXPECT_EQ(knot.KnotCount(), 1u);
}

struct TMalformedCase {
  std::string Text;
  std::string Why;
  // Failure output names the case by its Why text instead of dumping the raw input.
  friend void PrintTo(const TMalformedCase& ACase, std::ostream* AOut) { *AOut << ACase.Why; }
};

class MalformedKnotText : public testing::TestWithParam<TMalformedCase> {};

// Malformed input is reported through IsInvalidStructure; SetAsText must not throw for any of the
// cases.
TEST_P(MalformedKnotText, MarksTheDocumentInvalidWithoutThrowing) {
  TKnot knot;
  EXPECT_NO_THROW(knot.SetAsText(GetParam().Text)) << GetParam().Why;
  EXPECT_TRUE(knot.IsInvalidStructure()) << GetParam().Why;
}

// "</a >" is rejected although "</ Root>" is accepted above, so only a blank before '>' in an end
// tag is an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedKnotText,
    testing::Values(TMalformedCase{"", "empty text"}, TMalformedCase{" \r\n\t", "only blanks"},
                    TMalformedCase{"<!-- only a comment -->", "only a comment"},
                    TMalformedCase{"<!-- unterminated", "unterminated comment"}, TMalformedCase{"text", "no element"},
                    TMalformedCase{"<", "a lone <"}, TMalformedCase{"<>", "empty name"},
                    TMalformedCase{"<<a/>", "< after <"}, TMalformedCase{"<a", "truncated start tag"},
                    TMalformedCase{"<a b=\"x/>", "ends inside quotes"}, TMalformedCase{"<a/ x>", "/ not followed by >"},
                    TMalformedCase{"<a =1/>", "empty parameter name"}, TMalformedCase{"<a>", "no end tag"},
                    TMalformedCase{"<a>text", "text without end tag"},
                    TMalformedCase{"<a></b>", "end tag of another element"},
                    TMalformedCase{"<a></a >", "closing tag with a space before >"},
                    TMalformedCase{"<a><b></a>", "unbalanced sub-element"}, TMalformedCase{"<a/><b/>", "a second root"},
                    TMalformedCase{"<a/>tail", "text after the root"},
                    TMalformedCase{"<a>\x01\x02</a>", "value empty once control characters are cut"},
                    TMalformedCase{"</a>", "an end tag first"}));

// Reading stops at the truncated "<d", but a, b and c and their parameters stay in the tree.
TEST(KnotText, AnInvalidDocumentKeepsWhatWasReadBeforeTheError) {
  TKnot knot;
  knot.SetAsText("<a x=\"1\"><b y=\"2\"/><c z=\"3\"><d");
  EXPECT_TRUE(knot.IsInvalidStructure());
  EXPECT_EQ(knot.ReadStr("x"), "1");
  EXPECT_EQ(knot.FindKnot("b")->ReadStr("y"), "2");
  EXPECT_EQ(knot.FindKnot("c")->ReadStr("z"), "3");
}

// The second parse clears the error flag of the first one as well as its name and parameters.
TEST(KnotText, ParsingANewTextReplacesTheOldContentAndState) {
  TKnot knot;
  knot.SetAsText("<a");
  ASSERT_TRUE(knot.IsInvalidStructure());
  knot.SetAsText("<b/>");
  EXPECT_FALSE(knot.IsInvalidStructure());
  EXPECT_EQ(knot.Name(), "b");
  EXPECT_TRUE(knot.Params().empty());
}

// The style is set before parsing and still applies afterwards; text with only blanks and a
// comment then gives an empty, valid tree that writes as an empty string.
TEST(KnotText, EmptyTextIsValidOnlyWhenTheTreeStyleSaysSo) {
  TKnot knot;
  knot.SetTreeStyle({nsEmptyIsValid});
  knot.SetAsText("  <!-- nothing -->  ");
  EXPECT_FALSE(knot.IsInvalidStructure());
  EXPECT_TRUE(knot.IsEmpty());
  EXPECT_EQ(knot.AsText(), "");
}

// Nested(2) is "<k><k></k></k>": ADepth opening tags followed by as many closing ones.
std::string Nested(int ADepth) {
  std::string text;
  for (int i = 0; i < ADepth; ++i) text += "<k>";
  for (int i = 0; i < ADepth; ++i) text += "</k>";
  return text;
}

// Exactly MaxKnotDepth levels are accepted and one more is rejected; 200000 lone '<' characters
// and 100000 unclosed tags, far past the limit, also end as invalid.
TEST(KnotText, NestingIsReadUpToOneThousandLevels) {
  TKnot knot;
  knot.SetAsText(Nested(MaxKnotDepth));
  EXPECT_FALSE(knot.IsInvalidStructure());
  knot.SetAsText(Nested(MaxKnotDepth + 1));
  EXPECT_TRUE(knot.IsInvalidStructure());
  knot.SetAsText(std::string(200000, '<'));
  EXPECT_TRUE(knot.IsInvalidStructure());
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<k>";
  knot.SetAsText(deep);
  EXPECT_TRUE(knot.IsInvalidStructure());
}

TEST(KnotText, WritingATreeDeeperThanTheLimitCutsItAndMarksItInvalid) {
  TKnot root("k");
  TKnot* level = &root;
  // The root plus MaxKnotDepth - 1 added levels make a tree exactly MaxKnotDepth deep.
  for (int i = 1; i < MaxKnotDepth; ++i) level = level->AddKnot("k");
  (void)root.AsText();
  EXPECT_FALSE(root.IsInvalidStructure());
  level->AddKnot("tooDeep");
  const std::string text = root.AsText();
  EXPECT_TRUE(root.IsInvalidStructure());
  // The knot past the limit is left out of the written text.
  EXPECT_EQ(text.find("tooDeep"), std::string::npos);
  TKnot read;
  read.SetAsText(text);
  // The cut text is within the limit, so it reads back as valid.
  EXPECT_FALSE(read.IsInvalidStructure());
}

// Random knot trees with the characters that need care in the text form.
class TRandomKnots {
 public:
  // A fixed seed gives the same tree on every run, so a seed shown by the trace reproduces a
  // failure.
  explicit TRandomKnots(unsigned ASeed) : FRandom(ASeed) {}

  // Sub-knots are added only below depth 4, so trees have at most five levels. A value goes only
  // on knots without sub-knots, half of the time, because only text before the first sub-element
  // reads back as the value.
  void Fill(TKnot& AKnot, int ADepth) {
    AKnot.SetName(Name());
    const int paramCount = Below(5);
    for (int i = 0; i < paramCount; ++i) AddParam(AKnot);
    const int subCount = ADepth < 4 ? Below(4) : 0;
    if (subCount == 0 && Below(2) == 0) AKnot.SetKnotValue(KnotValue());
    // The sub-knot is added without a name, and the recursive Fill names it.
    for (int i = 0; i < subCount; ++i) Fill(*AKnot.AddKnot({}), ADepth + 1);
  }

 private:
  // Uniform in 0 to ALimit - 1; ALimit must be at least 1.
  int Below(int ALimit) { return std::uniform_int_distribution<int>(0, ALimit - 1)(FRandom); }

  std::string Pick(const std::vector<std::string>& AChoices) { return AChoices[Below(int(AChoices.size()))]; }

  // A name starts with one of four letter-first bases and gets up to two more pieces, so it never
  // starts with a digit, '-', '.' or ':'.
  std::string Name() {
    static const std::vector<std::string> pieces{"a", "Z", "_", "7", "-", ".", "Имя", "ё", ":"};
    std::string name = Pick({"K", "Item", "Клиент", "x"});
    const int extra = Below(3);
    for (int i = 0; i < extra; ++i) name += Pick(pieces);
    return name;
  }

  // Zero to six pieces, so a text may be empty. The pieces mix quotes, markup characters,
  // entity-like text, line breaks, NUL and other control bytes, and multibyte UTF-8.
  std::string Text() {
    static const std::vector<std::string> pieces{"a",
                                                 "Z",
                                                 " ",
                                                 "  ",
                                                 "\"",
                                                 "\"\"",
                                                 "'",
                                                 "&",
                                                 "&amp;",
                                                 "&#10;",
                                                 "<",
                                                 ">",
                                                 "/",
                                                 "=",
                                                 "\t",
                                                 "\r\n",
                                                 "\n",
                                                 std::string(1, '\0'),
                                                 "\x01",
                                                 "\x1F",
                                                 "Привет",
                                                 "ё",
                                                 "\xF0\x9F\x98\x80",
                                                 ";",
                                                 "#",
                                                 "!--",
                                                 "?>"};
    std::string text;
    const int count = Below(7);
    for (int i = 0; i < count; ++i) text += Pick(pieces);
    return text;
  }

  // A value does not begin or end with a space: the text form trims the blanks around an element's value.
  std::string KnotValue() { return "v" + Text() + "v"; }

  // Below(5) picks a flag for 0, an empty string for 1, a stream of random bytes (written as hex)
  // for 2, and a random string for 3 or 4.
  void AddParam(TKnot& AKnot) {
    const std::string name = Name();
    switch (Below(5)) {
      case 0: AKnot.WriteParam(name); break;
      case 1: AKnot.WriteStr(name, ""); break;
      case 2: AKnot.WriteStream(name, Text()); break;
      default: AKnot.WriteStr(name, Text()); break;
    }
  }

  std::mt19937 FRandom;
};

struct TStyleCase {
  const char* Name;
  TKnotStyles Style;
  friend void PrintTo(const TStyleCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class KnotRoundTrip : public testing::TestWithParam<TStyleCase> {};

// Each style is checked on 300 seeds. Every tree must read back valid and equal, and writing the
// read tree with the same style must give the same text byte for byte.
TEST_P(KnotRoundTrip, RandomTreesReadBackAsWritten) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    TKnot written;
    written.SetTreeStyle(GetParam().Style);
    TRandomKnots(seed).Fill(written, 0);
    const std::string text = written.AsText();
    TKnot read;
    read.SetAsText(text);
    // The text is printed so the failing document can be seen.
    ASSERT_FALSE(read.IsInvalidStructure()) << text;
    ExpectSameKnots(written, read);
    // The read tree gets the written tree's style so that the two texts can be compared byte for
    // byte.
    read.SetTreeStyle(GetParam().Style);
    EXPECT_EQ(read.AsText(), text);
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, KnotRoundTrip,
                         testing::Values(TStyleCase{"Indented", {}}, TStyleCase{"OneLine", OneLine}));

// Even rounds draw from markup characters, odd rounds take any byte. Only the absence of
// exceptions from parsing, writing and loading the same bytes as a buffer is checked.
TEST(KnotText, RandomBytesNeverThrow) {
  std::mt19937 random(42);
  // The Cyrillic letter is two UTF-8 bytes, so either byte can be picked on its own.
  const std::string alphabet = "<>/=\"&;# !-?abк\r\n\t\x01";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < length; ++i)
      text += round % 2 == 0 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
    TKnot knot;
    EXPECT_NO_THROW({
      knot.SetAsText(text);
      (void)knot.AsText();
      knot.LoadFromBuffer(text);
    }) << text;
  }
}

// --- bytes, streams and files --------------------------------------------------------------------------------

void FillSample(TKnot& knot) {
  // Name, parameter and value are all Cyrillic, so every encoding under test must carry non-ASCII
  // text.
  knot.SetName("Настройки");
  knot.WriteStr("Город", "Санкт-Петербург");
  knot.AddKnot("Item")->SetKnotValue("значение");
}

struct TEncodingCase {
  TTextEncoding Encoding;
  bool Preamble;
  friend void PrintTo(const TEncodingCase& ACase, std::ostream* AOut) {
    // Indexed by the enumerator's value, so this order must match the order of TTextEncoding.
    static constexpr const char* cNames[] = {"UTF-8", "UTF-16LE", "UTF-16BE", "Windows-1251"};
    *AOut << cNames[static_cast<int>(ACase.Encoding)] << (ACase.Preamble ? " with mark" : " without mark");
  }
};

class KnotEncodings : public testing::TestWithParam<TEncodingCase> {};

TEST_P(KnotEncodings, SavedBytesLoadBackByMarkOrByGivenEncoding) {
  TKnot knot;
  FillSample(knot);
  std::ostringstream out;
  knot.SaveToStream(out, GetParam().Encoding, GetParam().Preamble);
  const std::string bytes = out.str();
  // An encoding without a mark yields an empty string here, and the mark check is skipped.
  const std::string mark = ByteOrderMark(GetParam().Encoding);
  if (!mark.empty()) {
    EXPECT_EQ(bytes.starts_with(mark), GetParam().Preamble);
  }

  TKnot given;
  // Loading with the encoding and mark flag that were used to save must rebuild the same tree.
  given.LoadFromBuffer(bytes, GetParam().Encoding, GetParam().Preamble);
  EXPECT_FALSE(given.IsInvalidStructure());
  ExpectSameKnots(knot, given);

  // Without a named encoding, byte-order marks decide and unmarked bytes are UTF-8 or Windows-1251; UTF-16
  // is recognised only by its mark.
  if (GetParam().Preamble || GetParam().Encoding == TTextEncoding::teUtf8 ||
      GetParam().Encoding == TTextEncoding::teWindows1251) {
    // Nothing names the encoding here, so LoadFromStream must find it from the bytes alone.
    TKnot detected;
    std::istringstream in(bytes);
    detected.LoadFromStream(in);
    EXPECT_FALSE(detected.IsInvalidStructure());
    ExpectSameKnots(knot, detected);
  }
}

// UTF-16LE without a mark is checked only through the named-encoding load.
INSTANTIATE_TEST_SUITE_P(Cases, KnotEncodings,
                         testing::Values(TEncodingCase{TTextEncoding::teUtf8, false},
                                         TEncodingCase{TTextEncoding::teUtf8, true},
                                         TEncodingCase{TTextEncoding::teUtf16LE, true},
                                         TEncodingCase{TTextEncoding::teUtf16BE, true},
                                         TEncodingCase{TTextEncoding::teUtf16LE, false},
                                         TEncodingCase{TTextEncoding::teWindows1251, false}));

TEST(KnotFiles, SaveToFileAndLoadFromFile) {
  test::TTempFolder folder;
  const std::string path = folder / "settings.xml";
  TKnot knot;
  FillSample(knot);
  knot.SaveToFile(path, TTextEncoding::teUtf16LE, true);
  // The file must start with the UTF-16LE byte-order mark, which LoadFromFile then uses to read
  // it.
  EXPECT_EQ(test::ReadWholeFile(path).substr(0, 2), "\xFF\xFE");
  TKnot loaded;
  loaded.LoadFromFile(path);
  ExpectSameKnots(knot, loaded);

  knot.SaveToFile(path);  // truncates
  // The second save has no arguments and must replace the whole file, so the file equals AsText
  // exactly, with no mark and no UTF-16 bytes left over.
  EXPECT_EQ(test::ReadWholeFile(path), knot.AsText());
}

TEST(KnotFiles, SaveToStreamCanClearTheKnotOnceTheTextIsMade) {
  TKnot knot;
  FillSample(knot);
  const std::string text = knot.AsText();
  std::ostringstream out;
  // The fourth argument clears the knot, yet the stream still receives the full text.
  knot.SaveToStream(out, TTextEncoding::teUtf8, false, true);
  EXPECT_EQ(out.str(), text);
  EXPECT_TRUE(knot.IsEmpty());
  EXPECT_EQ(knot.Name(), "");
}

TEST(KnotFiles, AMissingFileRaisesTheLocalizedNotFoundError) {
  test::TTempFolder folder;
  const std::string path = folder / "missing.xml";
  TKnot knot;
  // The language is process-wide, so it is saved here and restored after the loop.
  const TLanguageID saved = Localization().ActiveLanguage();
  for (const auto& [language, expected] : {std::pair{cLanguageEnglish, "File not found: " + path},
                                           std::pair{cLanguageRussian, "Файл не\u00A0найден: " + path}}) {
    Localization().SetActiveLanguage(language);
    try {
      knot.LoadFromFile(path);
      ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), expected);
    }
  }
  Localization().SetActiveLanguage(saved);
}

// Tests for the localization layer. They cover how the language is chosen from the command line,
// how the text for a language is picked with a fallback to the default language, and when language
// changes notify listeners. They also cover numbered-marker formatting, the process-wide text
// helpers, the table of three-letter language abbreviations and the command-line accessors.
// Several tests change process-wide state through SetCommandLine, Localization() or
// SetProcessLanguage; the command line and process language are put back afterwards.
TEST(KnotFiles, AnUnreadableFileRaisesTheSystemError) {
  test::TTempFolder folder;
  TKnot knot;
  // A folder path cannot be read as a file, and saving under folders that do not exist cannot
  // create the file; both raise EOSError.
  EXPECT_THROW(knot.LoadFromFile(folder.Path().string()), EOSError);  // a folder, not a file
  EXPECT_THROW(knot.SaveToFile((folder.Path() / "no" / "such" / "folder.xml").string()), EOSError);
}

}  // namespace
}  // namespace nuvra
