/*
 * Tests the conversions between numbers and text. General float formatting is checked against
 * rounding to fifteen significant digits, and strict integer and float parsing must reject blanks
 * or partial input. The throwing and default-value variants are tested too. Display forms must
 * group thousands with the Nbsp separator and use a decimal comma.
 */
#include "cuNumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

#include "cuException.h"

namespace nuvra {
namespace {

const std::string Nbsp = "\xC2\xA0";

TEST(cuNumberText, FloatGeneralFormat) {
  struct TCase {
    double Value;
    const char* Expected;
  };
  // Example: output switches to exponent form with an upper-case E once the exponent reaches 15
  // (1e15 gives 1E15) or falls below -4 (0.0001 stays plain, 0.00001 gives 1E-5). Negative zero
  // prints as 0, and 999999999999999.9 rounds up to 1E15.
  const TCase cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1500, "1500"},
      {1500.5, "1500.5"},
      {-2.25, "-2.25"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {0.000015, "1.5E-5"},
      {-0.000015, "-1.5E-5"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {2.5e15, "2.5E15"},
      {1e20, "1E20"},
      {999999999999999.9, "1E15"},
      {1.7976931348623157e308, "1.79769313486232E308"},
      {5e-324, "4.94065645841247E-324"},
      {12345.678901234567, "12345.6789012346"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FloatToStrGeneral(c.Value), c.Expected) << c.Expected;
  EXPECT_EQ(FloatToStrGeneral(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FloatToStrGeneral(-std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(FloatToStrGeneral(std::nan("")), "NAN");
}

TEST(cuNumberText, GeneralFormatIsTheValueRoundedToFifteenDigits) {
  // The fixed seed makes every run check the same values.
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-300, 300);
  for (int i = 0; i < 100000; ++i) {
    // The sign alternates. Every seventh value uses exponents up to ±299, and the rest stay within
    // ±19 powers of ten.
    const double value =
        (i % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random) % (i % 7 == 0 ? 300 : 20));
    char printed[40];
    std::snprintf(printed, sizeof printed, "%.15g", value);
    // Both texts are parsed back, so values are compared rather than spellings such as E against
    // e.
    ASSERT_EQ(StrToFloat(FloatToStrGeneral(value)), std::strtod(printed, nullptr)) << printed;
  }
}

TEST(cuNumberText, GeneralFormatReadsBack) {
  for (double value : {0.1, 1.5e-5, 123.456, 1e20, -7.25, 3e-300})
    EXPECT_DOUBLE_EQ(StrToFloat(FloatToStrGeneral(value)), value);
}

TEST(cuNumberText, StrictIntegers) {
  struct TCase {
    const char* Text;
    bool Valid;
    std::int64_t Value;
  };
  // Leading zeros and one plus sign are accepted. Blanks, a point, an exponent, hex and values
  // outside int range are rejected, so 2147483648 fails although it fits the 64-bit field.
  const TCase cases[] = {{"0", true, 0},
                         {"42", true, 42},
                         {"-42", true, -42},
                         {"+7", true, 7},
                         {"007", true, 7},
                         {"", false, 0},
                         {"-", false, 0},
                         {"+", false, 0},
                         {" 1", false, 0},
                         {"1 ", false, 0},
                         {"1.0", false, 0},
                         {"1e3", false, 0},
                         {"+-1", false, 0},
                         {"--1", false, 0},
                         {"0x10", false, 0},
                         {"2147483647", true, 2147483647},
                         {"-2147483648", true, -2147483648LL},
                         {"2147483648", false, 0},
                         {"12a", false, 0}};
  for (const TCase& c : cases) {
    // Starting at -1 shows that a valid case actually wrote the value.
    int value = -1;
    EXPECT_EQ(TryStrToInt(c.Text, value), c.Valid) << c.Text;
    if (c.Valid) {
      EXPECT_EQ(value, c.Value) << c.Text;
    }
  }
  std::int64_t big = 0;
  EXPECT_TRUE(TryStrToInt64("9223372036854775807", big));
  EXPECT_EQ(big, INT64_MAX);
  EXPECT_TRUE(TryStrToInt64("-9223372036854775808", big));
  EXPECT_EQ(big, INT64_MIN);
  EXPECT_FALSE(TryStrToInt64("9223372036854775808", big));
}

TEST(cuNumberText, FailedIntegerConversionKeepsValueAndRaises) {
  // A failed Try call leaves the output variable untouched.
  int value = 5;
  EXPECT_FALSE(TryStrToInt("x", value));
  EXPECT_EQ(value, 5);
  EXPECT_EQ(StrToIntDef("x", 9), 9);
  EXPECT_EQ(StrToInt64Def("12", 9), 12);
  try {
    StrToInt("abc");
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_STREQ(E.what(), "'abc' is not a valid integer value");
  }
  EXPECT_THROW(StrToInt64(""), EConvertError);
}

TEST(cuNumberText, StrictFloats) {
  struct TCase {
    const char* Text;
    bool Valid;
    double Value;
  };
  // Either side of the point may be empty, but not both. Infinity, NaN, hex floats, overflow such
  // as 1e999 and a comma as separator are all rejected.
  const TCase cases[] = {{"0", true, 0},      {"1.5", true, 1.5},  {"-1.5", true, -1.5}, {"+2", true, 2},
                         {".5", true, 0.5},   {"5.", true, 5},     {"1e3", true, 1000},  {"1.5E-2", true, 0.015},
                         {"2e+2", true, 200}, {"", false, 0},      {".", false, 0},      {"-", false, 0},
                         {"1,5", false, 0},   {" 1", false, 0},    {"1 ", false, 0},     {"1e", false, 0},
                         {"e5", false, 0},    {"inf", false, 0},   {"nan", false, 0},    {"1e999", false, 0},
                         {"0x1p3", false, 0}, {"1.2.3", false, 0}, {"--1", false, 0}};
  for (const TCase& c : cases) {
    double value = -1;
    EXPECT_EQ(TryStrToFloat(c.Text, value), c.Valid) << c.Text;
    if (c.Valid) {
      EXPECT_DOUBLE_EQ(value, c.Value) << c.Text;
    }
  }
  EXPECT_EQ(StrToFloatDef("x", 2.5), 2.5);
  try {
    StrToFloat("1,5");
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_STREQ(E.what(), "'1,5' is not a valid floating point value");
  }
}

TEST(cuNumberText, DisplayForms) {
  // Digits are grouped in threes from the right, and the minus sign stays outside the groups.
  EXPECT_EQ(GroupThousands("1234567"), "1" + Nbsp + "234" + Nbsp + "567");
  EXPECT_EQ(GroupThousands("-123456"), "-123" + Nbsp + "456");
  EXPECT_EQ(GroupThousands("999"), "999");
  EXPECT_EQ(IntToDisplayText(-1000), "-1" + Nbsp + "000");
  // The most negative 64-bit value is grouped in full.
  EXPECT_EQ(IntToDisplayText(INT64_MIN),
            "-9" + Nbsp + "223" + Nbsp + "372" + Nbsp + "036" + Nbsp + "854" + Nbsp + "775" + Nbsp + "808");
  // Display text uses a comma for the point and keeps the exponent form for large values.
  EXPECT_EQ(FloatToDisplayText(1234.5), "1" + Nbsp + "234,5");
  EXPECT_EQ(FloatToDisplayText(-0.25), "-0,25");
  EXPECT_EQ(FloatToDisplayText(1.5e20), "1,5E20");
}

TEST(cuNumberText, FixedDisplayRoundsHalvesAwayFromZero) {
  struct TCase {
    double Value;
    int Decimals;
    std::string Expected;
  };
  // Halves round away from zero even where the binary value lies just below the half, as with
  // 1.005. A result that rounds to zero loses its sign, and 999.995 carries into a new group.
  const TCase cases[] = {
      {1.005, 2, "1,01"},
      {-1.005, 2, "-1,01"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.004, 2, "0,00"},
      {-0.004, 2, "0,00"},
      {999.995, 2, "1" + Nbsp + "000,00"},
      {1234567.891, 1, "1" + Nbsp + "234" + Nbsp + "567,9"},
      {0.000015, 5, "0,00002"},
      {7, 3, "7,000"},
      {1e20, 0, "100" + Nbsp + "000" + Nbsp + "000" + Nbsp + "000" + Nbsp + "000" + Nbsp + "000" + Nbsp + "000"}};
  for (const TCase& c : cases) EXPECT_EQ(FloatToFixedDisplayText(c.Value, c.Decimals), c.Expected) << c.Value;
}

}  // namespace
}  // namespace nuvra
