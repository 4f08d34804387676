#pragma once
// TVariant: one value of any of the kinds that pass between fields, formulas, knots and queries.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cuCurrency.h"
#include "cuDateTime.h"

namespace nuvra {

enum class TVarType { vtNull, vtBoolean, vtInteger, vtFloat, vtCurrency, vtDateTime, vtString, vtArray };

// A value of one TVarType; an array owns its elements. Date-times and currency amounts are made with
// FromDateTime and FromCurrency (or the TCurrency constructor) so that they stay distinct from floats.
// Conversions that cannot succeed raise EConvertError with the value and the wanted kind in the message.
class TVariant {
 public:
  TVariant() = default;  // null
  TVariant(bool AValue) : FValue(AValue) {}
  // Any integer type except bool and the character types (a char is text, not a number).
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
           !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>) TVariant(T AValue)
      : FValue(static_cast<std::int64_t>(AValue)) {}
  TVariant(double AValue) : FValue(AValue) {}
  TVariant(TCurrency AValue) : FValue(AValue) {}
  TVariant(std::string AValue) : FValue(std::move(AValue)) {}
  TVariant(std::string_view AValue) : FValue(std::string(AValue)) {}
  TVariant(const char* AValue) : FValue(std::string(AValue ? AValue : "")) {}
  TVariant(std::vector<TVariant> AValue) : FValue(std::move(AValue)) {}

  static TVariant Null() { return TVariant(); }
  static TVariant FromDateTime(TDateTime AValue);
  static TVariant FromCurrency(TCurrency AValue) { return TVariant(AValue); }
  static TVariant FromArray(std::vector<TVariant> AValues) { return TVariant(std::move(AValues)); }

  TVarType VarType() const { return static_cast<TVarType>(FValue.index()); }
  bool IsNull() const { return VarType() == TVarType::vtNull; }
  bool IsArray() const { return VarType() == TVarType::vtArray; }
  bool IsString() const { return VarType() == TVarType::vtString; }
  // Integer, float, currency or date-time.
  bool IsNumeric() const;

  // Text: null ""; Boolean "True"/"False"; integer decimal; float general format with "."; currency its
  // stored form ("1234.5"); date-time "dd.mm.yyyy" or "dd.mm.yyyy hh:nn:ss"; an array raises.
  std::string AsString() const;
  // Boolean: a number is True when not 0; a text "True"/"False" (any case) or a number text. Null raises.
  bool AsBoolean() const;
  // Integer: a float, currency or date-time is rounded to the nearest integer, halves to even; a Boolean
  // gives 1 or 0; a text must be an integer or float text ("." separator). Null raises.
  std::int64_t AsInteger() const;
  double AsFloat() const;
  TCurrency AsCurrency() const;
  // Date-time: a number is taken as a day number; a text is read by TryStrToDateTime.
  TDateTime AsDateTime() const;
  // The elements of an array; any other kind raises.
  const std::vector<TVariant>& AsArray() const;
  std::vector<TVariant>& AsArray();
  std::size_t ArrayLength() const { return IsArray() ? AsArray().size() : 0; }

  // Null equals only null; numbers of any numeric kind compare by value; a Boolean equals a Boolean; texts
  // compare exactly; a text and a number are equal when the text reads as that number; arrays compare
  // element by element.
  friend bool operator==(const TVariant& A, const TVariant& B);

 private:
  struct TDateTimeValue {
    TDateTime Value;
    friend bool operator==(const TDateTimeValue&, const TDateTimeValue&) = default;
  };
  // The alternatives are in TVarType order.
  using TValue = std::variant<std::monostate, bool, std::int64_t, double, TCurrency, TDateTimeValue, std::string,
                              std::vector<TVariant>>;
  explicit TVariant(TDateTimeValue AValue) : FValue(AValue) {}
  [[noreturn]] void RaiseCannotConvert(std::string_view AKind) const;
  TValue FValue;
};

// The name of a kind as messages show it: "Null", "Boolean", "Integer", "Float", "Currency", "DateTime",
// "String", "Array".
std::string_view VarTypeName(TVarType AType);

}  // namespace nuvra
