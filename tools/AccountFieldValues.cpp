/*
 * Converts between JSON values and the typed fields of a table's current record, and parses and
 * formats "yyyy-mm-dd" dates. SetFieldFromJson, FieldToJson and AddDifferenceFromJson each choose
 * the conversion by trying dynamic_cast against the field kinds in a fixed order. A field matching
 * an earlier kind never reaches a later one, and the ID kind is tried before the string-based
 * kind. Small helpers check a value's form and convert it, raising Exception through RaiseNotA
 * with a shortened copy of the value. Messages carry no place; callers add it.
 */
#include "AccountFieldValues.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "cuCurrency.h"
#include "cuException.h"
#include "cuHexText.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraIDField.h"

namespace nuvra {

namespace {

using json = nlohmann::json;

// The JSON value as it appears in a message: its JSON text, cut after about 60 bytes (never inside a
// character) so that a long value does not flood the message.
std::string Shown(const json& AValue) {
  constexpr std::size_t cLongest = 60;
  std::string text = AValue.dump();
  if (text.size() <= cLongest) return text;
  std::size_t cut = cLongest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

[[noreturn]] void RaiseNotA(std::string_view AWhat, const json& AValue) {
  throw Exception("not " + std::string(AWhat) + " " + Shown(AValue));
}

// The digits of AText from APos on, exactly ACount of them, as a number; -1 when they are not all digits.
int DigitsAt(std::string_view AText, std::size_t APos, std::size_t ACount) {
  // The bound check comes first, so a short text gives -1 instead of reading past its end. For
  // example, DigitsAt("2024-05-07", 5, 2) is 5.
  if (APos + ACount > AText.size()) return -1;
  int result = 0;
  for (std::size_t i = APos; i < APos + ACount; ++i) {
    if (AText[i] < '0' || AText[i] > '9') return -1;
    result = result * 10 + (AText[i] - '0');
  }
  return result;
}

// A time of day "hh:nn" or, when AWithSeconds, "hh:nn:ss"; false for any other text.
bool TryParseTime(std::string_view AText, bool AWithSeconds, TDateTime& ATime) {
  // Length and separators are checked before any digits, so "9:30" or "09-30" fail at once. Ranges
  // are not checked here; the result of TryEncodeTime decides.
  if (AText.size() != (AWithSeconds ? 8u : 5u) || AText[2] != ':' || (AWithSeconds && AText[5] != ':')) return false;
  const int hour = DigitsAt(AText, 0, 2);
  const int minute = DigitsAt(AText, 3, 2);
  const int second = AWithSeconds ? DigitsAt(AText, 6, 2) : 0;
  if (hour < 0 || minute < 0 || second < 0) return false;
  return TryEncodeTime(hour, minute, second, 0, ATime);
}

const std::string& TextOf(const json& AValue, std::string_view AWhat) {
  if (!AValue.is_string()) RaiseNotA(AWhat, AValue);
  // The reference points into AValue and is valid only while that JSON value lives.
  return AValue.get_ref<const std::string&>();
}

std::int32_t IntegerOf(const json& AValue) {
  if (!AValue.is_number_integer()) RaiseNotA("a whole number", AValue);
  constexpr std::int64_t cMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t cMax = std::numeric_limits<std::int32_t>::max();
  // Unsigned JSON integers are compared as uint64, so a huge value is not misread as negative.
  // Signed ones are compared against the int32 limits, so 2147483648 is rejected and -2147483648
  // accepted.
  const bool fits = AValue.is_number_unsigned()
                        ? AValue.get<std::uint64_t>() <= std::uint64_t(cMax)
                        : AValue.get<std::int64_t>() >= cMin && AValue.get<std::int64_t>() <= cMax;
  if (!fits) RaiseNotA("a 32-bit whole number", AValue);
  return static_cast<std::int32_t>(AValue.get<std::int64_t>());
}

double FloatOf(const json& AValue) {
  // Whole numbers are accepted too and converted to double.
  if (!AValue.is_number()) RaiseNotA("a number", AValue);
  return AValue.get<double>();
}

TCurrency CurrencyOf(const json& AValue) {
  TCurrency value;
  // Currency must be text: 12.5 as a JSON number is rejected, and the text "12.5" goes to
  // TryStrToCurrency.
  if (!AValue.is_string() || !TryStrToCurrency(AValue.get_ref<const std::string&>(), value))
    RaiseNotA("a currency value", AValue);
  return value;
}

std::vector<std::string> TextsOf(const json& AValue) {
  if (!AValue.is_array()) RaiseNotA("an array of texts", AValue);
  std::vector<std::string> texts;
  // The first item that is not a string stops the conversion.
  for (const json& item : AValue) texts.push_back(TextOf(item, "a text in the array"));
  return texts;
}

std::string BytesOfHex(const json& AValue) {
  std::string bytes;
  if (!HexToBytes(TextOf(AValue, "hex text"), bytes)) RaiseNotA("hex text", AValue);
  return bytes;
}

bool KeepsSeconds(const TNuvraTimeField& AField) { return AField.HasOption(TNuvraFieldOption::foTimeFieldUseSeconds); }

void SetTime(TNuvraTimeField& AField, const json& AValue) {
  const bool seconds = KeepsSeconds(AField);
  TDateTime time = 0;
  if (!AValue.is_string() || !TryParseTime(AValue.get_ref<const std::string&>(), seconds, time))
    RaiseNotA(seconds ? "a time (hh:nn:ss)" : "a time (hh:nn)", AValue);
  AField.SetValue(time);
}

}  // namespace

TDateTime ParseJsonDate(const json& AValue) {
  TDateTime date = 0;
  // A non-string becomes an empty text, which fails the length check, so the original value is
  // still the one shown.
  const std::string text = AValue.is_string() ? AValue.get<std::string>() : std::string();
  const int year = DigitsAt(text, 0, 4);
  const int month = DigitsAt(text, 5, 2);
  const int day = DigitsAt(text, 8, 2);
  // TryEncodeDate decides whether year, month and day form a real date.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || year < 1 || month < 0 || day < 0 ||
      !TryEncodeDate(year, month, day, date))
    RaiseNotA("a date (yyyy-mm-dd)", AValue);
  return date;
}

std::string FormatJsonDate(TDateTime ADate) { return FormatDateTime("yyyy-mm-dd", ADate); }

void SetFieldFromJson(TNuvraField& AField, const json& AValue) {
  // null clears a field of any kind before its kind is looked at.
  if (AValue.is_null()) return AField.Clear();
  if (auto* field = dynamic_cast<TNuvraBooleanField*>(&AField)) {
    if (!AValue.is_boolean()) RaiseNotA("true or false", AValue);
    return field->SetValue(AValue.get<bool>());
  }
  if (auto* field = dynamic_cast<TNuvraCustomIntegerField*>(&AField)) return field->SetValue(IntegerOf(AValue));
  if (auto* field = dynamic_cast<TNuvraCustomFloatField*>(&AField)) return field->SetValue(FloatOf(AValue));
  if (auto* field = dynamic_cast<TNuvraCurrencyField*>(&AField)) return field->SetValue(CurrencyOf(AValue));
  if (auto* field = dynamic_cast<TNuvraDateField*>(&AField)) return field->SetValue(ParseJsonDate(AValue));
  if (auto* field = dynamic_cast<TNuvraTimeField*>(&AField)) return SetTime(*field, AValue);
  if (auto* field = dynamic_cast<TNuvraRefsField*>(&AField)) return field->SetValues(TextsOf(AValue));
  if (auto* field = dynamic_cast<TNuvraCommaSeparatedStringField*>(&AField)) return field->SetValues(TextsOf(AValue));
  if (auto* field = dynamic_cast<TNuvraCustomBlobField*>(&AField)) return field->SetAsStream(BytesOfHex(AValue));
  if (auto* field = dynamic_cast<TNuvraIDField*>(&AField)) return field->SetValue(TextOf(AValue, "a text"));
  // Reached only by fields of none of the kinds above, including the ID kind.
  if (auto* field = dynamic_cast<TNuvraCustomStringBasedField*>(&AField))
    return field->SetValue(TextOf(AValue, "a text"));
  // Kinds not matched above are refused rather than guessed.
  throw Exception("fields of the kind " + AField.FieldType() + " are not written");
}

json FieldToJson(TNuvraField& AField) {
  // Tried before IsNull, so a Boolean's result depends only on its value: true gives true, false
  // gives null.
  if (auto* field = dynamic_cast<TNuvraBooleanField*>(&AField)) return field->Value() ? json(true) : json();
  if (AField.IsNull()) return json();
  if (auto* field = dynamic_cast<TNuvraCustomIntegerField*>(&AField)) return field->Value();
  if (auto* field = dynamic_cast<TNuvraCustomFloatField*>(&AField)) return field->Value();
  // Written as text, matching CurrencyOf, which reads only text.
  if (auto* field = dynamic_cast<TNuvraCurrencyField*>(&AField)) return CurrencyToStr(field->Value());
  if (auto* field = dynamic_cast<TNuvraDateField*>(&AField)) return FormatJsonDate(field->Value());
  if (auto* field = dynamic_cast<TNuvraTimeField*>(&AField))
    return FormatDateTime(KeepsSeconds(*field) ? "hh:nn:ss" : "hh:nn", field->Value());
  if (auto* field = dynamic_cast<TNuvraRefsField*>(&AField)) return field->Values();
  if (auto* field = dynamic_cast<TNuvraCommaSeparatedStringField*>(&AField)) return field->Values();
  if (auto* field = dynamic_cast<TNuvraCustomBlobField*>(&AField)) return BytesToHex(field->AsStream());
  if (auto* field = dynamic_cast<TNuvraIDField*>(&AField)) return field->Value();
  if (auto* field = dynamic_cast<TNuvraCustomStringBasedField*>(&AField)) return field->Value();
  // Kinds with no JSON form here fall back to the text of their variant value.
  return AField.AsVariant().AsString();
}

void AddDifferenceFromJson(TNuvraField& AField, const json& ADifference) {
  if (auto* field = dynamic_cast<TNuvraCustomIntegerField*>(&AField)) {
    // Summed in 64 bits so an overflow can be seen: 2147483647 + 1 gives 2147483648, which is
    // refused instead of wrapping.
    const std::int64_t sum = std::int64_t(field->Value()) + IntegerOf(ADifference);
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max())
      throw Exception("the sum leaves the 32-bit range");
    return field->SetValue(static_cast<std::int32_t>(sum));
  }
  if (auto* field = dynamic_cast<TNuvraCustomFloatField*>(&AField))
    return field->SetValue(field->Value() + FloatOf(ADifference));
  if (auto* field = dynamic_cast<TNuvraCurrencyField*>(&AField))
    return field->SetValue(field->Value() + CurrencyOf(ADifference));
  // Dates, times, texts and other kinds take no difference.
  throw Exception("a difference needs an integer, float or currency field, not " + AField.FieldType());
}

}  // namespace nuvra
