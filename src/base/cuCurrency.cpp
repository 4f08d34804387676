/*
 * Implements currency as a signed 64-bit count of ten-thousandths. Most arithmetic runs in the
 * wider TCurrencyWide and comes back through CheckedFromWide, or through FromDoubleRaw when
 * doubles are involved; both throw ERangeError when the result leaves the range, and division by
 * zero throws it too. Products and quotients round halves to even, while RoundTo2 rounds them away
 * from zero. Plain decimal text is parsed digit by digit; only exponent forms go through double.
 */
#include "cuCurrency.h"

#include <cmath>

#include "cuException.h"
#include "cuNumberText.h"

namespace nuvra {

namespace {

// Beyond this magnitude a double no longer converts to a 64-bit count of ten-thousandths.
constexpr double RawLimit = 9.2e18;

[[noreturn]] void RaiseOverflow() { throw ERangeError("Currency value out of range"); }

[[noreturn]] void RaiseDivisionByZero() { throw ERangeError("Currency division by zero"); }

TCurrency CheckedFromWide(TCurrencyWide ARaw) {
  if (ARaw > INT64_MAX || ARaw < INT64_MIN) RaiseOverflow();
  return TCurrency::FromRaw(static_cast<std::int64_t>(ARaw));
}

// ANumerator / ADenominator rounded to the nearest whole number, halves to even.
TCurrencyWide DivideHalfEven(TCurrencyWide ANumerator, TCurrencyWide ADenominator) {
  // Division truncates toward zero, so the quotient moves one step away from zero when twice the
  // remainder exceeds the divisor, or equals it with an odd quotient: 25/10 stays 2, 35/10 becomes
  // 4, -35/10 becomes -4.
  TCurrencyWide quotient = ANumerator / ADenominator;
  const TCurrencyWide remainder = ANumerator % ADenominator;
  const TCurrencyWide twiceRemainder = 2 * (remainder < 0 ? -remainder : remainder);
  const TCurrencyWide divisor = ADenominator < 0 ? -ADenominator : ADenominator;
  const int sign = (ANumerator < 0) != (ADenominator < 0) ? -1 : 1;
  if (twiceRemainder > divisor || (twiceRemainder == divisor && quotient % 2 != 0)) quotient += sign;
  return quotient;
}

// ANumerator / ADenominator (ADenominator > 0) rounded to the nearest whole number, halves away from zero.
TCurrencyWide DivideHalfAway(TCurrencyWide ANumerator, TCurrencyWide ADenominator) {
  TCurrencyWide quotient = ANumerator / ADenominator;
  const TCurrencyWide remainder = ANumerator % ADenominator;
  // Example: -250/100 is -2 with remainder -50; twice 50 reaches 100, so the result is -3.
  if (2 * (remainder < 0 ? -remainder : remainder) >= ADenominator) quotient += ANumerator < 0 ? -1 : 1;
  return quotient;
}

TCurrency FromDoubleRaw(double ARaw) {
  if (!std::isfinite(ARaw) || std::fabs(ARaw) >= RawLimit) RaiseOverflow();
  // std::nearbyint follows the current floating-point rounding mode, by default to nearest with
  // halves to even.
  return TCurrency::FromRaw(static_cast<std::int64_t>(std::nearbyint(ARaw)));
}

// The digits of a plain decimal text ("-12.34567", no exponent) rounded to ten-thousandths, halves to even.
bool TryPlainTextToRaw(std::string_view AText, std::int64_t& ARaw) {
  const bool negative = AText.starts_with('-');
  if (negative || AText.starts_with('+')) AText.remove_prefix(1);
  const std::size_t point = AText.find('.');
  const std::string_view whole = AText.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : AText.substr(point + 1);
  TCurrencyWide raw = 0;
  for (char digit : whole) {
    raw = raw * 10 + (digit - '0');
    if (raw > TCurrencyWide(INT64_MAX)) return false;
  }
  for (std::size_t i = 0; i < 4; ++i) raw = raw * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  // The fifth fraction digit decides, the digits after it only breaking a tie: "0.00005" stays 0
  // because raw is even, "0.00015" becomes 2, "0.000051" becomes 1.
  if (fraction.size() > 4) {
    const std::string_view rest = fraction.substr(5);
    const bool restIsZero = rest.find_first_not_of('0') == std::string_view::npos;
    const char next = fraction[4];
    if (next > '5' || (next == '5' && (!restIsZero || raw % 2 != 0))) ++raw;
  }
  if (negative) raw = -raw;
  if (raw > INT64_MAX || raw < INT64_MIN) return false;
  ARaw = static_cast<std::int64_t>(raw);
  return true;
}

// The magnitude of a raw count split into whole units and the fraction in ten-thousandths.
struct TUnitsAndFraction {
  bool Negative;
  std::uint64_t Units;
  unsigned Fraction;
};

TUnitsAndFraction SplitRaw(std::int64_t ARaw) {
  const std::uint64_t magnitude = ARaw < 0 ? 0 - static_cast<std::uint64_t>(ARaw) : static_cast<std::uint64_t>(ARaw);
  return {ARaw < 0, magnitude / TCurrency::Scale, static_cast<unsigned>(magnitude % TCurrency::Scale)};
}

}  // namespace

TCurrency TCurrency::FromInt(std::int64_t AUnits) { return CheckedFromWide(TCurrencyWide(AUnits) * Scale); }

TCurrency TCurrency::FromDouble(double AValue) { return FromDoubleRaw(AValue * Scale); }

bool TCurrency::TryFromDouble(double AValue, TCurrency& AResult) {
  const double raw = AValue * Scale;
  if (!std::isfinite(raw) || std::fabs(raw) >= RawLimit) return false;
  AResult = FromDoubleRaw(raw);
  return true;
}

// Example: raw 12345 (1.2345) is 123 hundreds with remainder 45, so 1.23; raw 12350 rounds up to
// 1.24.
TCurrency TCurrency::RoundTo2() const { return CheckedFromWide(DivideHalfAway(FRaw, 100) * 100); }

TCurrency TCurrency::RoundToUnitsHalfEven() const { return CheckedFromWide(DivideHalfEven(FRaw, Scale) * Scale); }

TCurrency TCurrency::operator-() const { return CheckedFromWide(-TCurrencyWide(FRaw)); }

TCurrency& TCurrency::operator+=(TCurrency A) {
  if (__builtin_add_overflow(FRaw, A.FRaw, &FRaw)) RaiseOverflow();
  return *this;
}

TCurrency& TCurrency::operator-=(TCurrency A) {
  if (__builtin_sub_overflow(FRaw, A.FRaw, &FRaw)) RaiseOverflow();
  return *this;
}

TCurrency operator*(TCurrency A, TCurrency B) {
  // The product of two raw counts is in hundred-millionths, so dividing by Scale returns to
  // ten-thousandths: 0.0001 * 0.5 is 5000 / 10000, a tie that rounds to 0.
  return CheckedFromWide(DivideHalfEven(TCurrencyWide(A.FRaw) * B.FRaw, TCurrency::Scale));
}

TCurrency TCurrency::MultiplyByInt(TCurrency A, std::int64_t B) { return CheckedFromWide(TCurrencyWide(A.FRaw) * B); }

TCurrency operator*(TCurrency A, double B) { return FromDoubleRaw(double(A.FRaw) * B); }

TCurrency operator/(TCurrency A, TCurrency B) {
  if (B.FRaw == 0) RaiseDivisionByZero();
  // The dividend is scaled up first so the quotient stays in ten-thousandths: 1 / 3 gives 10000 *
  // 10000 / 30000, rounded to 3333, that is 0.3333.
  return CheckedFromWide(DivideHalfEven(TCurrencyWide(A.FRaw) * TCurrency::Scale, B.FRaw));
}

TCurrency TCurrency::DivideByInt(TCurrency A, std::int64_t B) {
  if (B == 0) RaiseDivisionByZero();
  return CheckedFromWide(DivideHalfEven(A.FRaw, B));
}

TCurrency operator/(TCurrency A, double B) {
  if (B == 0) RaiseDivisionByZero();
  return FromDoubleRaw(double(A.FRaw) / B);
}

TNullableCurrency SumCurrency(const TNullableCurrency& A, const TNullableCurrency& B) {
  // The sum is null only when both are null; a single missing side counts as zero.
  if (!A && !B) return std::nullopt;
  return A.value_or(TCurrency()) + B.value_or(TCurrency());
}

TNullableCurrency Negated(const TNullableCurrency& AAmount) {
  if (!AAmount) return AAmount;
  return -*AAmount;
}

std::string CurrencyToStr(TCurrency AValue) {
  const TUnitsAndFraction parts = SplitRaw(AValue.Raw());
  std::string result = (parts.Negative ? "-" : "") + std::to_string(parts.Units);
  if (parts.Fraction != 0) {
    // Adding Scale keeps leading zeros, then trailing zeros are trimmed: fraction 500 gives
    // "10500", then "0500", then "05", so raw 10500 prints as 1.05.
    std::string fraction = std::to_string(parts.Fraction + TCurrency::Scale).substr(1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    result += "." + fraction;
  }
  return result;
}

bool TryStrToCurrency(std::string_view AText, TCurrency& AValue) {
  double value = 0;
  if (!TryStrToFloat(AText, value)) return false;
  // Texts with an exponent go through double; plain decimals, already accepted by TryStrToFloat,
  // are parsed digit by digit so their digits round exactly to ten-thousandths.
  if (AText.find_first_of("eE") != std::string_view::npos) return TCurrency::TryFromDouble(value, AValue);
  std::int64_t raw = 0;
  if (!TryPlainTextToRaw(AText, raw)) return false;
  AValue = TCurrency::FromRaw(raw);
  return true;
}

TCurrency StrToCurrency(std::string_view AText) {
  TCurrency result;
  if (!TryStrToCurrency(AText, result))
    throw EConvertError("'" + std::string(AText) + "' is not a valid currency value");
  return result;
}

std::string CurrencyToDisplayText(TCurrency AValue, bool AShowCents) {
  const TUnitsAndFraction parts = SplitRaw(AValue.RoundTo2().Raw());
  std::string result = (parts.Negative ? "-" : "") + GroupThousands(std::to_string(parts.Units));
  // Cents + 100 keeps the leading zero, so 1.05 shows as "1,05", and 1 shows as "1" unless
  // AShowCents, which gives "1,00".
  const unsigned cents = parts.Fraction / 100;
  if (cents != 0 || AShowCents) result += "," + std::to_string(cents + 100).substr(1);
  return result;
}

}  // namespace nuvra
