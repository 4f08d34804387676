/*
 * Writes a day number through a format of Russian placeholders, and reads a date back from its two
 * fixed ten-character forms. Formatting scans the format once, replacing placeholders with the
 * decoded parts and copying everything else. Reading checks the points and digits at each form's
 * positions before encoding.
 */
#include "cuFormulaDateText.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

#include "cuLocalization.h"

namespace nuvra {

namespace {

// The full month names in the nominative case.
constexpr std::array<TLocalizedText, 12> cMonthNames = {{
    {"January", "Январь"},
    {"February", "Февраль"},
    {"March", "Март"},
    {"April", "Апрель"},
    {"May", "Май"},
    {"June", "Июнь"},
    {"July", "Июль"},
    {"August", "Август"},
    {"September", "Сентябрь"},
    {"October", "Октябрь"},
    {"November", "Ноябрь"},
    {"December", "Декабрь"},
}};

// The nested width field pads with zeros: 7 with width 2 gives 07.
std::string Padded(int AValue, int AWidth) { return fmt::format("{:0{}}", AValue, AWidth); }

// The number written in AText[AStart, AStart + ALength) with digits only.
bool ReadDigits(std::string_view AText, std::size_t AStart, std::size_t ALength, int& AValue) {
  AValue = 0;
  for (const char digit : AText.substr(AStart, ALength)) {
    // Only the digits 0 to 9 are accepted, so a sign or a blank makes the read fail.
    if (digit < '0' || digit > '9') return false;
    AValue = AValue * 10 + (digit - '0');
  }
  return true;
}

// Where the parts of one of the date forms stand in its ten characters.
struct TDateForm {
  std::size_t FirstPoint, SecondPoint, YearAt, MonthAt, DayAt;
};

constexpr std::size_t cDateFormLength = 10;
constexpr TDateForm cYearFirst{4, 7, 0, 5, 8};  // ГГГГ.ММ.ДД
constexpr TDateForm cDayFirst{2, 5, 6, 3, 0};   // ДД.ММ.ГГГГ

// AText must hold at least ten characters; TryReadFormulaDate checks that before calling.
bool TryReadDateForm(std::string_view AText, const TDateForm& AForm, TDateTime& ADate) {
  int year = 0, month = 0, day = 0;
  return AText[AForm.FirstPoint] == '.' && AText[AForm.SecondPoint] == '.' &&
         ReadDigits(AText, AForm.YearAt, 4, year) && ReadDigits(AText, AForm.MonthAt, 2, month) &&
         ReadDigits(AText, AForm.DayAt, 2, day) && TryEncodeDate(year, month, day, ADate);
}

}  // namespace

std::string FormatFormulaDate(TDateTime ADate, std::string_view AFormat) {
  int year = 0, month = 0, day = 0;
  DecodeDate(ADate, year, month, day);
  // ГГ takes the last two characters of this padded year, so year 987 gives 0987 and 87.
  const std::string year4 = Padded(year, 4);
  // In the order of precedence: at each place the first form written there is replaced.
  const std::pair<std::string_view, std::string> forms[] = {
      {"ГГГГ", year4},
      {"ГГ", year4.substr(2)},
      {"ММММ", GetLocalizedText(cMonthNames[static_cast<std::size_t>(month - 1)])},
      {"ММ", Padded(month, 2)},
      {"М", std::to_string(month)},
      {"ДД", Padded(day, 2)},
      {"Д", std::to_string(day)},
  };
  std::string result;
  std::size_t pos = 0;
  while (pos < AFormat.size()) {
    const std::string_view rest = AFormat.substr(pos);
    // find_if takes the first match, so longer forms listed before their prefixes win, and ГГГГ is
    // never read as ГГ twice.
    const auto* form = std::find_if(std::begin(forms), std::end(forms),
                                    [&](const auto& AForm) { return rest.starts_with(AForm.first); });
    if (form == std::end(forms)) {
      // A character that starts no form is copied byte by byte, so letters of several bytes pass
      // through unchanged.
      result.push_back(AFormat[pos++]);
    } else {
      result += form->second;
      pos += form->first.size();
    }
  }
  return result;
}

bool TryReadFormulaDate(std::string_view AText, TDateTime& ADate) {
  // The length must be exactly ten bytes. The year-first form is tried before the day-first one,
  // and the two forms place their points differently.
  return AText.size() == cDateFormLength &&
         (TryReadDateForm(AText, cYearFirst, ADate) || TryReadDateForm(AText, cDayFirst, ADate));
}

}  // namespace nuvra
