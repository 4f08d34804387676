/*
 * Exercises TVariant through tables of cases: the kind each constructor gives and its name, the
 * text of each kind, the numeric, currency, date and boolean conversions, the exact messages of
 * conversions that cannot succeed, deep copies of arrays and equality across kinds. Each table is
 * a local array of structs walked by one loop, so a new case is one more row, and a failing row is
 * identified by the text streamed after the check.
 */
#include "cuVariant.h"

#include <gtest/gtest.h>

#include "cuException.h"

namespace nuvra {
namespace {

// A day number whose text is 05.03.2024 in the Texts test; the fraction of a TDateTime is the time
// of day, so March5 + 0.5 is noon.
constexpr TDateTime March5 = 45356;

TEST(cuVariant, KindsAreKeptApart) {
  struct TCase {
    TVariant Value;
    TVarType Type;
    std::string_view Name;
  };
  // A null const char* still makes a String, not a Null; a uint16_t and a value above 32 bits both
  // make an Integer.
  const TCase cases[] = {
      {TVariant(), TVarType::vtNull, "Null"},
      {TVariant(true), TVarType::vtBoolean, "Boolean"},
      {TVariant(42), TVarType::vtInteger, "Integer"},
      {TVariant(std::int64_t(1) << 40), TVarType::vtInteger, "Integer"},
      {TVariant(1.5), TVarType::vtFloat, "Float"},
      {TVariant(TCurrency::FromInt(2)), TVarType::vtCurrency, "Currency"},
      {TVariant::FromDateTime(March5), TVarType::vtDateTime, "DateTime"},
      {TVariant("text"), TVarType::vtString, "String"},
      {TVariant(std::string_view("view")), TVarType::vtString, "String"},
      {TVariant(static_cast<const char*>(nullptr)), TVarType::vtString, "String"},
      {TVariant(std::uint16_t(7)), TVarType::vtInteger, "Integer"},
      {TVariant::FromArray({TVariant(1), TVariant("a")}), TVarType::vtArray, "Array"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Value.VarType(), c.Type) << c.Name;
    EXPECT_EQ(VarTypeName(c.Value.VarType()), c.Name);
  }
  EXPECT_TRUE(TVariant::Null().IsNull());
  EXPECT_FALSE(TVariant("").IsNull());
  // A DateTime counts as numeric, a Boolean does not; an empty string is not Null.
  EXPECT_TRUE(TVariant::FromDateTime(0).IsNumeric());
  EXPECT_FALSE(TVariant(true).IsNumeric());
}

TEST(cuVariant, Texts) {
  struct TCase {
    TVariant Value;
    std::string Expected;
  };
  // Null gives an empty text, a large float uses the E form ("1E20"), and a date without a time
  // fraction prints without the time.
  const TCase cases[] = {
      {TVariant(), ""},
      {TVariant(true), "True"},
      {TVariant(false), "False"},
      {TVariant(-42), "-42"},
      {TVariant(1500.5), "1500.5"},
      {TVariant(1e20), "1E20"},
      {TVariant(TCurrency::FromDouble(1234.5)), "1234.5"},
      {TVariant::FromDateTime(March5), "05.03.2024"},
      {TVariant::FromDateTime(March5 + 0.5), "05.03.2024 12:00:00"},
      {TVariant("Ёж"), "Ёж"},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Value.AsString(), c.Expected);
  // An array has no text, so AsString raises EConvertError instead of returning something.
  EXPECT_THROW(TVariant::FromArray({}).AsString(), EConvertError);
}

TEST(cuVariant, Numbers) {
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2; the same holds
  // for currency and for "7.5" read from text, while 2.5001 rounds up to 3.
  EXPECT_EQ(TVariant(2.5).AsInteger(), 2);
  EXPECT_EQ(TVariant(3.5).AsInteger(), 4);
  EXPECT_EQ(TVariant(-2.5).AsInteger(), -2);
  EXPECT_EQ(TVariant(TCurrency::FromDouble(2.5)).AsInteger(), 2);
  EXPECT_EQ(TVariant(TCurrency::FromDouble(2.5001)).AsInteger(), 3);
  EXPECT_EQ(TVariant::FromDateTime(March5 + 0.75).AsInteger(), 45357);
  EXPECT_EQ(TVariant(true).AsInteger(), 1);
  EXPECT_EQ(TVariant("-17").AsInteger(), -17);
  EXPECT_EQ(TVariant("9223372036854775807").AsInteger(), INT64_MAX);
  EXPECT_EQ(TVariant("7.5").AsInteger(), 8);
  EXPECT_DOUBLE_EQ(TVariant("1.25").AsFloat(), 1.25);
  EXPECT_DOUBLE_EQ(TVariant(7).AsFloat(), 7);
  // One raw currency unit is a ten-thousandth: raw 5 is 0.0005, 1.5 is raw 15000, and "0.00015" is
  // 1.5 units, rounded to raw 2.
  EXPECT_DOUBLE_EQ(TVariant(TCurrency::FromRaw(5)).AsFloat(), 0.0005);
  EXPECT_DOUBLE_EQ(TVariant::FromDateTime(March5).AsFloat(), March5);
  EXPECT_EQ(TVariant("0.00015").AsCurrency().Raw(), 2);
  EXPECT_EQ(TVariant(1.5).AsCurrency().Raw(), 15000);
  EXPECT_EQ(TVariant(3).AsCurrency().Raw(), 30000);
  // Text in day.month.year hours:minutes form parses to the day number plus the time fraction.
  EXPECT_EQ(TVariant("05.03.2024 12:00").AsDateTime(), March5 + 0.5);
  EXPECT_EQ(TVariant(45356).AsDateTime(), March5);
}

TEST(cuVariant, Booleans) {
  struct TCase {
    TVariant Value;
    bool Expected;
  };
  // Any nonzero number is true; "TRUE" and "false" are read without case, and other strings go
  // through their number, so "0" is false and "2.5" true; a default currency is zero, hence false.
  const TCase cases[] = {{TVariant(true), true},
                         {TVariant(0), false},
                         {TVariant(-1), true},
                         {TVariant(0.0), false},
                         {TVariant(0.1), true},
                         {TVariant("TRUE"), true},
                         {TVariant("false"), false},
                         {TVariant("0"), false},
                         {TVariant("2.5"), true},
                         {TVariant(TCurrency()), false},
                         {TVariant::FromDateTime(1), true}};
  for (const TCase& c : cases) EXPECT_EQ(c.Value.AsBoolean(), c.Expected) << c.Value.AsString();
}

TEST(cuVariant, ImpossibleConversionsRaiseWithAClearMessage) {
  struct TCase {
    TVariant Value;
    const char* Message;
    void (*Convert)(const TVariant&);
  };
  // A string that fails to parse is quoted in the message, while a kind that cannot convert at all
  // is named by its type; 1e30 is out of range for Integer and Currency and gets the type form.
  // "1,5" fails because the comma is not taken as a decimal point.
  const TCase cases[] = {
      {TVariant("abc"), "Could not convert \"abc\" to Integer", [](const TVariant& V) { V.AsInteger(); }},
      {TVariant("1,5"), "Could not convert \"1,5\" to Float", [](const TVariant& V) { V.AsFloat(); }},
      {TVariant("yes"), "Could not convert \"yes\" to Boolean", [](const TVariant& V) { V.AsBoolean(); }},
      {TVariant("x"), "Could not convert \"x\" to Currency", [](const TVariant& V) { V.AsCurrency(); }},
      {TVariant("31.02.2024"), "Could not convert \"31.02.2024\" to DateTime",
       [](const TVariant& V) { V.AsDateTime(); }},
      {TVariant(), "Could not convert a value of type Null to Integer", [](const TVariant& V) { V.AsInteger(); }},
      {TVariant(), "Could not convert a value of type Null to Float", [](const TVariant& V) { V.AsFloat(); }},
      {TVariant(), "Could not convert a value of type Null to Boolean", [](const TVariant& V) { V.AsBoolean(); }},
      {TVariant(true), "Could not convert a value of type Boolean to DateTime",
       [](const TVariant& V) { V.AsDateTime(); }},
      {TVariant(1), "Could not convert a value of type Integer to Array", [](const TVariant& V) { V.AsArray(); }},
      {TVariant::FromArray({}), "Could not convert a value of type Array to Float",
       [](const TVariant& V) { V.AsFloat(); }},
      {TVariant(1e30), "Could not convert a value of type Float to Integer", [](const TVariant& V) { V.AsInteger(); }},
      {TVariant(1e30), "Could not convert a value of type Float to Currency",
       [](const TVariant& V) { V.AsCurrency(); }},
  };
  // A conversion that returns normally is reported by ADD_FAILURE; an exception of another type
  // escapes the catch and fails the whole test.
  for (const TCase& c : cases) {
    try {
      c.Convert(c.Value);
      ADD_FAILURE() << "no error for " << c.Message;
    } catch (const EConvertError& E) {
      EXPECT_STREQ(E.what(), c.Message);
    }
  }
}

TEST(cuVariant, ArraysOwnTheirElements) {
  TVariant list = TVariant::FromArray({TVariant(1), TVariant::FromArray({TVariant("inner")})});
  EXPECT_EQ(list.ArrayLength(), 2u);
  EXPECT_EQ(list.AsArray()[1].AsArray()[0].AsString(), "inner");
  // AsArray gives the stored vector itself, so push_back grows the variant to three elements; the
  // copy taken next keeps all three after the original is cleared.
  list.AsArray().push_back(TVariant(2.5));
  const TVariant copy = list;
  list.AsArray().clear();
  EXPECT_EQ(copy.ArrayLength(), 3u);
  EXPECT_EQ(TVariant(5).ArrayLength(), 0u);
}

TEST(cuVariant, Equality) {
  struct TCase {
    TVariant A, B;
    bool Equal;
  };
  // Numbers compare by value across Integer, Float, Currency and DateTime, and a numeric string
  // equals its number; a Boolean never equals 1, strings compare with case, a non-numeric string
  // against a number is just unequal, and Null equals only Null. Arrays compare element by
  // element.
  const TCase cases[] = {
      {TVariant(), TVariant(), true},
      {TVariant(), TVariant(0), false},
      {TVariant(), TVariant(""), false},
      {TVariant(1), TVariant(1.0), true},
      {TVariant(1), TVariant(TCurrency::FromInt(1)), true},
      {TVariant(45356), TVariant::FromDateTime(March5), true},
      {TVariant(1.5), TVariant(1.25), false},
      {TVariant(true), TVariant(true), true},
      {TVariant(true), TVariant(1), false},
      {TVariant("abc"), TVariant("abc"), true},
      {TVariant("abc"), TVariant("ABC"), false},
      {TVariant("1.50"), TVariant(1.5), true},
      {TVariant(2), TVariant("2"), true},
      {TVariant("x"), TVariant(0), false},
      {TVariant::FromArray({TVariant(1), TVariant("a")}), TVariant::FromArray({TVariant(1.0), TVariant("a")}), true},
      {TVariant::FromArray({TVariant(1)}), TVariant::FromArray({TVariant(1), TVariant(2)}), false},
      {TVariant::FromArray({}), TVariant(), false},
  };
  // Both orders are checked, so equality must be symmetric; the streamed index names the failing
  // row.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].A == cases[i].B, cases[i].Equal) << i;
    EXPECT_EQ(cases[i].B == cases[i].A, cases[i].Equal) << i;
  }
}

}  // namespace
}  // namespace nuvra
