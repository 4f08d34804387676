/*
 * Converts between the stored date-time value and calendar fields, Unix seconds, the local zone
 * and text. In the stored value the whole part is a day number and the fraction is the time of
 * day; before day 0 the fraction still counts forward from that day's midnight. Nearly every
 * function starts with SplitDateTime, which rejects bad values and yields a day and its
 * milliseconds. Arithmetic goes through a linear millisecond count (ToLinearMSec and
 * FromLinearMSec), so adding time across day 0 works. Zone offsets come from localtime_r, and text
 * goes through a pattern formatter and strict date and time readers.
 */
#include "cuDateTime.h"

#include <time.h>

#include <cmath>
#include <cstdlib>

#include "cuException.h"
#include "cuNumberText.h"

namespace nuvra {

namespace {

// Day number of 1970-01-01.
constexpr std::int64_t UnixEpochDay = 25569;
// Beyond this many days from day 0 a value is no date of any calendar the worker meets.
constexpr double MaxDayMagnitude = 1e8;

// A date-time as a calendar day number and the milliseconds since its midnight (0 <= MSec < MSecsPerDay).
struct TDayAndTime {
  std::int64_t Day;
  std::int64_t MSec;
};

// Example -1.25: trunc gives day -1, and the fraction's magnitude 0.25 gives 21600000 ms, which is
// 06:00.
TDayAndTime SplitDateTime(TDateTime AValue) {
  if (!std::isfinite(AValue) || std::fabs(AValue) > MaxDayMagnitude)
    throw ERangeError("Invalid date and time value " + FloatToStrGeneral(AValue));
  TDayAndTime result{static_cast<std::int64_t>(std::trunc(AValue)), 0};
  result.MSec = std::llround(std::fabs(AValue - std::trunc(AValue)) * double(MSecsPerDay));
  // A fraction that rounds up to a full day is carried into Day, so 5.9999999999 becomes day 6 at
  // 00:00 instead of yielding an MSec of 86400000.
  if (result.MSec >= MSecsPerDay) {
    ++result.Day;
    result.MSec -= MSecsPerDay;
  }
  return result;
}

TDateTime JoinDateTime(std::int64_t ADay, std::int64_t AMSec) {
  const double time = double(AMSec) / double(MSecsPerDay);
  // The inverse of SplitDateTime: for negative days the time is subtracted, so (-1, 06:00) gives
  // back -1.25.
  return ADay >= 0 ? double(ADay) + time : double(ADay) - time;
}

// Milliseconds on one straight line through day 0, 00:00 (unlike the stored value, which runs backwards
// before day 0).
std::int64_t ToLinearMSec(TDateTime AValue) {
  const TDayAndTime parts = SplitDateTime(AValue);
  // Example -1.25 gives -86400000 + 21600000, which is 18 hours before day 0 at 00:00.
  return parts.Day * MSecsPerDay + parts.MSec;
}

// Rounds toward minus infinity, unlike "/" in C++. For example, FloorDiv(-7, 2) is -3 - 1 = -4.
std::int64_t FloorDiv(std::int64_t A, std::int64_t B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0))); }

TDateTime FromLinearMSec(std::int64_t AMSec) {
  // FloorDiv keeps the remainder in 0..MSecsPerDay-1. For example, -18 hours gives day -1 and
  // 06:00.
  const std::int64_t day = FloorDiv(AMSec, MSecsPerDay);
  return JoinDateTime(day, AMSec - day * MSecsPerDay);
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithm).
std::int64_t DaysFromCivil(std::int64_t AYear, int AMonth, int ADay) {
  // Counts January and February as the end of the previous year, so that a leap day falls last in
  // the shifted year.
  AYear -= AMonth <= 2;
  // era counts 400-year cycles, rounded down for negative years.
  const std::int64_t era = (AYear >= 0 ? AYear : AYear - 399) / 400;
  const std::int64_t yearOfEra = AYear - era * 400;
  const std::int64_t dayOfYear = (153 * (AMonth + (AMonth > 2 ? -3 : 9)) + 2) / 5 + ADay - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t ADays, int& AYear, int& AMonth, int& ADay) {
  // Reverses DaysFromCivil: it finds the 400-year era and the year within it, then the day in a
  // year that starts in March, and turns that day into a month and a day.
  ADays += 719468;
  const std::int64_t era = (ADays >= 0 ? ADays : ADays - 146096) / 146097;
  const std::int64_t dayOfEra = ADays - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  ADay = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  AMonth = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  // January and February belong to the shifted year that began the previous March, so they add one
  // to the year.
  AYear = static_cast<int>(yearOfEra + era * 400 + (AMonth <= 2));
}

