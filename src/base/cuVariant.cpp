/*
 * Converts and compares TVariant values. Each As* method switches on VarType, returns at once for
 * the kinds it accepts, and otherwise falls through to RaiseCannotConvert. That call always throws
 * EConvertError, so no path leaves a method without a value. Text is parsed by the Try* readers of
 * the number and date units, and doubles reach integers only through TryRoundToInt64. Equality
 * compares same-kind values directly first, then numeric kinds by their double, then a text
 * against a number.
 */
#include "cuVariant.h"

#include <cmath>

#include "cuException.h"
#include "cuNumberText.h"
#include "cuText.h"

namespace nuvra {

namespace {

// Doubles outside this range do not round to a 64-bit integer.
constexpr double Int64Limit = 9.2233720368547758e18;

// Rounds to nearest in the current rounding mode, which by default takes halves to even: 2.5 gives
// 2 and 3.5 gives 4. The limit is 2^63, so -2^63 is accepted but 2^63 is not; NaN and infinities
// fail.
bool TryRoundToInt64(double AValue, std::int64_t& AResult) {
  const double rounded = std::nearbyint(AValue);
  if (!std::isfinite(rounded) || rounded >= Int64Limit || rounded < -Int64Limit) return false;
  AResult = static_cast<std::int64_t>(rounded);
  return true;
}

// Accepts "true" or "false" through SameAsciiText, and otherwise any number text: "0" gives false
// and "2.5" gives true. Any other text fails and leaves AValue untouched.
bool TryTextToBoolean(std::string_view AText, bool& AValue) {
  double number = 0;
  if (SameAsciiText(AText, "true") || SameAsciiText(AText, "false"))
    AValue = SameAsciiText(AText, "true");
  else if (TryStrToFloat(AText, number))
    AValue = number != 0;
  else
    return false;
  return true;
}

}  // namespace

std::string_view VarTypeName(TVarType AType) {
  switch (AType) {
    case TVarType::vtNull: return "Null";
    case TVarType::vtBoolean: return "Boolean";
    case TVarType::vtInteger: return "Integer";
    case TVarType::vtFloat: return "Float";
    case TVarType::vtCurrency: return "Currency";
    case TVarType::vtDateTime: return "DateTime";
    case TVarType::vtString: return "String";
    case TVarType::vtArray: return "Array";
  }
  return "Unknown";
}

TVariant TVariant::FromDateTime(TDateTime AValue) { return TVariant(TDateTimeValue{AValue}); }

bool TVariant::IsNumeric() const {
  const TVarType type = VarType();
  return type == TVarType::vtInteger || type == TVarType::vtFloat || type == TVarType::vtCurrency ||
         type == TVarType::vtDateTime;
}

// A text value is quoted in the message; any other kind is named by VarTypeName, as in "Could not
// convert a value of type Null to Integer".
void TVariant::RaiseCannotConvert(std::string_view AKind) const {
  if (IsString())
    throw EConvertError("Could not convert \"" + std::get<std::string>(FValue) + "\" to " + std::string(AKind));
  throw EConvertError("Could not convert a value of type " + std::string(VarTypeName(VarType())) + " to " +
                      std::string(AKind));
}

std::string TVariant::AsString() const {
  switch (VarType()) {
    case TVarType::vtNull: return {};
    case TVarType::vtBoolean: return std::get<bool>(FValue) ? "True" : "False";
    case TVarType::vtInteger: return IntToStr(std::get<std::int64_t>(FValue));
    case TVarType::vtFloat: return FloatToStrGeneral(std::get<double>(FValue));
    case TVarType::vtCurrency: return CurrencyToStr(std::get<TCurrency>(FValue));
    case TVarType::vtDateTime: return DateTimeToStr(std::get<TDateTimeValue>(FValue).Value);
    case TVarType::vtString: return std::get<std::string>(FValue);
    case TVarType::vtArray: break;
  }
  RaiseCannotConvert("String");
}

bool TVariant::AsBoolean() const {
  bool result = false;
  switch (VarType()) {
    case TVarType::vtBoolean: return std::get<bool>(FValue);
    case TVarType::vtString:
      if (TryTextToBoolean(std::get<std::string>(FValue), result)) return result;
      break;
    case TVarType::vtNull:
    case TVarType::vtArray: break;
    // Integer, float, currency and date-time reach this branch and are true when AsFloat is not 0.
    default: return AsFloat() != 0;
  }
  RaiseCannotConvert("Boolean");
}

std::int64_t TVariant::AsInteger() const {
  std::int64_t result = 0;
  double number = 0;
  switch (VarType()) {
    case TVarType::vtBoolean: return std::get<bool>(FValue) ? 1 : 0;
    case TVarType::vtInteger: return std::get<std::int64_t>(FValue);
    // The currency is rounded to whole units, halves to even, before its raw value is divided by
    // TCurrency::Scale.
    case TVarType::vtCurrency: return std::get<TCurrency>(FValue).RoundToUnitsHalfEven().Raw() / TCurrency::Scale;
    case TVarType::vtFloat:
    case TVarType::vtDateTime:
      if (TryRoundToInt64(AsFloat(), result)) return result;
      break;
    case TVarType::vtString: {
      const std::string& text = std::get<std::string>(FValue);
      // Integer text is tried first so that values beyond a double's 53-bit mantissa keep every
      // digit; only after that is a float text such as "12.5" read and rounded, here to 12.
      if (TryStrToInt64(text, result)) return result;
      if (TryStrToFloat(text, number) && TryRoundToInt64(number, result)) return result;
      break;
    }
    case TVarType::vtNull:
    case TVarType::vtArray: break;
  }
  RaiseCannotConvert("Integer");
}

double TVariant::AsFloat() const {
  double result = 0;
  switch (VarType()) {
    case TVarType::vtBoolean: return std::get<bool>(FValue) ? 1 : 0;
    case TVarType::vtInteger: return double(std::get<std::int64_t>(FValue));
    case TVarType::vtFloat: return std::get<double>(FValue);
    case TVarType::vtCurrency: return std::get<TCurrency>(FValue).ToDouble();
    case TVarType::vtDateTime: return std::get<TDateTimeValue>(FValue).Value;
    case TVarType::vtString:
      if (TryStrToFloat(std::get<std::string>(FValue), result)) return result;
      break;
    case TVarType::vtNull:
    case TVarType::vtArray: break;
  }
  RaiseCannotConvert("Float");
}

TCurrency TVariant::AsCurrency() const {
  TCurrency result;
  switch (VarType()) {
    case TVarType::vtBoolean: return TCurrency::FromInt(std::get<bool>(FValue) ? 1 : 0);
    case TVarType::vtInteger: return TCurrency::FromInt(std::get<std::int64_t>(FValue));
    case TVarType::vtCurrency: return std::get<TCurrency>(FValue);
    case TVarType::vtFloat:
    case TVarType::vtDateTime:
      // TryFromDouble may refuse a float or date-time; that value then raises like any other
      // failure.
      if (TCurrency::TryFromDouble(AsFloat(), result)) return result;
      break;
    case TVarType::vtString:
      if (TryStrToCurrency(std::get<std::string>(FValue), result)) return result;
      break;
    case TVarType::vtNull:
    case TVarType::vtArray: break;
  }
  RaiseCannotConvert("Currency");
}

TDateTime TVariant::AsDateTime() const {
  TDateTime result = 0;
  switch (VarType()) {
    case TVarType::vtInteger:
    case TVarType::vtFloat:
    case TVarType::vtCurrency:
    case TVarType::vtDateTime: return AsFloat();
    case TVarType::vtString:
      if (TryStrToDateTime(std::get<std::string>(FValue), result)) return result;
      break;
    case TVarType::vtNull:
    case TVarType::vtBoolean:
    case TVarType::vtArray: break;
  }
  RaiseCannotConvert("DateTime");
}

const std::vector<TVariant>& TVariant::AsArray() const {
  // RaiseCannotConvert never returns, so the std::get below only ever sees an array.
  if (!IsArray()) RaiseCannotConvert("Array");
  return std::get<std::vector<TVariant>>(FValue);
}

std::vector<TVariant>& TVariant::AsArray() {
  if (!IsArray()) RaiseCannotConvert("Array");
  return std::get<std::vector<TVariant>>(FValue);
}

bool operator==(const TVariant& A, const TVariant& B) {
  const TVarType typeA = A.VarType();
  const TVarType typeB = B.VarType();
  // Same-kind values other than floats and date-times compare their stored alternatives: null
  // equals null, and arrays compare element by element through this operator. Floats and
  // date-times fall through to the double comparison.
  if (typeA == typeB && typeA != TVarType::vtFloat && typeA != TVarType::vtDateTime) return A.FValue == B.FValue;
  if (A.IsNumeric() && B.IsNumeric()) return A.AsFloat() == B.AsFloat();
  double number = 0;
  // A text equals a number when it reads as a float of the same value, so "2.0" equals integer 2;
  // the mirrored case swaps the operands. Booleans are not numeric, so a Boolean never equals an
  // integer.
  if (A.IsString() && B.IsNumeric()) return TryStrToFloat(A.AsString(), number) && number == B.AsFloat();
  if (B.IsString() && A.IsNumeric()) return B == A;
  return false;
}

}  // namespace nuvra
