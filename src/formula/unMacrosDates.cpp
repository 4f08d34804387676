// TMacros: the date family of a date (full date, day, month, year and weekday in their forms).

#include <array>

#include "cuDateTime.h"
#include "cuLocalization.h"
#include "cuText.h"
#include "cuWeekDayNames.h"
#include "unMacros.h"

namespace nuvra {

namespace {

// The MONTH member indexes this table with month - 1, so January is at index 0.
constexpr std::array<TLocalizedText, 12> cMonthNames = {{
    {"january", "января"},
    {"february", "февраля"},
    {"march", "марта"},
    {"april", "апреля"},
    {"may", "мая"},
    {"june", "июня"},
    {"july", "июля"},
    {"august", "августа"},
    {"september", "сентября"},
    {"october", "октября"},
    {"november", "ноября"},
    {"december", "декабря"},
}};

// The WD2 members index this table with DayOfTheWeek - 1, so the order runs from Monday at index 0
// to Sunday at index 6.
constexpr std::array<TLocalizedText, 7> cShortWeekDayNames = {{
    {"Mon", "Пн"},
    {"Tue", "Вт"},
    {"Wed", "Ср"},
    {"Thu", "Чт"},
    {"Fri", "Пт"},
    {"Sat", "Сб"},
    {"Sun", "Вс"},
}};

// One member of the family: its name between prefix and suffix, its value and its description.
struct TDateMacro {
  std::string_view Name;
  std::string Value;
  std::string_view Description;
};

// For a zero date, year, month and day stay 0. The text lambda then never runs any maker, so month
// - 1 is never used as an index and every value is "".
std::vector<TDateMacro> DateFamily(TDateTime ADate, bool AAddDateStr) {
  int year = 0;
  int month = 0;
  int day = 0;
  if (ADate != 0) DecodeDate(ADate, year, month, day);
  // Each maker runs only for a nonzero date; for a zero date the result is an empty string.
  const auto text = [ADate](const auto& AMake) { return ADate != 0 ? std::string(AMake()) : std::string(); };
  const auto weekDay = [&](const auto& ANames) { return GetLocalizedText(ANames[DayOfTheWeek(ADate) - 1]); };
  // With AAddDateStr false, the full date's member name is "", so that macro is named just prefix
  // + suffix.
  return {
      {AAddDateStr ? "DATE" : "", text([&] { return FormatDateTime("dd.mm.yyyy", ADate); }),
       "Дата полностью в формате DD.MM.YYYY"},
      {"DAYD", text([&] { return std::to_string(day); }), "День в формате D"},
      {"DAY", text([&] { return FormatDateTime("dd", ADate); }), "День в формате DD"},
      {"MONTH", text([&] { return GetLocalizedText(cMonthNames[month - 1]); }), "Месяц"},
      {"MONTHM", text([&] { return std::to_string(month); }), "Месяц в формате M"},
      {"MONTHMM", text([&] { return FormatDateTime("mm", ADate); }), "Месяц в формате MM"},
      {"YEARYY", text([&] { return std::to_string(year).substr(2); }), "Год в формате YY"},
      {"YEAR", text([&] { return std::to_string(year); }), "Год в формате YYYY"},
      {"WD", text([&] { return weekDay(cWeekDayNames); }), "День недели"},
      {"WDL", text([&] { return LowerCase(weekDay(cWeekDayNames)); }), "День недели нижний регистр"},
      {"WD2", text([&] { return weekDay(cShortWeekDayNames); }), "День недели кратко"},
      {"WD2L", text([&] { return LowerCase(weekDay(cShortWeekDayNames)); }), "День недели кратко нижний регистр"},
  };
}

}  // namespace

// Adds one macro per family member, named prefix + member + suffix; for example the prefix "DOC_"
// and the member "DAY" give "DOC_DAY". ADescription, when given, comes before each member's
// description, followed by ": ".
void TMacros::AddDate(std::string_view APrefix, std::string_view ASuffix, TDateTime ADate,
                      std::string_view ADescription, TMacroOptions AOptions, bool AAddDateStr) {
  for (const TDateMacro& member : DateFamily(ADate, AAddDateStr)) {
    const std::string name = std::string(APrefix) + std::string(member.Name) + std::string(ASuffix);
    const std::string description = ADescription.empty()
                                        ? std::string(member.Description)
                                        : std::string(ADescription) + ": " + std::string(member.Description);
    Add(name, member.Value, description, AOptions);
  }
}

}  // namespace nuvra