void SplitTime(std::int64_t AMSec, int& AHour, int& AMinute, int& ASecond, int& AMillisecond) {
  AMillisecond = static_cast<int>(AMSec % MSecsPerSec);
  const std::int64_t seconds = AMSec / MSecsPerSec;
  ASecond = static_cast<int>(seconds % SecsPerMin);
  AMinute = static_cast<int>(seconds / SecsPerMin % MinsPerHour);
  AHour = static_cast<int>(seconds / (SecsPerMin * MinsPerHour));
}

// Seconds east of GMT in force at the moment AUnixSeconds, by the time-zone database.
long ZoneOffsetAt(std::int64_t AUnixSeconds) {
  const time_t moment = static_cast<time_t>(AUnixSeconds);
  struct tm parts {};
  // A failed conversion counts as offset 0, meaning GMT.
  if (localtime_r(&moment, &parts) == nullptr) return 0;
  return parts.tm_gmtoff;
}

constexpr std::int64_t MSecsToUnixEpoch = UnixEpochDay * MSecsPerDay;

std::int64_t UnixSecondsOfLinear(std::int64_t ALinearMSec) {
  // Rounds down, so a moment half a second before the Unix epoch gives -1.
  return FloorDiv(ALinearMSec - MSecsToUnixEpoch, MSecsPerSec);
}

TDateTime NowShiftedBy(bool ALocal) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  // Counts in UTC: nanoseconds are truncated to whole milliseconds, and the local offset is added
  // only when ALocal is set.
  std::int64_t linear = MSecsToUnixEpoch + std::int64_t(now.tv_sec) * MSecsPerSec + now.tv_nsec / 1000000;
  if (ALocal) linear += std::int64_t(ZoneOffsetAt(now.tv_sec)) * MSecsPerSec;
  return FromLinearMSec(linear);
}

void AppendNumber(std::string& AText, int AValue, int AWidth) {
  std::string digits = std::to_string(AValue);
  if (static_cast<int>(digits.size()) < AWidth) AText.append(AWidth - digits.size(), '0');
  AText += digits;
}

char LowerAscii(char AChar) { return AChar >= 'A' && AChar <= 'Z' ? static_cast<char>(AChar + 32) : AChar; }

// The longest form of each pattern letter, 0 for characters that are copied.
std::size_t LongestForm(char ALetter) {
  switch (ALetter) {
    case 'y': return 4;
    case 'z': return 3;
    case 'm':
    case 'd':
    case 'h':
    case 'n':
    case 's': return 2;
    default: return 0;
  }
}

struct TDateTimeParts {
  int Year, Month, Day, Hour, Minute, Second, Millisecond;
};

void AppendField(std::string& AText, char ALetter, std::size_t ALength, const TDateTimeParts& AParts) {
  // A single pattern letter prints without padding, and two or more letters pad to that length.
  // For example, "d" gives "5" and "dd" gives "05".
  const int width = ALength >= 2 ? static_cast<int>(ALength) : 1;
  switch (ALetter) {
    case 'y':
      // "y" and "yy" give the last two digits, while "yyy" and "yyyy" give four.
      if (ALength <= 2)
        AppendNumber(AText, AParts.Year % 100, 2);
      else
        AppendNumber(AText, AParts.Year, 4);
      return;
    case 'm': return AppendNumber(AText, AParts.Month, width);
    case 'd': return AppendNumber(AText, AParts.Day, width);
    case 'h': return AppendNumber(AText, AParts.Hour, width);
    case 'n': return AppendNumber(AText, AParts.Minute, width);
    case 's': return AppendNumber(AText, AParts.Second, width);
    // Only "zzz" pads the milliseconds to three digits; "z" and "zz" print them unpadded.
    case 'z': return AppendNumber(AText, AParts.Millisecond, ALength == 3 ? 3 : 1);
  }
}

// Reads a number of 1..AMaxDigits digits at APos.
bool ReadNumber(std::string_view AText, std::size_t& APos, std::size_t AMaxDigits, int& AValue,
                std::size_t* ADigitCount = nullptr) {
  const std::size_t start = APos;
  while (APos < AText.size() && APos - start < AMaxDigits && AText[APos] >= '0' && AText[APos] <= '9') ++APos;
  if (APos == start) return false;
  if (ADigitCount) *ADigitCount = APos - start;
  // ADigitCount is optional and tells the caller how wide the number was written, which decides
  // the date order.
  return TryStrToInt(AText.substr(start, APos - start), AValue);
}

