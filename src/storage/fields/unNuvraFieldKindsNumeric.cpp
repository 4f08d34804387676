/*
 * Implements display text, sort text and serialization for the integer, percent, enumeration,
 * float and currency fields. Display text skips null values unless dvoNoSkipEmpty is given. The
 * options dvoNativeNumbers, dvoEditControl and dvoMacroValue choose between plain numbers and
 * decorated ones. Sort values are fixed-width strings, padded through PadNumberText, so that text
 * order follows numeric order. Knot forms are plain number text, and text that fails to parse
 * becomes zero.
 */
#include "unNuvraFieldKindsNumeric.h"

#include <limits>

#include <fmt/printf.h>

#include "cuException.h"
#include "cuNumberText.h"
#include "unApplicationSession.h"
#include "unNuvraFieldKindsText.h"

namespace nuvra {

using enum TNuvraDisplayValueOption;

// Left-pads with zeros after any leading minus sign until the text is AWidth long, with the sign
// counting toward the width; longer texts are left as they are. Example: "-42" at width 6 becomes
// "-00042".
std::string PadNumberText(std::string_view AText, std::size_t AWidth) {
  const bool negative = !AText.empty() && AText.front() == '-';
  const std::string_view digits = negative ? AText.substr(1) : AText;
  const std::size_t used = digits.size() + (negative ? 1 : 0);
  std::string result = negative ? "-" : "";
  if (used < AWidth) result.append(AWidth - used, '0');
  result.append(digits);
  return result;
}

// --- integer ----------------------------------------------------------------------------------------------

TNuvraAlignment TNuvraCustomIntegerField::DefaultAlignment() const {
  // Year integers are left-aligned like text; other integers are right-aligned.
  return HasOption(TNuvraFieldOption::foIntegerIsYear) ? TNuvraAlignment::taLeftJustify
                                                       : TNuvraAlignment::taRightJustify;
}

void TNuvraCustomIntegerField::SetValueAutoClear(std::int32_t AValue) {
  // Zero clears the field rather than storing 0.
  if (AValue == 0) return Clear();
  SetValue(AValue);
}

std::string TNuvraCustomIntegerField::AsDisplayText(TNuvraDisplayValueOptions AOptions) {
  if (IsNull() && !AOptions.Contains(dvoNoSkipEmpty)) return {};
  const std::int32_t value = Value();
  // Years and requests for native numbers get plain digits from IntToStr rather than
  // IntToDisplayText.
  if (AOptions.Contains(dvoNativeNumbers) || HasOption(TNuvraFieldOption::foIntegerIsYear)) return IntToStr(value);
  return IntToDisplayText(value);
}

std::string TNuvraCustomIntegerField::AsSortValue() {
  const std::int32_t value = Value();
  // Non-negative values become 12 zero-padded digits, e.g. 42 gives "000000000042". Negatives
  // start with '!', which sorts before any digit, followed by the value shifted up by 2147483647
  // in 11 digits; e.g. -5 gives "!02147483642", so a negative value closer to zero sorts later.
  if (value >= 0) return fmt::sprintf("%012d", value);
  return fmt::sprintf("!%011d", static_cast<std::int64_t>(value) + 2147483647);
}

std::int32_t TNuvraCustomIntegerField::FromVariant(const TVariant& AValue) const {
  // Values outside the 32-bit range throw ERangeError naming the field instead of being narrowed.
  const std::int64_t value = AValue.AsInteger();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    throw ERangeError(fmt::sprintf("%d is out of the integer range of field %s", value, FieldName()));
  return static_cast<std::int32_t>(value);
}

std::string TNuvraCustomIntegerField::KnotForm(std::int32_t AValue) const { return IntToStr(AValue); }

std::int32_t TNuvraCustomIntegerField::ParseKnotForm(std::string_view AText) const {
  int value = 0;
  // Text that does not parse as an integer yields 0.
  return TryStrToInt(AText, value) ? value : 0;
}

std::string TNuvraPercentField::AsDisplayText(TNuvraDisplayValueOptions AOptions) {
  std::string text = TNuvraCustomIntegerField::AsDisplayText(AOptions);
  // The '%' is not appended to empty text, for edit controls, or for native numbers.
  if (text.empty() || AOptions.Contains(dvoEditControl) || AOptions.Contains(dvoNativeNumbers)) return text;
  return text + "%";
}

// --- enumeration ------------------------------------------------------------------------------------------

std::string TNuvraEnumField::AsDisplayText(TNuvraDisplayValueOptions AOptions) {
  if (IsNull() && !AOptions.Contains(dvoNoSkipEmpty)) return {};
  const std::int32_t value = Value();
  // An ID with no matching enumeration item shows as its number, e.g. 9 shows as "9".
  if (const TEnumItem* item = FEnum.ItemByID(value)) return item->Caption();
  return IntToStr(value);
}

void TNuvraEnumField::SetAsOleVariant(const TVariant& AValue) {
  // Non-string values, empty strings and numeric strings such as "3" are passed to SetAsVariant.
  // Only other strings are looked up by item caption, which sets that item's ID, and an unknown
  // caption throws.
  if (!AValue.IsString()) return SetAsVariant(AValue);
  const std::string text = AValue.AsString();
  int id = 0;
  if (text.empty() || TryStrToInt(text, id)) return SetAsVariant(AValue);
  const TEnumItem* item = FEnum.ItemByCaption(text);
  if (item == nullptr) throw Exception(fmt::sprintf("Name \"%s\" not found in enum field", text));
  SetValue(item->ID());
}

bool TNuvraEnumField::ItemActive(const TEnumItem& AItem, const TModuleCodes& AEnabledModules) const {
  // An item counts as active only when the field, the item and the item's module check all agree.
  return Active() && AItem.Active() && AItem.ActiveForEnabledModules(AEnabledModules);
}

// --- float ------------------------------------------------------------------------------------------------

std::string TNuvraCustomFloatField::AsDisplayText(TNuvraDisplayValueOptions AOptions) {
  if (IsNull() && !AOptions.Contains(dvoNoSkipEmpty)) return {};
  const double value = Value();
  return AOptions.Contains(dvoNativeNumbers) ? FloatToStrGeneral(value) : FloatToDisplayText(value);
}

std::string TNuvraCustomFloatField::AsSortValue() {
  // Builds general text with at least 7 decimals and, if the result fits in 20 characters,
  // zero-pads it to 21. Example: "3.5" becomes "3.5000000" and then "0000000000003.5000000"; "12"
  // first gains a point and becomes "12.0000000". Texts over 20 characters are returned unpadded.
  std::string text = FloatToStrGeneral(Value());
  std::size_t point = text.find('.');
  if (point == std::string::npos) {
    point = text.size();
    text += '.';
  }
  const std::size_t fraction = text.size() - point - 1;
  if (fraction < 7) text.append(7 - fraction, '0');
  return text.size() <= 20 ? PadNumberText(text, 21) : text;
}

std::string TNuvraCustomFloatField::KnotForm(double AValue) const { return FloatToStrGeneral(AValue); }

double TNuvraCustomFloatField::ParseKnotForm(std::string_view AText) const {
  double value = 0;
  return TryStrToFloat(AText, value) ? value : 0;
}

// --- currency ---------------------------------------------------------------------------------------------

std::string TNuvraCurrencyField::CurrencyText() {
  // Order of choice: the non-empty value of the currency name field, then the session's currency
  // text, then the field's measure. While a session exists, the measure is never reached.
  if (FCurrencyNameField != nullptr) {
    std::string name = FCurrencyNameField->Value();
    if (!name.empty()) return name;
  }
  if (const TApplicationSession* session = ApplicationSession()) return session->CurrencyString();
  return Measure();
}

std::string TNuvraCurrencyField::AsDisplayText(TNuvraDisplayValueOptions AOptions) {
  const bool macro = AOptions.Contains(dvoMacroValue);
  // Macro values are produced even for null, just as with dvoNoSkipEmpty.
  if (IsNull() && !AOptions.Contains(dvoNoSkipEmpty) && !macro) return {};
  const TCurrency value = Value();
  // Native numbers are rounded to 2 decimals and carry no currency formatting.
  if (AOptions.Contains(dvoNativeNumbers)) return FloatToStrGeneral(value.RoundTo2().ToDouble());
  const TApplicationSession* session = ApplicationSession();
  // Cents are shown when the field option forces them or the session asks for them; without a
  // session only the option counts.
  const bool showCents =
      HasOption(TNuvraFieldOption::foForceShowCurrencyCents) || (session != nullptr && session->ShowCurrencyCents());
  std::string text = CurrencyToDisplayText(value, showCents);
  // Edit controls and macros get the bare amount; otherwise a no-break space and the currency text
  // follow when that text is not empty.
  if (AOptions.Contains(dvoEditControl) || macro) return text;
  const std::string currency = CurrencyText();
  if (!currency.empty()) text.append(NoBreakSpace).append(currency);
  return text;
}

void TNuvraCurrencyField::WriteColumnBlock(TCodecWriter& AStream, const std::vector<TCurrency>& AValues,
                                           const TBooleanArray& ANulls) const {
  // The codec stores raw 64-bit amounts, so each value is converted to its raw form here and
  // converted back on read.
  TCurrencyArray raw;
  raw.reserve(AValues.size());
  for (TCurrency value : AValues) raw.push_back(value.Raw());
  WriteCurrencyBlock(AStream, raw, ANulls);
}

TNullableColumn<std::vector<TCurrency>> TNuvraCurrencyField::ReadColumnBlock(TCodecReader& AStream,
                                                                             std::size_t AMaxCount) const {
  TNullableColumn<TCurrencyArray> raw = ReadCurrencyBlock(AStream, AMaxCount);
  TNullableColumn<std::vector<TCurrency>> result;
  result.Values.reserve(raw.Values.size());
  for (std::int64_t value : raw.Values) result.Values.push_back(TCurrency::FromRaw(value));
  // The null flags move over unchanged and index the same rows as the converted values.
  result.Nulls = std::move(raw.Nulls);
  return result;
}

// Sort text is the currency text zero-padded to 12 characters after any minus sign; longer texts
// stay unpadded.
std::string TNuvraCurrencyField::AsSortValue() { return PadNumberText(CurrencyToStr(Value()), 12); }

TCurrency TNuvraCurrencyField::ParseKnotForm(std::string_view AText) const {
  TCurrency value;
  // Text that fails to parse yields a default-constructed TCurrency.
  return TryStrToCurrency(AText, value) ? value : TCurrency();
}

}  // namespace nuvra
