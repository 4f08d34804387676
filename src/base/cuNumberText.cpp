/*
 * Converts integers and doubles to and from text. Parsing accepts only the whole text in a strict
 * form and leaves the output untouched on failure. A double is first rounded to 15 significant
 * decimal digits by ToDecimalDigits; FloatToStrGeneral writes them in plain or exponent form,
 * FloatToFixedDisplayText rounds the plain text again to a number of decimals, and the display
 * forms group thousands with NoBreakSpace and use ',' for the point.
 */
#include "cuNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "cuException.h"

namespace nuvra {

namespace {

constexpr int GeneralPrecision = 15;

// A finite double rounded to 15 significant decimal digits: Digits[0] "." Digits[1..] times 10^Exponent.
// Digits has no trailing zeros; zero has the digits "0" and exponent 0.
struct TDecimalDigits {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

// AValue in scientific form rounded to GeneralPrecision significant digits, written into ABuffer. For a
// normal number, the shortest form that reads back as AValue has the same digits whenever it has no more of
// them (a double lies far closer to it than half a step of the 15th digit), and is much quicker to make, so
// it is tried first.
std::string_view ScientificText(double AValue, char* ABuffer, std::size_t ASize) {
  const char* end = ABuffer;
  // Zero and subnormal values skip the shortest form and go straight to 15 fixed significant
  // digits.
  if (std::fabs(AValue) >= std::numeric_limits<double>::min()) {
    end = std::to_chars(ABuffer, ABuffer + ASize, AValue, std::chars_format::scientific).ptr;
    const std::string_view text(ABuffer, static_cast<std::size_t>(end - ABuffer));
    // Characters before 'e' without the sign: "1.2345e+03" has mantissa 6 and 5 digits, "5e-01"
    // has 1 and 1.
    const std::size_t mantissa = text.find('e') - (text.front() == '-' ? 1 : 0);
    const std::size_t digits = mantissa > 1 ? mantissa - 1 : mantissa;  // without the point
    if (digits <= static_cast<std::size_t>(GeneralPrecision)) return text;
  }
  end = std::to_chars(ABuffer, ABuffer + ASize, AValue, std::chars_format::scientific, GeneralPrecision - 1).ptr;
  return {ABuffer, static_cast<std::size_t>(end - ABuffer)};
}

TDecimalDigits ToDecimalDigits(double AValue) {
  TDecimalDigits result;
  // -0.0 compares equal to 0, so it gives "0" without a sign.
  if (AValue == 0) {
    result.Digits = "0";
    return result;
  }
  char buffer[40];
  std::string_view text = ScientificText(AValue, buffer, sizeof buffer);
  if (text.front() == '-') {
    result.Negative = true;
    text.remove_prefix(1);
  }
  const std::size_t exponentAt = text.find('e');
  // Example: 1234.5 gives Digits "12345", Exponent 3. A sum such as 0.1 + 0.2 needs 17 shortest
  // digits, so it writes "3.00000000000000e-01" and the zeros are cut to "3".
  result.Digits.push_back(text[0]);
  if (text[1] == '.') result.Digits.append(text.substr(2, exponentAt - 2));
  std::string_view exponent = text.substr(exponentAt + 1);
  // from_chars takes a '-' but not a '+', so the plus is dropped.
  if (exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.Exponent);
  while (result.Digits.size() > 1 && result.Digits.back() == '0') result.Digits.pop_back();
  return result;
}

// Digits with the decimal point placed by the exponent, without an exponent part: "1234.5", "0.001".
std::string PlainText(const std::string& ADigits, int AExponent) {
  // Examples: ("12345", 3) gives pointAt 4 and "1234.5"; ("1", -3) gives pointAt -2 and "0.001";
  // ("12", 4) pads to "12000".
  const int pointAt = AExponent + 1;  // digits before the point
  const int count = static_cast<int>(ADigits.size());
  if (pointAt <= 0) return "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + ADigits;
  if (pointAt >= count) return ADigits + std::string(static_cast<std::size_t>(pointAt - count), '0');
  return ADigits.substr(0, static_cast<std::size_t>(pointAt)) + "." + ADigits.substr(static_cast<std::size_t>(pointAt));
}

std::string ExponentText(const std::string& ADigits, int AExponent) {
  std::string result(1, ADigits[0]);
  if (ADigits.size() > 1) result += "." + ADigits.substr(1);
  return result + "E" + std::to_string(AExponent);
}

// Exponent -5 gives "1.5E-5" but -4 gives "0.00015"; 15 gives "1E15" while 14 stays plain.
bool UsesExponentForm(int AExponent) { return AExponent < -4 || AExponent >= GeneralPrecision; }

std::string NonFiniteText(double AValue) {
  if (std::isnan(AValue)) return "NAN";
  return AValue < 0 ? "-INF" : "INF";
}

bool IsDigit(char AChar) { return AChar >= '0' && AChar <= '9'; }

// Skips a run of digits from APos; returns how many there were.
std::size_t SkipDigits(std::string_view AText, std::size_t& APos) {
  const std::size_t start = APos;
  while (APos < AText.size() && IsDigit(AText[APos])) ++APos;
  return APos - start;
}

// Accepts "1.", ".5" and "+1e5"; rejects "." and "e5" for lack of a digit, "1e", spaces, "inf" and
// "nan".
bool IsStrictFloatText(std::string_view AText) {
  std::size_t pos = 0;
  if (pos < AText.size() && (AText[pos] == '+' || AText[pos] == '-')) ++pos;
  std::size_t digits = SkipDigits(AText, pos);
  if (pos < AText.size() && AText[pos] == '.') {
    ++pos;
    digits += SkipDigits(AText, pos);
  }
  if (digits == 0) return false;
  if (pos < AText.size() && (AText[pos] == 'e' || AText[pos] == 'E')) {
    ++pos;
    if (pos < AText.size() && (AText[pos] == '+' || AText[pos] == '-')) ++pos;
    if (SkipDigits(AText, pos) == 0) return false;
  }
  return pos == AText.size();
}

template <typename TInt>
bool TryStrToInteger(std::string_view AText, TInt& AValue) {
  std::string_view digits = AText;
  // from_chars rejects a leading '+', so it is dropped and a digit must follow: "+" and "+-5"
  // fail, as do overflow and trailing characters.
  if (digits.starts_with('+')) {
    digits.remove_prefix(1);
    if (digits.empty() || !IsDigit(digits.front())) return false;
  }
  TInt value{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  AValue = value;
  return true;
}

[[noreturn]] void RaiseNotInteger(std::string_view AText) {
  throw EConvertError("'" + std::string(AText) + "' is not a valid integer value");
}

// Rounds APlain (a plain number text without sign, "123.456") to ADecimals decimals, halves away from zero,
// and pads it to exactly ADecimals decimals.
std::string RoundPlainText(std::string APlain, int ADecimals) {
  std::size_t point = APlain.find('.');
  if (point == std::string::npos) {
    point = APlain.size();
    APlain.push_back('.');
  }
  APlain.append(static_cast<std::size_t>(ADecimals) + 1, '0');
  const std::size_t cut = point + 1 + static_cast<std::size_t>(ADecimals);
  const bool roundUp = APlain[cut] >= '5';
  APlain.resize(cut);
  if (roundUp) {
    std::size_t i = APlain.size();
    while (i > 0) {
      --i;
      if (APlain[i] == '.') continue;
      if (APlain[i] != '9') {
        ++APlain[i];
        break;
      }
      APlain[i] = '0';
      if (i == 0) APlain.insert(APlain.begin(), '1');
    }
  }
  if (ADecimals == 0) APlain.pop_back();  // the point
  return APlain;
}

// "1234.5" (optionally with a leading "-") in display form: "1 234,5".
std::string PlainToDisplay(std::string_view APlain) {
  // Example: "1234.5" gives "1 234,5"; a leading '-' passes through GroupThousands.
  const std::size_t point = APlain.find('.');
  std::string result = GroupThousands(APlain.substr(0, point));
  if (point != std::string_view::npos) result += "," + std::string(APlain.substr(point + 1));
  return result;
}

}  // namespace

std::string IntToStr(std::int64_t AValue) { return std::to_string(AValue); }

// Example: "+12" gives 12; " 12", "12a" and out-of-range texts give false.
bool TryStrToInt(std::string_view AText, int& AValue) { return TryStrToInteger(AText, AValue); }

bool TryStrToInt64(std::string_view AText, std::int64_t& AValue) { return TryStrToInteger(AText, AValue); }

int StrToInt(std::string_view AText) {
  int value = 0;
  if (!TryStrToInt(AText, value)) RaiseNotInteger(AText);
  return value;
}

std::int64_t StrToInt64(std::string_view AText) {
  std::int64_t value = 0;
  if (!TryStrToInt64(AText, value)) RaiseNotInteger(AText);
  return value;
}

int StrToIntDef(std::string_view AText, int ADefault) {
  int value = 0;
  return TryStrToInt(AText, value) ? value : ADefault;
}

std::int64_t StrToInt64Def(std::string_view AText, std::int64_t ADefault) {
  std::int64_t value = 0;
  return TryStrToInt64(AText, value) ? value : ADefault;
}

std::string FloatToStrGeneral(double AValue) {
  // Examples: 1234.5 gives "1234.5", 1e20 "1E20", 0.00001 "1E-5", -0.0 "0".
  if (!std::isfinite(AValue)) return NonFiniteText(AValue);
  const TDecimalDigits decimal = ToDecimalDigits(AValue);
  const std::string body = UsesExponentForm(decimal.Exponent) ? ExponentText(decimal.Digits, decimal.Exponent)
                                                              : PlainText(decimal.Digits, decimal.Exponent);
  return decimal.Negative ? "-" + body : body;
}

bool TryStrToFloat(std::string_view AText, double& AValue) {
  // from_chars rejects a leading '+'; an out-of-range text such as "1e999" makes it report an
  // error.
  if (!IsStrictFloatText(AText)) return false;
  if (AText.front() == '+') AText.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
  if (error != std::errc() || end != AText.data() + AText.size()) return false;
  AValue = value;
  return true;
}

double StrToFloat(std::string_view AText) {
  double value = 0;
  if (!TryStrToFloat(AText, value))
    throw EConvertError("'" + std::string(AText) + "' is not a valid floating point value");
  return value;
}

double StrToFloatDef(std::string_view AText, double ADefault) {
  double value = 0;
  return TryStrToFloat(AText, value) ? value : ADefault;
}

std::string GroupThousands(std::string_view ADigits) {
  std::string result;
  if (!ADigits.empty() && ADigits.front() == '-') {
    result.push_back('-');
    ADigits.remove_prefix(1);
  }
  // A gap goes before each digit that starts a group of three counted from the right: "1234567"
  // gets gaps at i 1 and 4.
  for (std::size_t i = 0; i < ADigits.size(); ++i) {
    if (i > 0 && (ADigits.size() - i) % 3 == 0) result += NoBreakSpace;
    result.push_back(ADigits[i]);
  }
  return result;
}

std::string IntToDisplayText(std::int64_t AValue) { return GroupThousands(IntToStr(AValue)); }

std::string FloatToDisplayText(double AValue) {
  std::string text = FloatToStrGeneral(AValue);
  if (!std::isfinite(AValue)) return text;
  // Exponent form is not grouped; only its point becomes ',': "1.5E-5" gives "1,5E-5".
  if (text.find('E') == std::string::npos) return PlainToDisplay(text);
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text[point] = ',';
  return text;
}

std::string FloatToFixedDisplayText(double AValue, int ADecimals) {
  if (!std::isfinite(AValue)) return NonFiniteText(AValue);
  if (ADecimals < 0) ADecimals = 0;
  const TDecimalDigits decimal = ToDecimalDigits(AValue);
  // Example: 1234.565 gives plain "1234.565", rounded "1234.57", shown as "1 234,57".
  const std::string rounded = RoundPlainText(PlainText(decimal.Digits, decimal.Exponent), ADecimals);
  // A value that rounds to zero loses its sign: -0.001 with 2 decimals gives "0,00".
  const bool isZero = rounded.find_first_not_of("0.") == std::string::npos;
  return PlainToDisplay(decimal.Negative && !isZero ? "-" + rounded : rounded);
}

}  // namespace nuvra