bool ReadChar(std::string_view AText, std::size_t& APos, char AChar) {
  if (APos >= AText.size() || AText[APos] != AChar) return false;
  ++APos;
  return true;
}

bool IsDateSeparator(char AChar) { return AChar == '.' || AChar == '-' || AChar == '/'; }

// "dd.mm.yyyy" or "yyyy.mm.dd" with one separator kind.
bool TryReadDate(std::string_view AText, TDateTime& ADate) {
  std::size_t pos = 0, firstDigits = 0, lastDigits = 0;
  int first = 0, second = 0, third = 0;
  if (!ReadNumber(AText, pos, 4, first, &firstDigits) || pos >= AText.size() || !IsDateSeparator(AText[pos]))
    return false;
  // The second separator must repeat the first, so "05.03-2024" is rejected.
  const char separator = AText[pos++];
  if (!ReadNumber(AText, pos, 2, second) || !ReadChar(AText, pos, separator) ||
      !ReadNumber(AText, pos, 4, third, &lastDigits) || pos != AText.size())
    return false;
  // A four-digit first number means year first, with a day of at most two digits. Otherwise the
  // order is day first and the year needs four digits. For example, "5.3.2024" gives 2024-03-05,
  // while "05.03.24" fails.
  if (firstDigits == 4) return lastDigits <= 2 && TryEncodeDate(first, second, third, ADate);
  return firstDigits <= 2 && lastDigits == 4 && TryEncodeDate(third, second, first, ADate);
}

// "hh:nn", "hh:nn:ss" or "hh:nn:ss.zzz".
bool TryReadTime(std::string_view AText, TDateTime& ATime) {
  std::size_t pos = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  if (!ReadNumber(AText, pos, 2, hour) || !ReadChar(AText, pos, ':') || !ReadNumber(AText, pos, 2, minute))
    return false;
  // Seconds are optional, and milliseconds may follow only after seconds. They must be exactly
  // three digits, so "09:05:07.5" fails.
  if (ReadChar(AText, pos, ':')) {
    if (!ReadNumber(AText, pos, 2, second)) return false;
    std::size_t digits = 0;
    if (ReadChar(AText, pos, '.') && (!ReadNumber(AText, pos, 3, millisecond, &digits) || digits != 3)) return false;
  }
  return pos == AText.size() && TryEncodeTime(hour, minute, second, millisecond, ATime);
}

std::string_view TrimBlanks(std::string_view AText) {
  while (!AText.empty() && static_cast<unsigned char>(AText.front()) <= 32) AText.remove_prefix(1);
  while (!AText.empty() && static_cast<unsigned char>(AText.back()) <= 32) AText.remove_suffix(1);
  return AText;
}

}  // namespace

bool IsLeapYear(int AYear) { return AYear % 4 == 0 && (AYear % 100 != 0 || AYear % 400 == 0); }

int DaysInMonth(int AYear, int AMonth) {
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Returns 0 for a month outside 1..12, which makes TryEncodeDate reject any day for it.
  if (AMonth < 1 || AMonth > 12) return 0;
  return AMonth == 2 && IsLeapYear(AYear) ? 29 : Days[AMonth - 1];
}

bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime& ADate) {
  // The year range is checked here. The month is checked through DaysInMonth, because a day of at
  // least 1 can never be at most 0.
  if (AYear < 1 || AYear > 9999 || ADay < 1 || ADay > DaysInMonth(AYear, AMonth)) return false;
  // Shifts the days counted from 1970 onto the stored day numbering.
  ADate = double(DaysFromCivil(AYear, AMonth, ADay) + UnixEpochDay);
  return true;
}

TDateTime EncodeDate(int AYear, int AMonth, int ADay) {
  TDateTime result = 0;
  if (!TryEncodeDate(AYear, AMonth, ADay, result))
    throw EConvertError("Invalid date " + std::to_string(AYear) + "." + std::to_string(AMonth) + "." +
                        std::to_string(ADay));
  return result;
}

void DecodeDate(TDateTime ADateTime, int& AYear, int& AMonth, int& ADay) {
  CivilFromDays(SplitDateTime(ADateTime).Day - UnixEpochDay, AYear, AMonth, ADay);
}

