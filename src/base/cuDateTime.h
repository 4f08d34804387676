#pragma once
// Date-times: a double counting days since 30 December 1899 (day 0) with the time of day as the fraction,
// the value 0 standing for "no date". Calendar conversion, local and GMT time, and text forms.
//
// The time of day is taken through whole milliseconds: a fraction is rounded to the nearest millisecond, and
// a time that rounds to 24:00:00.000 belongs to the next day. Before day 0 the day part counts backwards
// while the fraction still counts forwards from midnight (-1.25 is 29 December 1899, 06:00).

#include <cstdint>
#include <string>
#include <string_view>

namespace nuvra {

using TDateTime = double;

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerHour = 60;
inline constexpr int SecsPerMin = 60;
inline constexpr int MSecsPerSec = 1000;
inline constexpr int MinsPerDay = HoursPerDay * MinsPerHour;
inline constexpr int SecsPerDay = MinsPerDay * SecsPerMin;
inline constexpr std::int64_t MSecsPerDay = std::int64_t(SecsPerDay) * MSecsPerSec;
inline constexpr TDateTime OneHour = 1.0 / HoursPerDay;
inline constexpr TDateTime OneMinute = 1.0 / MinsPerDay;
inline constexpr TDateTime OneSecond = 1.0 / SecsPerDay;
inline constexpr TDateTime OneMillisecond = 1.0 / double(MSecsPerDay);

// --- Calendar --------------------------------------------------------------------------------------------
bool IsLeapYear(int AYear);
int DaysInMonth(int AYear, int AMonth);  // 0 for a month outside 1..12

// Years 1..9999. The Try forms return false for an impossible date or time; the others raise EConvertError.
bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime& ADate);
TDateTime EncodeDate(int AYear, int AMonth, int ADay);
void DecodeDate(TDateTime ADateTime, int& AYear, int& AMonth, int& ADay);

// Hours 0..23, minutes and seconds 0..59, milliseconds 0..999.
bool TryEncodeTime(int AHour, int AMinute, int ASecond, int AMillisecond, TDateTime& ATime);
TDateTime EncodeTime(int AHour, int AMinute, int ASecond, int AMillisecond);
void DecodeTime(TDateTime ADateTime, int& AHour, int& AMinute, int& ASecond, int& AMillisecond);

bool TryEncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond, int AMillisecond,
                       TDateTime& ADateTime);
TDateTime EncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond, int AMillisecond);
// Date and time parts consistent with each other (a time rounding to midnight moves the date).
void DecodeDateTime(TDateTime ADateTime, int& AYear, int& AMonth, int& ADay, int& AHour, int& AMinute, int& ASecond,
                    int& AMillisecond);

// Joins a day number and a time of day (time counts forwards also before day 0).
TDateTime ComposeDateTime(TDateTime ADate, TDateTime ATime);
TDateTime DateOf(TDateTime ADateTime);  // the day at 00:00 (after millisecond rounding)
TDateTime TimeOf(TDateTime ADateTime);  // the time of day as a fraction of a day, 0 <= result < 1

int YearOf(TDateTime ADateTime);
int MonthOf(TDateTime ADateTime);
int DayOf(TDateTime ADateTime);
int HourOf(TDateTime ADateTime);
int MinuteOf(TDateTime ADateTime);
int SecondOf(TDateTime ADateTime);
int MilliSecondOf(TDateTime ADateTime);
// Sunday 1 ... Saturday 7.
int DayOfWeek(TDateTime ADateTime);
// Monday 1 ... Sunday 7.
int DayOfTheWeek(TDateTime ADateTime);

// --- Arithmetic ------------------------------------------------------------------------------------------
TDateTime IncDay(TDateTime ADateTime, double ANumberOfDays = 1);
TDateTime IncHour(TDateTime ADateTime, std::int64_t ANumberOfHours = 1);
TDateTime IncMinute(TDateTime ADateTime, std::int64_t ANumberOfMinutes = 1);
TDateTime IncSecond(TDateTime ADateTime, std::int64_t ANumberOfSeconds = 1);
TDateTime IncMilliSecond(TDateTime ADateTime, std::int64_t ANumberOfMilliSeconds = 1);
// Moves by whole calendar months; the day is clipped to the last day of the target month, the time kept.
TDateTime IncMonth(TDateTime ADateTime, int ANumberOfMonths = 1);
TDateTime IncYear(TDateTime ADateTime, int ANumberOfYears = 1);
// Whole units between two moments (absolute difference in milliseconds, truncated).
std::int64_t MilliSecondsBetween(TDateTime ANow, TDateTime AThen);
std::int64_t SecondsBetween(TDateTime ANow, TDateTime AThen);
std::int64_t MinutesBetween(TDateTime ANow, TDateTime AThen);
std::int64_t HoursBetween(TDateTime ANow, TDateTime AThen);
std::int64_t DaysBetween(TDateTime ANow, TDateTime AThen);
bool SameDate(TDateTime A, TDateTime B);
bool SameDateTime(TDateTime A, TDateTime B);  // equal to the millisecond

// --- Clock and time zones --------------------------------------------------------------------------------
TDateTime Now();     // local time of the process's time zone (TZ)
TDateTime NowUTC();  // GMT
TDateTime Date();    // today, local
// Conversions through the time-zone database. A local time that does not exist (skipped by a daylight-saving
// change) is read with the offset in force before the change; an ambiguous one with the earlier offset.
TDateTime LocalToGMT(TDateTime ALocal);
TDateTime GMTToLocal(TDateTime AGMT);
// Seconds since 1970-01-01 00:00 GMT to and from a date-time in the same zone.
TDateTime UnixToDateTime(std::int64_t AUnixSeconds);
std::int64_t DateTimeToUnix(TDateTime ADateTime);

// --- Text ------------------------------------------------------------------------------------------------
// Formats by a pattern of letters (case does not matter):
//   yyyy four-digit year, yy two-digit year; mm month, m month without a leading zero; dd, d day;
//   hh, h hour (0..23); nn, n minute; ss, s second; zzz, z millisecond (three digits / no padding).
// A run longer than the longest form is read as several forms ("mmmm" writes the month twice); any other
// character is copied; text inside double or single quotes is copied without the quotes. Example:
// "yyyy.mm.dd;hh:nn:ss.zzz" -> "2024.03.05;07:08:09.010".
std::string FormatDateTime(std::string_view APattern, TDateTime ADateTime);
// Display forms: "dd.mm.yyyy", "hh:nn:ss", and "dd.mm.yyyy hh:nn:ss" (the time left out at midnight).
std::string DateToStr(TDateTime ADate);
std::string TimeToStr(TDateTime ATime);
std::string DateTimeToStr(TDateTime ADateTime);
// Reads a date "dd.mm.yyyy" or "yyyy.mm.dd" (also with "-" or "/" between the parts), optionally followed by
// a blank and a time "hh:nn", "hh:nn:ss" or "hh:nn:ss.zzz", or a time alone; blanks around are ignored.
// False for anything else or an impossible date or time.
bool TryStrToDateTime(std::string_view AText, TDateTime& ADateTime);
// As above; failure raises EConvertError "'<text>' is not a valid date and time".
TDateTime StrToDateTime(std::string_view AText);

}  // namespace nuvra
