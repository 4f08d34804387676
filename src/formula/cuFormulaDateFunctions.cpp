/*
 * Implements the date functions over day numbers. Arguments are read through TFaArguments, checked
 * to lie in the calendar, and passed to the date routines of unDateTime, and dates are returned as
 * plain day numbers. Out-of-range values raise EConvertError, and unreadable date texts raise
 * EFormula.
 */
#include "cuFormulaDateFunctions.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <climits>

#include "cuFormulaDateText.h"
#include "cuFormulaValues.h"
#include "cuNumberText.h"
#include "unDateTime.h"

namespace nuvra {

namespace {

constexpr std::string_view cEmptyDateText = "Невозможно преобразовать пустую строку в дату";
constexpr const char* cBadDateText = "Некорректный формат входящей строки для преобразования в дату: %s";

// Day numbers of the calendar's years 1 to 9999 lie strictly between these.
constexpr double cBeforeFirstDay = -693594;  // 1 January of year 1 is day -693593
constexpr double cAfterLastDay = 2958466;    // 31 December 9999 is day 2958465
// A shift by more months than this leaves the calendar whatever the date.
constexpr std::int64_t cMaxMonthShift = 12 * 10000;

// A number given as a date.
TDateTime CalendarDate(double AValue) {
  // The range test is negated so that NaN, which fails every comparison, is rejected too; both
  // bounds are exclusive.
  if (!(AValue > cBeforeFirstDay && AValue < cAfterLastDay))
    throw EConvertError("Invalid date and time value " + FloatToStrGeneral(AValue));
  return AValue;
}

TDateTime DateArgument(const TFaArguments& AArgs, std::size_t AIndex) { return CalendarDate(AArgs.Number(AIndex)); }

TDateTime EncodeFormulaDate(std::int64_t AYear, std::int64_t AMonth, std::int64_t ADay) {
  TDateTime result = 0;
  const auto fitsInt = [](std::int64_t AValue) { return AValue >= INT_MIN && AValue <= INT_MAX; };
  // Each part is checked against the int range before the cast, so an overflowing year fails as an
  // invalid date instead of wrapping.
  if (!fitsInt(AYear) || !fitsInt(AMonth) || !fitsInt(ADay) ||
      !TryEncodeDate(static_cast<int>(AYear), static_cast<int>(AMonth), static_cast<int>(ADay), result))
    throw EConvertError(fmt::format("Invalid date {}.{}.{}", AYear, AMonth, ADay));
  return result;
}

// ADate moved by AMonths months, the day clipped to the target month.
TDateTime ShiftMonths(TDateTime ADate, std::int64_t AMonths) {
  // The clamp keeps the count inside int before the cast.
  return IncMonth(ADate, static_cast<int>(std::clamp(AMonths, -cMaxMonthShift, cMaxMonthShift)));
}

}  // namespace

TVariant FaFormatDate(const TFaArguments& AArgs) {
  const TDateTime date = CalendarDate(double(AArgs.Integer(0)));
  return FaTextResult(FormatFormulaDate(date, AArgs.Text(1)));
}

double FaDate(const TFaArguments& AArgs) {
  // Separate locals fix the order day, month, year; the three calls written as arguments of one
  // call would be evaluated in an unspecified order.
  const std::int64_t day = AArgs.Integer(2);
  const std::int64_t month = AArgs.Integer(1);
  return EncodeFormulaDate(AArgs.Integer(0), month, day);
}

double FaDateFromStr(const TFaArguments& AArgs) {
  const std::string text = AArgs.Text(0);
  // An empty text gets its own message before any form is tried.
  if (text.empty()) throw EFormula(std::string(cEmptyDateText));
  TDateTime result = 0;
  if (!TryReadFormulaDate(text, result)) throw EFormula(fmt::sprintf(cBadDateText, text));
  return result;
}

double FaToday(const TFaArguments&) {
  const TDateTimeObject* clock = DateTimeObject();
  return clock != nullptr ? clock->LocalDate() : Date();
}

TVariant FaDay(const TFaArguments& AArgs) { return TVariant(DayOf(DateArgument(AArgs, 0))); }

TVariant FaMonth(const TFaArguments& AArgs) { return TVariant(MonthOf(DateArgument(AArgs, 0))); }

TVariant FaYear(const TFaArguments& AArgs) { return TVariant(YearOf(DateArgument(AArgs, 0))); }

TVariant FaDaysBetween(const TFaArguments& AArgs) {
  const TDateTime first = DateArgument(AArgs, 0);
  const TDateTime second = DateArgument(AArgs, 1);
  const std::int64_t days = DaysBetween(first, second);
  // The sign comes from comparing the two dates: a first date that is later or equal keeps the
  // count as it is, and an earlier one negates it.
  return TVariant(first >= second ? days : -days);
}

TVariant FaDayOfTheWeek(const TFaArguments& AArgs) { return TVariant(DayOfTheWeek(DateArgument(AArgs, 0))); }

double FaIncMonth(const TFaArguments& AArgs) {
  const TDateTime date = DateArgument(AArgs, 0);
  return ShiftMonths(date, AArgs.Integer(1));
}

double FaMonthEnd(const TFaArguments& AArgs) {
  TDateTime date = DateArgument(AArgs, 0);
  // The months argument is optional. The shift comes first, so the day that IncMonth clipped is
  // then replaced by the last day of the target month.
  if (AArgs.Count() > 1) date = ShiftMonths(date, AArgs.Integer(1));
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  return EncodeFormulaDate(year, month, DaysInMonth(year, month));
}

}  // namespace nuvra