bool TryEncodeTime(int AHour, int AMinute, int ASecond, int AMillisecond, TDateTime& ATime) {
  // Each field must lie within its own unit, so 24:00 or 12:60 is rejected rather than carried
  // over.
  if (AHour < 0 || AHour >= HoursPerDay || AMinute < 0 || AMinute >= MinsPerHour || ASecond < 0 ||
      ASecond >= SecsPerMin || AMillisecond < 0 || AMillisecond >= MSecsPerSec)
    return false;
  const std::int64_t msec =
      ((std::int64_t(AHour) * MinsPerHour + AMinute) * SecsPerMin + ASecond) * MSecsPerSec + AMillisecond;
  // Stored as a fraction of a day. For example, 06:00 is 21600000 / 86400000 = 0.25.
  ATime = double(msec) / double(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(int AHour, int AMinute, int ASecond, int AMillisecond) {
  TDateTime result = 0;
  if (!TryEncodeTime(AHour, AMinute, ASecond, AMillisecond, result))
    throw EConvertError("Invalid time " + std::to_string(AHour) + ":" + std::to_string(AMinute) + ":" +
                        std::to_string(ASecond) + "." + std::to_string(AMillisecond));
  return result;
}

void DecodeTime(TDateTime ADateTime, int& AHour, int& AMinute, int& ASecond, int& AMillisecond) {
  SplitTime(SplitDateTime(ADateTime).MSec, AHour, AMinute, ASecond, AMillisecond);
}

bool TryEncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond, int AMillisecond,
                       TDateTime& ADateTime) {
  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(AYear, AMonth, ADay, date) || !TryEncodeTime(AHour, AMinute, ASecond, AMillisecond, time))
    return false;
  // Goes through ComposeDateTime so that a date before day 0 gets its time subtracted, as the
  // stored form requires.
  ADateTime = ComposeDateTime(date, time);
  return true;
}

TDateTime EncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond, int AMillisecond) {
  return ComposeDateTime(EncodeDate(AYear, AMonth, ADay), EncodeTime(AHour, AMinute, ASecond, AMillisecond));
}

void DecodeDateTime(TDateTime ADateTime, int& AYear, int& AMonth, int& ADay, int& AHour, int& AMinute, int& ASecond,
                    int& AMillisecond) {
  const TDayAndTime parts = SplitDateTime(ADateTime);
  CivilFromDays(parts.Day - UnixEpochDay, AYear, AMonth, ADay);
  SplitTime(parts.MSec, AHour, AMinute, ASecond, AMillisecond);
}

TDateTime ComposeDateTime(TDateTime ADate, TDateTime ATime) {
  // Keeps only the day of ADate and only the time of ATime; the time part of ADate and the day of
  // ATime are dropped.
  return JoinDateTime(SplitDateTime(ADate).Day, SplitDateTime(ATime).MSec);
}

TDateTime DateOf(TDateTime ADateTime) { return double(SplitDateTime(ADateTime).Day); }

// Never negative, even for dates before day 0.
TDateTime TimeOf(TDateTime ADateTime) { return double(SplitDateTime(ADateTime).MSec) / double(MSecsPerDay); }

int YearOf(TDateTime ADateTime) {
  int year, month, day;
  DecodeDate(ADateTime, year, month, day);
  return year;
}

int MonthOf(TDateTime ADateTime) {
  int year, month, day;
  DecodeDate(ADateTime, year, month, day);
  return month;
}

int DayOf(TDateTime ADateTime) {
  int year, month, day;
  DecodeDate(ADateTime, year, month, day);
  return day;
}

// MSecsPerDay / 24 is the length of an hour in milliseconds.
int HourOf(TDateTime ADateTime) { return static_cast<int>(SplitDateTime(ADateTime).MSec / (MSecsPerDay / 24)); }

int MinuteOf(TDateTime ADateTime) {
  return static_cast<int>(SplitDateTime(ADateTime).MSec / (SecsPerMin * MSecsPerSec) % MinsPerHour);
}

int SecondOf(TDateTime ADateTime) { return static_cast<int>(SplitDateTime(ADateTime).MSec / MSecsPerSec % SecsPerMin); }

int MilliSecondOf(TDateTime ADateTime) { return static_cast<int>(SplitDateTime(ADateTime).MSec % MSecsPerSec); }

