// Per field kind: set and get, null, the knot form written and read back, display and sort texts, and
// LoadValue of a text that does not parse.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "cuException.h"
#include "unNuvraFieldFactories.h"

namespace nuvra {
namespace {

using enum TNuvraFieldOption;
using test::TNuvraTableFixture;

// Expected display texts put this separator between digit groups and before the currency unit, so
// 1234567 displays as 1, separator, 234, separator, 567.
const std::string NBSP = "\xC2\xA0";

// One row of the parameter table. Each TEST_P reads only the members it needs, so a case with no
// bad text still carries an AfterBadText that nothing checks.
struct TKindCase {
  std::string Name;
  // Builds a new field of the kind on the fixture's table. Every test calls it once, after its
  // records exist.
  std::function<TNuvraField*(TNuvraTable&)> Make;
  TVariant Value;
  std::string KnotText;      // SaveValue of Value
  std::string DisplayText;   // AsDisplayText() of Value
  std::string SortText;      // AsSortValue() of Value
  // This is "" for every kind except Boolean, which writes "0". For that reason ClearMakesNull
  // skips its null checks for Boolean.
  std::string NullKnotText;  // SaveValue after Clear
  // An empty text keeps the case out of FieldBadTextTest through KindsWithBadTexts.
  std::string BadKnotText;   // a knot value that does not parse ("" when every text is valid)
  // In the cases, an unparsable number falls back to zero of its kind, while Date and Image fall
  // back to null.
  TVariant AfterBadText;     // AsVariant after LoadValue of BadKnotText
  // Lets gtest print a failing parameter by its Name instead of dumping its bytes.
  friend void PrintTo(const TKindCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

// Only values 1 and 2 get captions, so any other value displays as its bare number.
// SetAsOleVariant matches these captions with case kept.
TNuvraEnumField* MakeEnum(TNuvraTable& ATable) {
  TNuvraEnumField* field = AddEnumField(&ATable, "F", "");
  field->Enum().Add(1, -1, "Ручной");
  field->Enum().Add(2, -1, "Автоматический");
  return field;
}

// Sort texts are fixed-width so that text order follows value order. A non-negative integer is
// zero-padded to 12 digits, so 1234567 becomes "000001234567". A negative integer becomes "!" plus
// 2147483647 + value in 11 digits, so -5 gives "!02147483642"; "!" sorts before any digit. Floats
// use 13 integer and 7 fraction digits. Knot texts use "." while display uses ",", which is why
// "1,5" is the Float bad text.
const TKindCase cKindCases[] = {
    {"Integer", [](TNuvraTable& T) -> TNuvraField* { return AddIntegerField(&T, "F", ""); }, TVariant(1234567),
     "1234567", "1" + NBSP + "234" + NBSP + "567", "000001234567", "", "12x", TVariant(0)},
    {"IntegerNegative", [](TNuvraTable& T) -> TNuvraField* { return AddIntegerField(&T, "F", ""); }, TVariant(-5), "-5",
     "-5", "!02147483642", "", "", TVariant()},
    {"IntegerYear", [](TNuvraTable& T) -> TNuvraField* { return AddIntegerField(&T, "F", "", {foIntegerIsYear}); },
     TVariant(2024), "2024", "2024", "000000002024", "", "", TVariant()},
    {"Percent", [](TNuvraTable& T) -> TNuvraField* { return AddPercentField(&T, "F", ""); }, TVariant(15), "15", "15%",
     "000000000015", "", "", TVariant()},
    {"Color", [](TNuvraTable& T) -> TNuvraField* { return AddColorField(&T, "F", ""); }, TVariant(255), "255", "255",
     "000000000255", "", "", TVariant()},
    {"Enum", [](TNuvraTable& T) -> TNuvraField* { return MakeEnum(T); }, TVariant(2), "2", "Автоматический",
     "000000000002", "", "two", TVariant(0)},
    {"Float", [](TNuvraTable& T) -> TNuvraField* { return AddFloatField(&T, "F", ""); }, TVariant(1234.5), "1234.5",
     "1" + NBSP + "234,5", "0000000001234.5000000", "", "1,5", TVariant(0.0)},
    {"FloatNegative", [](TNuvraTable& T) -> TNuvraField* { return AddFloatField(&T, "F", ""); }, TVariant(-2.25),
     "-2.25", "-2,25", "-000000000002.2500000", "", "", TVariant()},
    {"CurrencyCentsHidden", [](TNuvraTable& T) -> TNuvraField* { return AddCurrencyField(&T, "F", ""); },
     TVariant(TCurrency::FromInt(1234)), "1234", "1" + NBSP + "234" + NBSP + "руб.", "000000001234", "", "abc",
     TVariant(TCurrency())},
    {"CurrencyCentsKept", [](TNuvraTable& T) -> TNuvraField* { return AddCurrencyField(&T, "F", ""); },
     TVariant(TCurrency::FromDouble(1234.5)), "1234.5", "1" + NBSP + "234,50" + NBSP + "руб.", "0000001234.5", "", "",
     TVariant()},
    {"CurrencyCentsShown",
     [](TNuvraTable& T) -> TNuvraField* { return AddCurrencyField(&T, "F", "", {foForceShowCurrencyCents}); },
     TVariant(TCurrency::FromInt(1234)), "1234", "1" + NBSP + "234,00" + NBSP + "руб.", "000000001234", "", "",
     TVariant()},
    {"CurrencyNegative", [](TNuvraTable& T) -> TNuvraField* { return AddCurrencyField(&T, "F", ""); },
     TVariant(TCurrency::FromDouble(-1234.5)), "-1234.5", "-1" + NBSP + "234,50" + NBSP + "руб.", "-000001234.5", "",
     "", TVariant()},
    {"Date", [](TNuvraTable& T) -> TNuvraField* { return AddDateField(&T, "F", ""); },
     TVariant::FromDateTime(EncodeDate(2024, 3, 5)), "2024.03.05", "05.03.2024", "2024.03.05", "", "soon", TVariant()},
    {"Time", [](TNuvraTable& T) -> TNuvraField* { return AddTimeField(&T, "F", ""); },
     TVariant::FromDateTime(EncodeTime(7, 8, 0, 0)), "07:08", "07:08", "07:08", "", "late", TVariant::FromDateTime(0)},
    {"TimeSeconds",
     [](TNuvraTable& T) -> TNuvraField* {
       // With both options, seconds appear in the knot and display texts, while the sort text
       // still stops at minutes.
       return AddTimeField(&T, "F", "", {foTimeFieldUseSeconds, foTimeSeconds});
     },
     TVariant::FromDateTime(EncodeTime(7, 8, 9, 0)), "07:08:09", "07:08:09", "07:08", "", "", TVariant()},
    {"Boolean", [](TNuvraTable& T) -> TNuvraField* { return AddBooleanField(&T, "F", ""); }, TVariant(true), "1", "+",
     "1", "0", "yes", TVariant(false)},
    {"String", [](TNuvraTable& T) -> TNuvraField* { return AddStringField(&T, "F", ""); }, TVariant("Иван"), "Иван",
     "Иван", "Иван", "", "", TVariant()},
    {"Memo", [](TNuvraTable& T) -> TNuvraField* { return AddMemoField(&T, "F", ""); }, TVariant("a\r\nb"), "a\r\nb",
     "a\r\nb", "a\r\nb", "", "", TVariant()},
    {"Phone", [](TNuvraTable& T) -> TNuvraField* { return AddPhoneField(&T, "F", ""); }, TVariant("+79161234567"),
     "+79161234567", "+79161234567", "+79161234567", "", "", TVariant()},
    {"CommaSeparated", [](TNuvraTable& T) -> TNuvraField* { return AddCommaSeparatedStringField(&T, "F", ""); },
     TVariant("a,\"b c\""), "a,\"b c\"", "a,\"b c\"", "a,\"b c\"", "", "", TVariant()},
    {"Ref", [](TNuvraTable& T) -> TNuvraField* { return AddRefField(&T, "F", ""); }, TVariant("abc123"), "abc123",
     "abc123", "abc123", "", "", TVariant()},
    {"Refs", [](TNuvraTable& T) -> TNuvraField* { return AddRefsField(&T, "F", ""); }, IDsToVariant({"a1", "b2", "c3"}),
     "a1,b2,c3", "a1,b2,c3", "a1,b2,c3", "", "", TVariant()},
    {"Prices", [](TNuvraTable& T) -> TNuvraField* { return AddPricesField(&T, "F", ""); }, TVariant("100;200"),
     "100;200", "100;200", "100;200", "", "", TVariant()},
    {"Image", [](TNuvraTable& T) -> TNuvraField* { return AddImageField(&T, "F", ""); },
     TVariant(std::string("\x01\xFF", 2)), "01FF", "2", std::string("\x01\xFF", 2), "", "XYZ", TVariant()},
};

// Every case in cKindCases runs through each TEST_P of this class. The fixture supplies FTable and
// AddCurrentRecords.
class FieldKindTest : public TNuvraTableFixture, public ::testing::WithParamInterface<TKindCase> {};

TEST_P(FieldKindTest, SetAndGetGiveTheValue) {
  // Two records are needed so the second one can show that the value belongs to a record, not to
  // the field.
  AddCurrentRecords(2);
  TNuvraField* field = GetParam().Make(FTable);
  field->SetAsVariant(GetParam().Value);
  EXPECT_EQ(field->GetAsVariant(), GetParam().Value);
  EXPECT_FALSE(field->IsNull());
  FTable.SetCurrentRecordIndex(1);
  // Record 1 was never written, so it must not report the case's value.
  EXPECT_NE(field->GetAsVariant(), GetParam().Value) << "the other record keeps its own value";
}

TEST_P(FieldKindTest, ClearMakesNull) {
  AddCurrentRecords();
  TNuvraField* field = GetParam().Make(FTable);
  field->SetAsVariant(GetParam().Value);
  field->Clear();
  TKnot knot("Row");
  field->SaveValue(knot);
  // "absent" comes back only when no entry exists. The expected "" therefore means SaveValue
  // writes an empty entry for a null value.
  EXPECT_EQ(knot.ReadStr("F", "absent"), GetParam().NullKnotText);
  // Boolean still saves "0" after Clear, so it is not expected to read back as null.
  if (field->FieldType() != "Boolean") {
    EXPECT_TRUE(field->IsNull());
    EXPECT_TRUE(field->GetAsVariant().IsNull());
    EXPECT_EQ(field->AsDisplayText(), "");
  }
}

TEST_P(FieldKindTest, KnotFormIsWrittenAndReadBack) {
  AddCurrentRecords(2);
  TNuvraField* field = GetParam().Make(FTable);
  field->SetAsVariant(GetParam().Value);
  TKnot knot("Row");
  field->SaveValue(knot);
  EXPECT_EQ(knot.ReadStr("F"), GetParam().KnotText);
  TKnot parsed;
  // The knot goes through its own text form and is parsed again. Line breaks, quotes and raw bytes
  // in the values must survive that encoding.
  parsed.SetAsText(knot.AsText());
  // Record 1 is still null, so a value left in record 0 cannot make the check pass.
  FTable.SetCurrentRecordIndex(1);
  field->LoadValue(parsed);
  EXPECT_EQ(field->GetAsVariant(), GetParam().Value);
}

TEST_P(FieldKindTest, DisplayAndSortTexts) {
  AddCurrentRecords();
  TNuvraField* field = GetParam().Make(FTable);
  field->SetAsVariant(GetParam().Value);
  // These are the texts under default display options; IntegerDisplayOptions and
  // CurrencyDisplayOptions show what other options change.
  EXPECT_EQ(field->AsDisplayText(), GetParam().DisplayText);
  EXPECT_EQ(field->AsSortValue(), GetParam().SortText);
}

// The kinds whose knot texts can fail to parse.
std::vector<TKindCase> KindsWithBadTexts() {
  // Keeps array order. The kinds that remain are Integer, Enum, Float, CurrencyCentsHidden, Date,
  // Time, Boolean and Image.
  std::vector<TKindCase> result;
  for (const TKindCase& c : cKindCases)
    if (!c.BadKnotText.empty()) result.push_back(c);
  return result;
}

// Reuses the fixture and parameter type of FieldKindTest. As its own suite it gets only the
// filtered cases, and FieldKindTest's TEST_Ps do not run on it.
class FieldBadTextTest : public FieldKindTest {};

TEST_P(FieldBadTextTest, LoadValueOfABadTextNeverRaises) {
  AddCurrentRecords();
  TNuvraField* field = GetParam().Make(FTable);
  // A valid value is set first, so the check shows that LoadValue replaced it rather than leaving
  // it.
  field->SetAsVariant(GetParam().Value);
  TKnot knot("Row");
  knot.WriteStr("F", GetParam().BadKnotText);
  EXPECT_NO_THROW(field->LoadValue(knot));
  // For example, Integer "12x" yields 0, not null or the old 1234567. Boolean "yes" yields false,
  // although SetAsOleVariant accepts "Yes" as true.
  EXPECT_EQ(field->GetAsVariant(), GetParam().AfterBadText);
}

// Each case's Name becomes the test-name suffix. gtest needs these names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, FieldKindTest, ::testing::ValuesIn(cKindCases),
                         [](const ::testing::TestParamInfo<TKindCase>& AInfo) { return AInfo.param.Name; });
// Reusing the prefix "Kinds" works because the suite name differs.
INSTANTIATE_TEST_SUITE_P(Kinds, FieldBadTextTest, ::testing::ValuesIn(KindsWithBadTexts()),
                         [](const ::testing::TestParamInfo<TKindCase>& AInfo) { return AInfo.param.Name; });

// --- the difference form ----------------------------------------------------------------------------------

struct TDifferenceCase {
  std::string Name;
  std::function<TNuvraField*(TNuvraTable&)> Make;
  TVariant Before;
  TVariant After;
  // The text SaveValueDifference is expected to write under "F.Difference", that is, After minus
  // Before.
  std::string Difference;
  friend void PrintTo(const TDifferenceCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

// Worked values: 8 - 5 = 3, 4.0 - 1.5 = 2.5, and 7.5 - 10 = -2.5, so a decrease is written as a
// negative number.
const TDifferenceCase cDifferenceCases[] = {
    {"Integer", [](TNuvraTable& T) -> TNuvraField* { return AddIntegerField(&T, "F", "", {foTransactionDifference}); },
     TVariant(5), TVariant(8), "3"},
    {"Float", [](TNuvraTable& T) -> TNuvraField* { return AddFloatField(&T, "F", "", {foTransactionDifference}); },
     TVariant(1.5), TVariant(4.0), "2.5"},
    {"Currency",
     [](TNuvraTable& T) -> TNuvraField* { return AddCurrencyField(&T, "F", "", {foTransactionDifference}); },
     TVariant(TCurrency::FromInt(10)), TVariant(TCurrency::FromDouble(7.5)), "-2.5"},
};

class FieldDifferenceTest : public TNuvraTableFixture, public ::testing::WithParamInterface<TDifferenceCase> {};

TEST_P(FieldDifferenceTest, EditWritesTheDifferenceAndLoadingAddsIt) {
  AddCurrentRecords();
  TNuvraField* field = GetParam().Make(FTable);
  field->SetAsVariant(GetParam().Before);
  // The previous value is read back from the field, so it is exactly what the field stored.
  const TVariant previous = field->GetAsVariant();
  field->SetAsVariant(GetParam().After);
  TKnot knot("Edit");
  field->SaveValueDifference(knot, previous);
  EXPECT_EQ(knot.ReadStr("F.Difference"), GetParam().Difference);
  // Only the difference entry is written; the plain entry must stay absent.
  EXPECT_FALSE(knot.HasParam("F"));

  // After resetting to Before, loading adds the difference on top: 5 + 3 gives back 8.
  field->SetAsVariant(GetParam().Before);
  field->LoadValueDifference(knot);
  EXPECT_EQ(field->GetAsVariant(), GetParam().After);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FieldDifferenceTest, ::testing::ValuesIn(cDifferenceCases),
                         [](const ::testing::TestParamInfo<TDifferenceCase>& AInfo) { return AInfo.param.Name; });

TEST_F(TNuvraTableFixture, DifferenceIsAbsentDoesNotChangeTheValue) {
  AddCurrentRecords();
  TNuvraIntegerField* field = AddIntegerField(&FTable, "F", "", {foTransactionDifference});
  field->SetValue(5);
  // With no "F.Difference" entry, the stored 5 must survive instead of being cleared.
  field->LoadValueDifference(TKnot("Edit"));
  EXPECT_EQ(field->Value(), 5);
}

// --- knot values that are missing -------------------------------------------------------------------------

TEST_F(TNuvraTableFixture, MissingNumericKnotValueClearsOrGivesZeroWhenRequired) {
  AddCurrentRecords();
  TNuvraIntegerField* plain = AddIntegerField(&FTable, "Plain", "");
  TNuvraIntegerField* required = AddIntegerField(&FTable, "Required", "", {foRequired});
  plain->SetValue(7);
  required->SetValue(7);
  TKnot knot("Row");
  // Only "Plain" gets an entry, and it is empty; "Required" has no entry at all.
  knot.WriteStr("Plain", "");
  plain->LoadValue(knot);
  required->LoadValue(knot);
  // An empty text clears the optional field. The foRequired field found no entry, yet it becomes 0
  // and stays non-null.
  EXPECT_TRUE(plain->IsNull());
  EXPECT_FALSE(required->IsNull());
  EXPECT_EQ(required->Value(), 0);
}

TEST_F(TNuvraTableFixture, MissingBooleanKnotValueIsFalse) {
  AddCurrentRecords();
  TNuvraBooleanField* field = AddBooleanField(&FTable, "B", "");
  // Boolean fields are required without foRequired being passed. Like the required integer above,
  // a missing entry gives a value, here false, instead of null.
  EXPECT_TRUE(field->Required());
  field->SetValue(true);
  field->LoadValue(TKnot("Row"));
  EXPECT_FALSE(field->Value());
}

// --- kind-specific rules ----------------------------------------------------------------------------------

TEST_F(TNuvraTableFixture, IntegerDisplayOptions) {
  AddCurrentRecords();
  TNuvraIntegerField* field = AddIntegerField(&FTable, "F", "");
  // A null integer displays empty unless dvoNoSkipEmpty asks for "0".
  EXPECT_EQ(field->AsDisplayText(), "");
  EXPECT_EQ(field->AsDisplayText({TNuvraDisplayValueOption::dvoNoSkipEmpty}), "0");
  field->SetValue(12345);
  // dvoNativeNumbers drops the group separators that the default display adds.
  EXPECT_EQ(field->AsDisplayText({TNuvraDisplayValueOption::dvoNativeNumbers}), "12345");
  // Unlike SetValue(0), which stores an explicit zero, SetValueAutoClear turns 0 into null.
  field->SetValueAutoClear(0);
  EXPECT_TRUE(field->IsNull());
}

TEST_F(TNuvraTableFixture, IntegerSortTextsOrderLikeTheNumbers) {
  AddCurrentRecords();
  TNuvraIntegerField* field = AddIntegerField(&FTable, "F", "");
  std::vector<std::string> texts;
  for (int value : {-2147483647, -1000, -1, 0, 1, 999, 2147483647}) {
    field->SetValue(value);
    texts.push_back(field->AsSortValue());
  }
  EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
  // The lowest value gives -2147483647 + 2147483647 = 0, so its text is "!" and eleven zeros. -1
  // gives "!02147483646", and 0 gives "000000000000", which sorts after every negative.
  EXPECT_EQ(texts.front(), "!00000000000");
}

TEST_F(TNuvraTableFixture, CurrencyDisplayOptions) {
  AddCurrentRecords();
  TNuvraCurrencyField* field = AddCurrencyField(&FTable, "F", "");
  EXPECT_EQ(field->Measure(), "руб.");
  EXPECT_EQ(field->AsDisplayText(), "");
  // dvoMacroValue shows a null amount as "0", where the default shows nothing.
  EXPECT_EQ(field->AsDisplayText({TNuvraDisplayValueOption::dvoMacroValue}), "0");
  field->SetValue(TCurrency::FromDouble(1234.567));
  // 1234.567 is shown rounded to ",57"; the edit-control form leaves out the unit.
  EXPECT_EQ(field->AsDisplayText({TNuvraDisplayValueOption::dvoEditControl}), "1" + NBSP + "234,57");
  EXPECT_EQ(field->AsDisplayText({TNuvraDisplayValueOption::dvoNativeNumbers}), "1234.57");
  TNuvraStringField* currency = AddStringField(&FTable, "Cur", "");
  // After linking, the name field's value replaces the default unit "руб." in the display text.
  field->SetCurrencyNameField(currency);
  currency->SetValue("EUR");
  EXPECT_EQ(field->AsDisplayText(), "1" + NBSP + "234,57" + NBSP + "EUR");
}

// The Raw results fit a raw unit of 0.0001. 0.00005 is half a unit and goes to the even 0, and
// 0.00015 is one and a half and goes to the even 2. Rounding half up would give 1 and 2.
TEST_F(TNuvraTableFixture, CurrencyKnotValueRoundsHalfToEven) {
  AddCurrentRecords();
  TNuvraCurrencyField* field = AddCurrencyField(&FTable, "F", "");
  TKnot knot("Row");
  knot.WriteStr("F", "0.00005");
  field->LoadValue(knot);
  EXPECT_EQ(field->Value().Raw(), 0);
  knot.RemoveParam("F");
  knot.WriteStr("F", "0.00015");
  field->LoadValue(knot);
  EXPECT_EQ(field->Value().Raw(), 2);
}

TEST_F(TNuvraTableFixture, DateZeroIsNull) {
  AddCurrentRecords();
  TNuvraDateField* field = AddDateField(&FTable, "D", "");
  field->SetValue(EncodeDate(2024, 1, 2));
  // Date 0 is treated as null and saves as an empty entry, just like a cleared field.
  field->SetValue(0);
  EXPECT_TRUE(field->IsNull());
  TKnot knot("Row");
  field->SaveValue(knot);
  EXPECT_EQ(knot.ReadStr("D", "absent"), "");
}

TEST_F(TNuvraTableFixture, EnumTextLooksUpCaptionsOrFails) {
  AddCurrentRecords();
  TNuvraEnumField* field = MakeEnum(FTable);
  // A caption sets its value, and a numeric text such as "2" is taken as the value itself.
  field->SetAsOleVariant(TVariant("Ручной"));
  EXPECT_EQ(field->Value(), 1);
  EXPECT_EQ(field->GetAsFormulaValue(), TVariant("Ручной"));
  field->SetAsOleVariant(TVariant("2"));
  EXPECT_EQ(field->Value(), 2);
  try {
    // A caption that differs only in letter case raises instead of matching.
    field->SetAsOleVariant(TVariant("ручной"));
    FAIL() << "a caption of another case must not match";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Name \"ручной\" not found in enum field");
  }
  // Value 9 has no caption, so it displays as its number.
  field->SetValue(9);
  EXPECT_EQ(field->AsDisplayText(), "9");
}

TEST_F(TNuvraTableFixture, BooleanTextsFollowTheOleRule) {
  AddCurrentRecords();
  TNuvraBooleanField* field = AddBooleanField(&FTable, "B", "");
  // Matching ignores letter case, so "TRUE", "t" and "y" all count as true.
  for (const char* text : {"1", "+", "On", "TRUE", "t", "Yes", "y"}) {
    field->SetValue(false);
    field->SetAsOleVariant(TVariant(text));
    EXPECT_TRUE(field->Value()) << text;
  }
  // Any other text, including the empty one and "да", gives false.
  for (const char* text : {"no", "0", "", "false", "да"}) {
    field->SetValue(true);
    field->SetAsOleVariant(TVariant(text));
    EXPECT_FALSE(field->Value()) << text;
  }
  // A non-zero number is true even when negative, and the field stays non-null.
  field->SetAsOleVariant(TVariant(-3));
  EXPECT_TRUE(field->Value());
  EXPECT_FALSE(field->IsNull());
}

TEST_F(TNuvraTableFixture, RefsVariantIsTextForOneAndArrayForMore) {
  AddCurrentRecords();
  TNuvraRefsField* field = AddRefsField(&FTable, "R", "");
  field->SetValues({"a", "b", "c"});
  const TVariant many = field->GetAsVariant();
  // Several IDs come back as an array, but a single ID comes back as plain text.
  ASSERT_TRUE(many.IsArray());
  EXPECT_EQ(many.ArrayLength(), 3u);
  field->SetAsVariant(TVariant("x"));
  EXPECT_EQ(field->GetAsVariant(), TVariant("x"));
  EXPECT_EQ(field->GetFirstID(), "x");
  EXPECT_TRUE(field->HasID("x"));
  // A null variant empties the ID list.
  field->SetAsVariant(TVariant());
  EXPECT_TRUE(field->GetIDs().empty());
}

TEST_F(TNuvraTableFixture, RefFieldLinksItsTable) {
  AddCurrentRecords();
  TNuvraTable other("Other");
  TNuvraRefField* field = AddRefField(&FTable, "R", "", &other);
  TNuvraTable* refTo = nullptr;
  TIDs ids;
  // GetLink reports the referenced table even while the field holds no ID, with an empty list.
  EXPECT_TRUE(field->GetLink(refTo, ids));
  EXPECT_EQ(refTo, &other);
  EXPECT_TRUE(ids.empty());
  field->SetValue("id1");
  field->GetLink(refTo, ids);
  EXPECT_EQ(ids, TIDs{"id1"});
}

TEST_F(TNuvraTableFixture, CommaSeparatedValuesUseStrictDelimiting) {
  AddCurrentRecords();
  TNuvraCommaSeparatedStringField* field = AddCommaSeparatedStringField(&FTable, "C", "");
  field->SetValues({"a", "b c", "d,e"});
  // Items containing a space or a comma are quoted, plain "a" is not, and Values() splits the text
  // back into the same three items.
  EXPECT_EQ(field->ValueStr(), "a,\"b c\",\"d,e\"");
  EXPECT_EQ(field->Values(), (std::vector<std::string>{"a", "b c", "d,e"}));
}

TEST_F(TNuvraTableFixture, StringMaxLengthCutsWithoutSplittingPairs) {
  AddCurrentRecords();
  // The last argument is the maximum length, 3.
  TNuvraStringField* field = AddStringField(&FTable, "S", "", {}, 3);
  field->SetValue("ab😀c");
  // The emoji counts as two units, so keeping it would need four. It is dropped whole rather than
  // split.
  EXPECT_EQ(field->Value(), "ab");
  field->SetValue("абвгд");
  // Cyrillic letters count as one unit each, so three of them remain.
  EXPECT_EQ(field->Value(), "абв");
}

TEST_F(TNuvraTableFixture, EditingStringNormalisationAppliesToDisplayAndEditOnly) {
  AddCurrentRecords();
  TNuvraStringField* field =
      AddStringField(&FTable, "S", "", {foUpperCase, foTrimLeft, foTrimRight, foRemoveDoubleSpaces});
  field->SetValue("  иван   петров ");
  // The stored value keeps the text as written; the options apply on the way out for display.
  EXPECT_EQ(field->Value(), "  иван   петров ");
  // Display upper-cases the text, trims both ends and collapses repeated spaces.
  EXPECT_EQ(field->GetAsDisplayVariant(), TVariant("ИВАН ПЕТРОВ"));
  // Writing through the display variant stores the normalised text, with ё upper-cased to Ё.
  field->SetAsDisplayVariant(TVariant(" ёлка  "));
  EXPECT_EQ(field->Value(), "ЁЛКА");
  // TransformEditingString applies the options to a given text; foRemoveAllSpaces drops every
  // space, not only repeated ones.
  EXPECT_EQ(TransformEditingString("a b  c", {foRemoveAllSpaces}), "abc");
  EXPECT_EQ(TransformEditingString("ABC", {foLowerCase}), "abc");
}

// Stored text, the state of the full-specified flag field, whether dvoMacroValue is used, and the
// expected display.
struct TPhoneCase {
  std::string Stored;
  bool FullSpecified;
  bool Macro;
  std::string Display;
};

TEST_F(TNuvraTableFixture, PhoneDisplayTexts) {
  // An 11-digit number starting with +7 or 8, or a 10-digit number, displays as "+7 916
  // 123-45-67", and 9 digits stay as stored. With the flag set, the stored text shows unchanged,
  // except that dvoMacroValue gives "8 916 123 45 67" either way. Mask characters alone show
  // empty.
  const TPhoneCase cases[] = {
      {"+79161234567", false, false, "+7 916 123-45-67"},    {"89161234567", false, false, "+7 916 123-45-67"},
      {"9161234567", false, false, "+7 916 123-45-67"},      {"916123456", false, false, "916123456"},
      {"+79161234567", true, false, "+79161234567"},         {"(   )   -  -  ", false, false, ""},
      {"+7 (916) 123-45-67", true, true, "8 916 123 45 67"}, {"+79161234567", false, true, "8 916 123 45 67"},
  };
  AddCurrentRecords();
  TNuvraPhoneField* field = AddPhoneField(&FTable, "P", "");
  TNuvraBooleanField* full = AddBooleanField(&FTable, "Full", "");
  // Linking the boolean lets each case switch the flag through full->SetValue.
  field->SetFullSpecifiedField(full);
  for (const TPhoneCase& c : cases) {
    field->SetValue(c.Stored);
    full->SetValue(c.FullSpecified);
    TNuvraDisplayValueOptions options;
    if (c.Macro) options.Include(TNuvraDisplayValueOption::dvoMacroValue);
    EXPECT_EQ(field->AsDisplayText(options), c.Display) << c.Stored;
  }
}

TEST_F(TNuvraTableFixture, BlobKeepsACopyAndEmptyClears) {
  AddCurrentRecords(2);
  TNuvraImageField* field = AddImageField(&FTable, "I", "");
  // The bytes contain a zero, so the length constructor is used to keep all three.
  std::string bytes("\x00\x01\x02", 3);
  field->SetAsStream(bytes);
  // Changing the caller's string afterwards must not reach the field's three bytes.
  bytes[0] = 'x';
  EXPECT_EQ(field->AsStream(), std::string("\x00\x01\x02", 3));
  EXPECT_EQ(field->StreamSize(), 3u);
  // IndexOf finds the current record 0 by comparing the whole byte value.
  EXPECT_EQ(field->IndexOf(TVariant(std::string("\x00\x01\x02", 3)), 0), 0);
  // An empty stream makes the field null rather than empty.
  field->SetAsStream({});
  EXPECT_TRUE(field->IsNull());
}

TEST_F(TNuvraTableFixture, IndexOfFindsValuesAndNulls) {
  AddCurrentRecords(4);
  TNuvraIntegerField* field = AddIntegerField(&FTable, "F", "");
  // Records 1 and 3 get an explicit 0, while records 0 and 2 stay null.
  for (int record : {1, 3}) {
    FTable.SetCurrentRecordIndex(record);
    field->SetValue(0);
  }
  // The second argument is the first record searched. A search for 0 skips null record 0, so an
  // explicit zero and null are different values.
  EXPECT_EQ(field->IndexOf(TVariant(0), 0), 1);
  EXPECT_EQ(field->IndexOf(TVariant(0), 2), 3);
  // A null variant finds null records; searching from 1, the first match is 2.
  EXPECT_EQ(field->IndexOf(TVariant(), 1), 2);
  EXPECT_EQ(field->IndexOf(TVariant(5), 0), -1);
}

TEST_F(TNuvraTableFixture, CaseInsensitiveStringColumn) {
  AddCurrentRecords(2);
  TNuvraStringField* field = AddStringField(&FTable, "S", "", {foNoCaseSensitive, foDuplicatedValues});
  FTable.SetCurrentRecordIndex(1);
  field->SetValue("Ёлка");
  // With foNoCaseSensitive, "ёЛКА" matches "Ёлка", including ё against Ё.
  EXPECT_EQ(field->IndexOf(TVariant("ёЛКА"), 0), 1);
}

TEST_F(TNuvraTableFixture, FieldOfClassDispatches) {
  AddCurrentRecords();
  const std::pair<TNuvraFieldClass, std::string> cases[] = {
      {TNuvraFieldClass::fcBoolean, "Boolean"}, {TNuvraFieldClass::fcCurrency, "Currency"},
      {TNuvraFieldClass::fcDate, "Date"},       {TNuvraFieldClass::fcRefs, "Refs"},
      {TNuvraFieldClass::fcTime, "Time"},       {TNuvraFieldClass::fcFormula, "Formula"},
  };
  int index = 0;
  for (const auto& [fieldClass, type] : cases) {
    // Names F0, F1 and so on keep the six fields distinct on one table.
    TNuvraField* field = AddFieldOfClass(&FTable, fieldClass, "F" + std::to_string(index++), "");
    EXPECT_EQ(field->FieldType(), type);
  }
}

}  // namespace
}  // namespace nuvra
