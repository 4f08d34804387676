#pragma once
// Money amounts with four decimals, held as a whole count of ten-thousandths, and the two rounding rules:
// arithmetic (intermediate products and quotients) rounds to the nearest ten-thousandth with halves to even;
// amounts shown as results are rounded to two decimals with halves away from zero (RoundTo2).

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nuvra {

// A signed integer wide enough for the product of two raw amounts.
__extension__ typedef __int128 TCurrencyWide;

// A currency value: Raw() ten-thousandths. Arithmetic beyond the 64-bit range raises ERangeError.
class TCurrency {
 public:
  static constexpr std::int64_t Scale = 10000;

  constexpr TCurrency() = default;
  static constexpr TCurrency FromRaw(std::int64_t ARaw) { return TCurrency(ARaw); }
  static TCurrency FromInt(std::int64_t AUnits);
  // Rounds to the nearest ten-thousandth, halves to even; NaN, infinities and values out of range raise
  // ERangeError.
  static TCurrency FromDouble(double AValue);
  static bool TryFromDouble(double AValue, TCurrency& AResult);

  constexpr std::int64_t Raw() const { return FRaw; }
  double ToDouble() const { return double(FRaw) / Scale; }
  constexpr bool IsZero() const { return FRaw == 0; }

  // Rounded to two decimals, halves away from zero (12.345 -> 12.35, -12.345 -> -12.35).
  TCurrency RoundTo2() const;
  // Rounded to whole units, halves to even.
  TCurrency RoundToUnitsHalfEven() const;

  TCurrency operator-() const;
  TCurrency& operator+=(TCurrency A);
  TCurrency& operator-=(TCurrency A);
  friend TCurrency operator+(TCurrency A, TCurrency B) { return A += B; }
  friend TCurrency operator-(TCurrency A, TCurrency B) { return A -= B; }
  // Products and quotients round to the nearest ten-thousandth, halves to even. Division by zero raises
  // ERangeError.
  friend TCurrency operator*(TCurrency A, TCurrency B);
  friend TCurrency operator*(TCurrency A, double B);
  friend TCurrency operator/(TCurrency A, TCurrency B);
  friend TCurrency operator/(TCurrency A, double B);
  // Any integer type (not bool), so that "Price * 3" picks neither the double nor the currency form.
  template <std::integral T>
  requires(!std::same_as<T, bool>) friend TCurrency operator*(TCurrency A, T B) {
    return MultiplyByInt(A, static_cast<std::int64_t>(B));
  }
  template <std::integral T>
  requires(!std::same_as<T, bool>) friend TCurrency operator/(TCurrency A, T B) {
    return DivideByInt(A, static_cast<std::int64_t>(B));
  }

  friend constexpr auto operator<=>(TCurrency A, TCurrency B) = default;
  friend constexpr bool operator==(TCurrency A, TCurrency B) = default;

 private:
  constexpr explicit TCurrency(std::int64_t ARaw) : FRaw(ARaw) {}
  static TCurrency MultiplyByInt(TCurrency A, std::int64_t B);
  static TCurrency DivideByInt(TCurrency A, std::int64_t B);
  std::int64_t FRaw = 0;
};

// A currency value that may be empty (null).
using TNullableCurrency = std::optional<TCurrency>;
// Null-aware sum: empty plus empty is empty, otherwise an empty side counts as 0.
TNullableCurrency SumCurrency(const TNullableCurrency& A, const TNullableCurrency& B);
// Null-aware negation: empty stays empty.
TNullableCurrency Negated(const TNullableCurrency& AAmount);

// The stored and transported form: "." as separator, no grouping, up to four decimals without trailing
// zeros ("1234.5", "-0.0001", "0").
std::string CurrencyToStr(TCurrency AValue);
// Reads the stored form: a strict float text ("." separator, exponent allowed), rounded to the nearest
// ten-thousandth with halves to even. False when it does not convert or is out of range.
bool TryStrToCurrency(std::string_view AText, TCurrency& AValue);
// As above; failure raises EConvertError "'<text>' is not a valid currency value".
TCurrency StrToCurrency(std::string_view AText);
// The display form of an amount, without a currency name: rounded to two decimals (halves away from zero),
// "," as separator, the integer part grouped with U+00A0 ("-1 234,50"). Zero cents are left out unless
// AShowCents ("1 234").
std::string CurrencyToDisplayText(TCurrency AValue, bool AShowCents);

}  // namespace nuvra