int DayOfWeek(TDateTime ADateTime) {
  // Day 0 (30 December 1899) was a Saturday.
  const std::int64_t day = SplitDateTime(ADateTime).Day;
  // Numbers the days Sunday = 1 through Saturday = 7. The "+ 7) % 7" keeps negative days in range:
  // for example, day -1 gives 5 % 7 + 1 = 6, Friday.
  return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

// Renumbers Monday = 1 through Sunday = 7. For example, Sunday 1 becomes (1 + 5) % 7 + 1 = 7.
int DayOfTheWeek(TDateTime ADateTime) { return (DayOfWeek(ADateTime) + 5) % 7 + 1; }

TDateTime IncDay(TDateTime ADateTime, double ANumberOfDays) {
  // A fractional count is rounded to whole milliseconds. Working on the linear count keeps the
  // step correct when it crosses day 0.
  return FromLinearMSec(ToLinearMSec(ADateTime) + std::llround(ANumberOfDays * double(MSecsPerDay)));
}

TDateTime IncHour(TDateTime ADateTime, std::int64_t ANumberOfHours) {
  return IncMilliSecond(ADateTime, ANumberOfHours * MinsPerHour * SecsPerMin * MSecsPerSec);
}

TDateTime IncMinute(TDateTime ADateTime, std::int64_t ANumberOfMinutes) {
  return IncMilliSecond(ADateTime, ANumberOfMinutes * SecsPerMin * MSecsPerSec);
}

TDateTime IncSecond(TDateTime ADateTime, std::int64_t ANumberOfSeconds) {
  return IncMilliSecond(ADateTime, ANumberOfSeconds * MSecsPerSec);
}

TDateTime IncMilliSecond(TDateTime ADateTime, std::int64_t ANumberOfMilliSeconds) {
  return FromLinearMSec(ToLinearMSec(ADateTime) + ANumberOfMilliSeconds);
}

TDateTime IncMonth(TDateTime ADateTime, int ANumberOfMonths) {
  int year, month, day;
  DecodeDate(ADateTime, year, month, day);
  // Counts months from year 0, and FloorDiv keeps a negative step in the right year. For example,
  // January 2024 minus one month gives December 2023.
  const std::int64_t monthIndex = std::int64_t(year) * 12 + (month - 1) + ANumberOfMonths;
  const int newYear = static_cast<int>(FloorDiv(monthIndex, 12));
  const int newMonth = static_cast<int>(monthIndex - std::int64_t(newYear) * 12) + 1;
  // Clamps to the new month's length: January 31 plus one month gives February 29 in a leap year.
  // IncYear inherits this, so February 29 plus one year gives February 28.
  const int newDay = std::min(day, DaysInMonth(newYear, newMonth));
  // EncodeDate raises EConvertError when the new year leaves 1..9999. The time of day is kept.
  return ComposeDateTime(EncodeDate(newYear, newMonth, newDay), TimeOf(ADateTime));
}

TDateTime IncYear(TDateTime ADateTime, int ANumberOfYears) { return IncMonth(ADateTime, ANumberOfYears * 12); }

std::int64_t MilliSecondsBetween(TDateTime ANow, TDateTime AThen) {
  // Always non-negative whichever argument is later. The coarser units below truncate it, so 23:59
  // apart gives DaysBetween 0.
  return std::llabs(ToLinearMSec(ANow) - ToLinearMSec(AThen));
}

std::int64_t SecondsBetween(TDateTime ANow, TDateTime AThen) { return MilliSecondsBetween(ANow, AThen) / MSecsPerSec; }

std::int64_t MinutesBetween(TDateTime ANow, TDateTime AThen) {
  return MilliSecondsBetween(ANow, AThen) / (SecsPerMin * MSecsPerSec);
}

std::int64_t HoursBetween(TDateTime ANow, TDateTime AThen) {
  return MilliSecondsBetween(ANow, AThen) / (MSecsPerDay / HoursPerDay);
}

std::int64_t DaysBetween(TDateTime ANow, TDateTime AThen) { return MilliSecondsBetween(ANow, AThen) / MSecsPerDay; }

// Compares only the day parts, so two moments on the same day with different times count as the
// same date.
bool SameDate(TDateTime A, TDateTime B) { return SplitDateTime(A).Day == SplitDateTime(B).Day; }

// Equal to the millisecond, so values that differ by less than half a millisecond compare equal.
bool SameDateTime(TDateTime A, TDateTime B) { return ToLinearMSec(A) == ToLinearMSec(B); }

TDateTime Now() { return NowShiftedBy(true); }

TDateTime NowUTC() { return NowShiftedBy(false); }

TDateTime Date() { return DateOf(Now()); }

TDateTime LocalToGMT(TDateTime ALocal) {
  const std::int64_t local = ToLinearMSec(ALocal);
  const std::int64_t localSeconds = UnixSecondsOfLinear(local);
  // The offsets a day before and a day after cover every zone's change; the earlier one wins when both fit
  // (an ambiguous hour) and also when neither fits (a skipped hour).
  const long before = ZoneOffsetAt(localSeconds - SecsPerDay);
  const long after = ZoneOffsetAt(localSeconds + SecsPerDay);
  // Example for a zone fixed at 10800 seconds east: before and after are both 10800, the test with
  // before succeeds, and the result is 3 hours earlier than the local value.
  long offset = before;
  if (ZoneOffsetAt(localSeconds - before) != before && ZoneOffsetAt(localSeconds - after) == after) offset = after;
  return FromLinearMSec(local - std::int64_t(offset) * MSecsPerSec);
}

TDateTime GMTToLocal(TDateTime AGMT) {
  const std::int64_t gmt = ToLinearMSec(AGMT);
  // Uses the offset in force at the GMT moment itself, so no ambiguity arises in this direction.
  return FromLinearMSec(gmt + std::int64_t(ZoneOffsetAt(UnixSecondsOfLinear(gmt))) * MSecsPerSec);
}

TDateTime UnixToDateTime(std::int64_t AUnixSeconds) {
  // Whole seconds only, placed on the linear count from the 1970 day, so negative Unix times give
  // dates before 1970.
  return FromLinearMSec(MSecsToUnixEpoch + AUnixSeconds * MSecsPerSec);
}

std::int64_t DateTimeToUnix(TDateTime ADateTime) { return UnixSecondsOfLinear(ToLinearMSec(ADateTime)); }

std::string FormatDateTime(std::string_view APattern, TDateTime ADateTime) {
  TDateTimeParts parts{};
  DecodeDateTime(ADateTime, parts.Year, parts.Month, parts.Day, parts.Hour, parts.Minute, parts.Second,
                 parts.Millisecond);
  std::string result;
  for (std::size_t pos = 0; pos < APattern.size();) {
    const char current = APattern[pos];
    if (current == '"' || current == '\'') {
      const std::size_t close = APattern.find(current, pos + 1);
      // An unclosed quote copies the rest of the pattern literally.
      const std::size_t end = close == std::string_view::npos ? APattern.size() : close;
      result.append(APattern.substr(pos + 1, end - pos - 1));
      // This can pass the end of the pattern, which simply ends the loop.
      pos = end + 1;
      continue;
    }
    const char letter = LowerAscii(current);
    const std::size_t longest = LongestForm(letter);
    if (longest == 0) {
      result.push_back(current);
      ++pos;
      continue;
    }
    std::size_t length = 0;
    // Matches letters regardless of case and caps a run at the longest form. For example, "yyyyyy"
    // prints a four-digit year followed by a two-digit one.
    while (pos < APattern.size() && length < longest && LowerAscii(APattern[pos]) == letter) {
      ++pos;
      ++length;
    }
    AppendField(result, letter, length, parts);
  }
  return result;
}

std::string DateToStr(TDateTime ADate) { return FormatDateTime("dd.mm.yyyy", ADate); }

std::string TimeToStr(TDateTime ATime) { return FormatDateTime("hh:nn:ss", ATime); }

std::string DateTimeToStr(TDateTime ADateTime) {
  // Values exactly at midnight print as the date alone.
  if (SplitDateTime(ADateTime).MSec == 0) return DateToStr(ADateTime);
  return FormatDateTime("dd.mm.yyyy hh:nn:ss", ADateTime);
}

bool TryStrToDateTime(std::string_view AText, TDateTime& ADateTime) {
  const std::string_view text = TrimBlanks(AText);
  // Only the first blank splits the date from the time. The time is trimmed again, so several
  // blanks between the two are accepted.
  const std::size_t blank = text.find(' ');
  TDateTime date = 0, time = 0;
  if (blank == std::string_view::npos) {
    if (TryReadDate(text, date)) {
      ADateTime = date;
      return true;
    }
    if (!TryReadTime(text, time)) return false;
    // A time alone becomes a value on day 0.
    ADateTime = time;
    return true;
  }
  if (!TryReadDate(text.substr(0, blank), date) || !TryReadTime(TrimBlanks(text.substr(blank)), time)) return false;
  ADateTime = ComposeDateTime(date, time);
  return true;
}

TDateTime StrToDateTime(std::string_view AText) {
  TDateTime result = 0;
  if (!TryStrToDateTime(AText, result))
    throw EConvertError("'" + std::string(AText) + "' is not a valid date and time");
  return result;
}

}  // namespace nuvra
