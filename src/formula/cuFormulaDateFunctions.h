#pragma once
// The date functions of the formula language. A date is a day number (30 December 1899 is day 0) with the
// time of day as the fraction; a number outside the years 1 to 9999 given as a date fails with the
// conversion error.
// The functions that return double always give a number; their node raises for one that is not finite.

#include "cuFormulaExpressions.h"

namespace nuvra {

TVariant FaFormatDate(const TFaArguments& AArgs);    // ТЕКСТ(day number; format)
double FaDate(const TFaArguments& AArgs);            // ДАТА(year; month; day), evaluated from the day
double FaDateFromStr(const TFaArguments& AArgs);     // ДАТАЗНАЧ(text)
double FaToday(const TFaArguments& AArgs);           // СЕГОДНЯ: today by the worker's clock
TVariant FaDay(const TFaArguments& AArgs);           // ДЕНЬ(date)
TVariant FaMonth(const TFaArguments& AArgs);         // МЕСЯЦ(date)
TVariant FaYear(const TFaArguments& AArgs);          // ГОД(date)
TVariant FaDaysBetween(const TFaArguments& AArgs);   // ДНИ(a; b): whole days, positive when a is later
TVariant FaDayOfTheWeek(const TFaArguments& AArgs);  // ДЕНЬНЕД(date): Monday 1 ... Sunday 7
double FaIncMonth(const TFaArguments& AArgs);        // ДАТАМЕС(date; months)
double FaMonthEnd(const TFaArguments& AArgs);        // КОНМЕСЯЦА(date[; months])

}  // namespace nuvra
