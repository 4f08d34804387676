/*
 * Checks the fixed-point TCurrency value through conversion from doubles and integers, checked
 * arithmetic, rounding, null-aware sums, and stored and display text. Its raw integer counts
 * ten-thousandths of a unit. Raw builds a value straight from its raw count, so each case can name
 * an exact result. Most arithmetic and parsing rounds halves to even on the fourth decimal, while
 * RoundTo2 and the display text round halves away from zero. Overflow and division by zero raise
 * ERangeError and unreadable text raises EConvertError, while the Try forms return false and leave
 * their target untouched.
 */
#include "cuCurrency.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cuException.h"

namespace nuvra {
namespace {

const std::string Nbsp = "\xC2\xA0";

// Raw(12345) stands for 1.2345, since one raw unit is 0.0001.
TCurrency Raw(std::int64_t ARaw) { return TCurrency::FromRaw(ARaw); }

TEST(cuCurrency, ConversionFromDoubleRoundsToTenThousandthsHalvesToEven) {
  EXPECT_EQ(TCurrency::FromDouble(1234.5).Raw(), 12345000);
  // 0.1 + 0.2 is slightly above 0.3 as a double, yet it lands on exactly 3000 raw units because
  // the value is rounded, not truncated.
  EXPECT_EQ(TCurrency::FromDouble(0.1 + 0.2).Raw(), 3000);
  // -0.00004 is -0.4 raw units, which rounds to zero rather than to -1.
  EXPECT_EQ(TCurrency::FromDouble(-0.00004).Raw(), 0);
  // 2.5 raw units goes to the even 2, and on the next line -3.5 raw units goes to the even -4.
  EXPECT_EQ(TCurrency::FromDouble(2.5 / 10000).Raw(), 2);
  EXPECT_EQ(TCurrency::FromDouble(-7.0 / 20000).Raw(), -4);
  EXPECT_DOUBLE_EQ(Raw(-12345).ToDouble(), -1.2345);
  EXPECT_EQ(TCurrency::FromInt(-3).Raw(), -30000);
}

TEST(cuCurrency, ValuesOutOfRangeRaise) {
  EXPECT_THROW(TCurrency::FromDouble(std::nan("")), ERangeError);
  EXPECT_THROW(TCurrency::FromDouble(INFINITY), ERangeError);
  // 1e15 times 10000 raw units per unit is 1e19, beyond INT64_MAX of about 9.22e18; INT64_MAX /
  // 1000 likewise overflows once scaled by 10000.
  EXPECT_THROW(TCurrency::FromDouble(1e15), ERangeError);
  EXPECT_THROW(TCurrency::FromInt(INT64_MAX / 1000), ERangeError);
  TCurrency value = Raw(5);
  // A failed TryFromDouble returns false and leaves the target at its earlier raw 5.
  EXPECT_FALSE(TCurrency::TryFromDouble(1e300, value));
  EXPECT_EQ(value.Raw(), 5);
  // Addition, subtraction, negation and integer multiplication are all checked, and negating
  // INT64_MIN has no positive counterpart.
  EXPECT_THROW(Raw(INT64_MAX) + Raw(1), ERangeError);
  EXPECT_THROW(Raw(INT64_MIN) - Raw(1), ERangeError);
  EXPECT_THROW(-Raw(INT64_MIN), ERangeError);
  EXPECT_THROW(Raw(INT64_MAX) * std::int64_t(2), ERangeError);
  // Division by an integer zero, a zero currency and a zero double all raise the same ERangeError.
  EXPECT_THROW(TCurrency::FromInt(1) / std::int64_t(0), ERangeError);
  EXPECT_THROW(TCurrency::FromInt(1) / TCurrency(), ERangeError);
  EXPECT_THROW(TCurrency::FromInt(1) / 0.0, ERangeError);
}

TEST(cuCurrency, ProductsAndQuotientsRoundHalvesToEven) {
  struct TCase {
    TCurrency Result;
    std::int64_t ExpectedRaw;
  };
  // Worked: 1234.5678 is 12345678 raw, and times 3 it gives 37037034. 1 / 3 is 10000 / 3 = 3333.33
  // raw, kept as 3333, and 2 / 3 is 6666.67, rounded up to 6667. 10 / 4 is 2.5 units, exactly
  // 25000 raw.
  const TCase cases[] = {
      {Raw(5) * 0.5, 2},         // 2.5 -> 2
      {Raw(7) * 0.5, 4},         // 3.5 -> 4
      {Raw(-5) * 0.5, -2},       // -2.5 -> -2
      {Raw(15000) * Raw(1), 2},  // 1.5 * 0.0001 = 1.5 units -> 2
      {Raw(25000) * Raw(1), 2},  // 2.5 units -> 2
      {Raw(-25000) * Raw(1), -2},
      {TCurrency::FromDouble(1234.5678) * 3, 37037034},
      {TCurrency::FromInt(7) * 2u, 140000},
      {TCurrency::FromDouble(1234.5678) * TCurrency::FromInt(3), 37037034},
      {TCurrency::FromInt(1) / 3, 3333},
      {TCurrency::FromInt(2) / std::int64_t(3), 6667},
      {Raw(1) / std::int64_t(2), 0},
      {Raw(3) / std::int64_t(2), 2},
      {Raw(-3) / std::int64_t(2), -2},
      {TCurrency::FromInt(10) / TCurrency::FromInt(4), 25000},
      {TCurrency::FromInt(1) / TCurrency::FromInt(-3), -3333},
      {Raw(5) / 2.0, 2},
      {TCurrency::FromInt(100) * (100 - 12.5) / 100.0, 875000},
  };
  // The row index is streamed into the failure message so a broken row can be found in the table.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].Result.Raw(), cases[i].ExpectedRaw) << i;
}

TEST(cuCurrency, ResultsRoundToTwoDecimalsHalvesAwayFromZero) {
  struct TCase {
    std::int64_t Raw, Expected;
  };
  // Two decimals means a multiple of 100 raw. 123450 is 12.345 and goes away from zero to 12.35,
  // 123449 drops to 12.34, and 49 raw (0.0049) goes to zero.
  const TCase cases[] = {{123450, 123500}, {-123450, -123500}, {123449, 123400}, {50, 100}, {-50, -100},
                         {49, 0},          {-49, 0},           {100, 100},       {0, 0}};
  for (const TCase& c : cases) EXPECT_EQ(Raw(c.Raw).RoundTo2().Raw(), c.Expected) << c.Raw;
}

TEST(cuCurrency, RoundToUnitsHalvesToEven) {
  struct TCase {
    std::int64_t Raw, Expected;
  };
  // 25000 raw is 2.5 and goes down to the even 2, 35000 goes up to 4, and 25001, just above the
  // half, goes up to 3.
  const TCase cases[] = {{25000, 20000}, {35000, 40000}, {-25000, -20000}, {25001, 30000}, {4999, 0}};
  for (const TCase& c : cases) EXPECT_EQ(Raw(c.Raw).RoundToUnitsHalfEven().Raw(), c.Expected) << c.Raw;
}

TEST(cuCurrency, ComparisonAndSigns) {
  EXPECT_LT(Raw(-1), Raw(0));
  EXPECT_EQ(TCurrency::FromInt(2), Raw(20000));
  EXPECT_TRUE(TCurrency().IsZero());
  TCurrency sum = Raw(10);
  sum += Raw(5);
  sum -= Raw(20);
  EXPECT_EQ(sum, Raw(-5));
  EXPECT_EQ(-sum, Raw(5));
}

TEST(cuCurrency, NullAwareSums) {
  const TNullableCurrency empty;
  const TNullableCurrency two = TCurrency::FromInt(2);
  const TNullableCurrency three = TCurrency::FromInt(3);
  // An absent operand counts as nothing, so the sum is absent only when both are absent, and a
  // present zero plus an absent value stays a present zero.
  EXPECT_EQ(SumCurrency(empty, empty), std::nullopt);
  EXPECT_EQ(SumCurrency(empty, two), two);
  EXPECT_EQ(SumCurrency(two, empty), two);
  EXPECT_EQ(SumCurrency(two, three), TCurrency::FromInt(5));
  EXPECT_EQ(SumCurrency(TCurrency(), empty), TCurrency());
}

TEST(cuCurrency, StoredText) {
  struct TCase {
    std::int64_t Raw;
    const char* Text;
  };
  // Stored text uses a dot and drops trailing zeros, and the point when the fraction is zero. It
  // reaches both ends of the int64 range, and each row must read back to the same raw value.
  const TCase cases[] = {{12345000, "1234.5"},
                         {-1, "-0.0001"},
                         {0, "0"},
                         {1000000, "100"},
                         {10, "0.001"},
                         {-12345678, "-1234.5678"},
                         {INT64_MIN, "-922337203685477.5808"},
                         {INT64_MAX, "922337203685477.5807"}};
  for (const TCase& c : cases) {
    EXPECT_EQ(CurrencyToStr(Raw(c.Raw)), c.Text);
    EXPECT_EQ(StrToCurrency(c.Text).Raw(), c.Raw) << c.Text;
  }
}

TEST(cuCurrency, ReadingTextRoundsHalvesToEvenOnTheDecimalDigits) {
  struct TCase {
    const char* Text;
    std::int64_t Raw;
  };
  // Reading rounds on the digits past the fourth decimal: 0.00005 is half a raw unit and goes to
  // the even 0, 0.00025 goes to 2, and 0.000250001, just over the half, goes to 3. Signs,
  // exponents and a missing integer or fraction part are accepted.
  const TCase cases[] = {{"0.00005", 0},     {"0.00015", 2},   {"0.000151", 2},   {"0.00025", 2},
                         {"0.000250001", 3}, {"-0.00015", -2}, {"1e2", 1000000},  {"+1.5", 15000},
                         {".5", 5000},       {"12.", 120000},  {"0.99999", 10000}};
  for (const TCase& c : cases) EXPECT_EQ(StrToCurrency(c.Text).Raw(), c.Raw) << c.Text;
  // Comma decimals, group spaces, letters, an exponent past the range and one unit past the
  // largest raw value are all refused, with the target left at 7.
  for (const char* bad : {"", "1,5", "abc", "1 000", "922337203685477.5808", "1e20", "nan"}) {
    TCurrency value = Raw(7);
    EXPECT_FALSE(TryStrToCurrency(bad, value)) << bad;
    EXPECT_EQ(value.Raw(), 7) << bad;
  }
  try {
    StrToCurrency("12a");
    FAIL();
  } catch (const EConvertError& E) {
    // The message quotes the whole input text.
    EXPECT_STREQ(E.what(), "'12a' is not a valid currency value");
  }
}

TEST(cuCurrency, DisplayText) {
  struct TCase {
    std::int64_t Raw;
    bool ShowCents;
    std::string Expected;
  };
  // The display uses a comma as decimal mark and Nbsp between groups of three digits. It rounds to
  // cents with halves away from zero and drops a zero cents part unless ShowCents is set. So 50
  // raw (0.005) shows 0,01, and -9999 raw (-0.9999) becomes -1,00 and shows as -1.
  const TCase cases[] = {{12345000, false, "1" + Nbsp + "234,50"},
                         {12340000, false, "1" + Nbsp + "234"},
                         {12340000, true, "1" + Nbsp + "234,00"},
                         {-5000, false, "-0,50"},
                         {-12345678910, false, "-1" + Nbsp + "234" + Nbsp + "567,89"},
                         {-1234567000, false, "-123" + Nbsp + "456,70"},
                         {40, false, "0"},
                         {40, true, "0,00"},
                         {50, false, "0,01"},
                         {-9999, false, "-1"},
                         {0, false, "0"}};
  for (const TCase& c : cases) EXPECT_EQ(CurrencyToDisplayText(Raw(c.Raw), c.ShowCents), c.Expected) << c.Raw;
}

}  // namespace
}  // namespace nuvra
