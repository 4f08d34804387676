// Typed reads and writes of knot parameters: texts, flags, numbers, dates, colours and bytes.

#include <array>
#include <cstdint>
#include <string>

#include "cuKnot.h"
#include "cuNumberText.h"

#include <fmt/format.h>

namespace nuvra {

namespace {

struct TNamedColor {
  std::string_view Name;
  TColor Value;
};

// Red goes in the low byte, green in the next and blue in the third. For example, RGBColor(255, 0,
// 128) is 255 | (128 << 16) = 0x8000FF.
constexpr TColor RGBColor(int ARed, int AGreen, int ABlue) { return ARed | (AGreen << 8) | (ABlue << 16); }

// ReadColor matches these names in any ASCII case, and WriteColor writes the first entry whose
// value equals the colour. No two entries share a value, so a written name reads back as the same
// colour.
constexpr std::array<TNamedColor, 15> NamedColors{{
    {"Black", RGBColor(0, 0, 0)},
    {"Maroon", RGBColor(128, 0, 0)},
    {"Green", RGBColor(0, 128, 0)},
    {"Olive", RGBColor(128, 128, 0)},
    {"Navy", RGBColor(0, 0, 128)},
    {"Purple", RGBColor(128, 0, 128)},
    {"Teal", RGBColor(0, 128, 128)},
    {"Gray", RGBColor(128, 128, 128)},
    {"Silver", RGBColor(192, 192, 192)},
    {"Red", RGBColor(255, 0, 0)},
    {"Lime", RGBColor(0, 255, 0)},
    {"Yellow", RGBColor(255, 255, 0)},
    {"Blue", RGBColor(0, 0, 255)},
    {"Fuchsia", RGBColor(255, 0, 255)},
    {"Aqua", RGBColor(0, 255, 255)},
}};

// The value 0 to 15 of a hex digit in either case, and -1 for any other character, which
// TryHexToColor treats as failure.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RRGGBB" as a colour; false when the text is not six hex digits.
bool TryHexToColor(std::string_view AText, TColor& AColor) {
  if (AText.size() != 6) return false;
  int components[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexValue(AText[i * 2]);
    const int low = HexValue(AText[i * 2 + 1]);
    if (high < 0 || low < 0) return false;
    // The high digit comes first, so "1A" gives 1 * 16 + 10 = 26. The text order is red, green,
    // blue, so "FF0000" becomes RGBColor(255, 0, 0), which is Red.
    components[i] = high * 16 + low;
  }
  AColor = RGBColor(components[0], components[1], components[2]);
  return true;
}

// The inverse of TryHexToColor: the low byte is written first, so 0x8000FF becomes "FF0080". Each
// component is two uppercase, zero-padded digits.
std::string ColorToHex(TColor AColor) {
  return fmt::format("{:02X}{:02X}{:02X}", AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
}

// The unsigned integers of a text, one maximal run of decimal digits each, in order.
class TIntegerReader {
 public:
  explicit TIntegerReader(std::string_view AText) : FText(AText) {}

  // False at the end of the text or for a run too long for an int.
  bool Next(int& AValue) {
    while (FPos < FText.size() && !IsDigit(FText[FPos])) ++FPos;
    // Every non-digit, including signs, only separates numbers, so "7:45" yields 7 and 45, and
    // "a-12b3" yields 12 and 3.
    if (FPos >= FText.size()) return false;
    std::int64_t value = 0;
    bool fits = true;
    for (; FPos < FText.size() && IsDigit(FText[FPos]); ++FPos) {
      value = value * 10 + (FText[FPos] - '0');
      // The check runs after each digit, so the 64-bit sum cannot overflow. After an overflow the
      // rest of the run is still consumed, so the next call starts after the whole run.
      if (value > INT32_MAX) {
        fits = false;
        value = 0;
      }
    }
    AValue = static_cast<int>(value);
    return fits;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  std::string_view FText;
  std::size_t FPos = 0;
};

// Year, month and day are the next three integers, whatever separates them. A missing one, or a
// combination that TryEncodeDate rejects, fails the read.
bool ReadDatePart(TIntegerReader& AReader, TDateTime& ADate) {
  int year = 0, month = 0, day = 0;
  return AReader.Next(year) && AReader.Next(month) && AReader.Next(day) && TryEncodeDate(year, month, day, ADate);
}

bool ReadTimePart(TIntegerReader& AReader, TDateTime& ATime) {
  int hour = 0, minute = 0, second = 0;
  if (!AReader.Next(hour) || !AReader.Next(minute)) return false;
  // Seconds are read through a copy, so AReader never advances past them. A missing or over-long
  // third number makes seconds 0, and the read still succeeds.
  TIntegerReader rest = AReader;
  if (!rest.Next(second)) second = 0;  // seconds are optional
  return TryEncodeTime(hour, minute, second, 0, ATime);
}

}  // namespace

// The date part takes the first three integers of S and the time part the ones after them. Any
// failing part gives ADefault. For example, "10.11.12 13:14" with both flags reads year 10, month
// 11, day 12 and 13:14:00. With neither flag set, the result is 0.
TDateTime ExtractDateTime(std::string_view S, TDateTime ADefault, bool ADate, bool ATime) {
  TIntegerReader reader(S);
  TDateTime date = 0;
  TDateTime time = 0;
  if (ADate && !ReadDatePart(reader, date)) return ADefault;
  if (ATime && !ReadTimePart(reader, time)) return ADefault;
  return ADate && ATime ? ComposeDateTime(date, time) : ADate ? date : time;
}

// --- reads ----------------------------------------------------------------------------------------------------

std::string TKnot::ReadText(std::string_view AName, bool& AFound) const {
  // GetStringValue marks the parameter processed, so every typed read below counts as processing,
  // even when the conversion then fails.
  const TKnotParam* param = FindParam(AName);
  AFound = param != nullptr;
  return AFound ? param->GetStringValue() : std::string();
}

// A parameter present without a value yields an empty text. Only an absent parameter yields
// ADefault.
std::string TKnot::ReadStr(std::string_view AName, std::string_view ADefault) const {
  bool found = false;
  std::string text = ReadText(AName, found);
  return found ? text : std::string(ADefault);
}

// Only exactly "1" and "0" are understood; "true", " 1" and an absent parameter all give ADefault.
bool TKnot::ReadBool(std::string_view AName, bool ADefault) const {
  bool found = false;
  const std::string text = ReadText(AName, found);
  if (text == "1") return true;
  if (text == "0") return false;
  return ADefault;
}

int TKnot::ReadInt(std::string_view AName, int ADefault, int AMinValue, int AMaxValue) const {
  bool found = false;
  const std::string text = ReadText(AName, found);
  int value = 0;
  if (!found || !TryStrToInt(text, value)) return ADefault;
  // Equal bounds switch the range check off. Otherwise an out-of-range value gives ADefault and is
  // not clamped.
  if (AMinValue != AMaxValue && (value < AMinValue || value > AMaxValue)) return ADefault;
  return value;
}

std::int64_t TKnot::ReadInt64(std::string_view AName, std::int64_t ADefault) const {
  bool found = false;
  const std::string text = ReadText(AName, found);
  std::int64_t value = 0;
  return found && TryStrToInt64(text, value) ? value : ADefault;
}

double TKnot::ReadFloat(std::string_view AName, double ADefault, double AMinValue, double AMaxValue) const {
  bool found = false;
  std::string text = ReadText(AName, found);
  // An absent or valueless parameter reads as empty text and gives ADefault before any conversion.
  if (text.empty()) return ADefault;
  // Only the last comma becomes a point, so "3,5" is passed on as "3.5".
  if (const std::size_t comma = text.rfind(','); comma != std::string::npos) text[comma] = '.';
  double value = 0;
  if (!TryStrToFloat(text, value)) return ADefault;
  if (AMinValue != AMaxValue && (value < AMinValue || value > AMaxValue)) return ADefault;
  return value;
}

TDateTime TKnot::ReadDate(std::string_view AName, TDateTime ADefault) const {
  bool found = false;
  const std::string text = ReadText(AName, found);
  // Only the date part is read, so digits of a time after the date are ignored.
  return text.empty() ? ADefault : ExtractDateTime(text, ADefault, true, false);
}

TDateTime TKnot::ReadDateTime(std::string_view AName, TDateTime ADefault) const {
  bool found = false;
  const std::string text = ReadText(AName, found);
  return text.empty() ? ADefault : ExtractDateTime(text, ADefault, true, true);
}

// With no date part, the first integers are the time, so "10.11.12" reads as 10:11:12.
TDateTime TKnot::ReadTime(std::string_view AName, TDateTime ADefault) const {
  bool found = false;
  const std::string text = ReadText(AName, found);
  return text.empty() ? ADefault : ExtractDateTime(text, ADefault, false, true);
}

TColor TKnot::ReadColor(std::string_view AName, TColor ADefault) const {
  bool found = false;
  const std::string text = ReadText(AName, found);
  TColor color = 0;
  // Three forms are tried in order: six hex digits, "#" plus six hex digits, then a table name. So
  // "ff0000", "#FF0000" and "red" all give Red.
  if (TryHexToColor(text, color)) return color;
  if (!text.empty() && text[0] == '#' && TryHexToColor(std::string_view(text).substr(1), color)) return color;
  for (const auto& named : NamedColors)
    if (SameAsciiText(named.Name, text)) return named.Value;
  return ADefault;
}

bool TKnot::ReadStream(std::string_view AName, std::string& ABytes) const {
  const TKnotParam* param = FindParam(AName);
  // An absent parameter counts as success and leaves ABytes untouched. Only a text value that is
  // not an even number of hex digits makes this false.
  return param == nullptr || param->GetBinaryValue(ABytes);
}

// --- writes ---------------------------------------------------------------------------------------------------

void TKnot::WriteStr(std::string_view AName, std::string_view AValue) { ParamForWrite(AName)->SetStringValue(AValue); }

void TKnot::WriteParam(std::string_view AName) { ParamForWrite(AName)->ResetValue(); }

// These are the only two texts that ReadBool recognizes.
void TKnot::WriteBool(std::string_view AName, bool AValue) { WriteStr(AName, AValue ? "1" : "0"); }

void TKnot::WriteInt(std::string_view AName, int AValue) { WriteStr(AName, IntToStr(AValue)); }

void TKnot::WriteInt64(std::string_view AName, std::int64_t AValue) { WriteStr(AName, IntToStr(AValue)); }

void TKnot::WriteFloat(std::string_view AName, double AValue) { WriteStr(AName, FloatToStrGeneral(AValue)); }

void TKnot::WriteDate(std::string_view AName, TDateTime AValue) {
  WriteStr(AName, FormatDateTime("yyyy.mm.dd", AValue));
}

void TKnot::WriteDateTime(std::string_view AName, TDateTime AValue) {
  WriteStr(AName, FormatDateTime("yyyy.mm.dd hh:nn:ss", AValue));
}

// Without ASeconds, ReadTime later reads the seconds as 0.
void TKnot::WriteTime(std::string_view AName, TDateTime AValue, bool ASeconds) {
  WriteStr(AName, FormatDateTime(ASeconds ? "hh:nn:ss" : "hh:nn", AValue));
}

void TKnot::WriteColor(std::string_view AName, TColor AValue) {
  const TKnotStyles style = ActualStyle();
  // Only colours found in the table are written by name. Any other colour becomes six hex digits,
  // prefixed by "#" under nsSharpColorValues; both forms are accepted by ReadColor.
  if (!style.Contains(TKnotStyle::nsNoNiceColors))
    for (const auto& named : NamedColors)
      if (named.Value == AValue) return WriteStr(AName, named.Name);
  const std::string prefix = style.Contains(TKnotStyle::nsSharpColorValues) ? "#" : "";
  WriteStr(AName, prefix + ColorToHex(AValue));
}

void TKnot::WriteStream(std::string_view AName, std::string_view ABytes) {
  // The parameter keeps its own copy of the bytes, so the caller's buffer may go away after the
  // call.
  ParamForWrite(AName)->SetBinaryValue(ABytes);
}

void TKnot::WriteStreamRef(std::string_view AName, const std::string& ABytes) {
  // Only a reference is kept, so ABytes must outlive the parameter while it holds this value.
  ParamForWrite(AName)->SetBinaryRefValue(ABytes);
}

}  // namespace nuvra
