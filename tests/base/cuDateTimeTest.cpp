/*
 * Checks the TDateTime calendar functions, where a value is a day count from 30 December 1899 plus
 * the time of day as a fraction. The tests cover encoding, decoding, rounding to whole
 * milliseconds, splitting, week days, month steps, distances, formatting, parsing and Unix
 * seconds. Decode gathers the seven parts of DecodeDateTime into TParts so a whole moment can be
 * compared and printed at once. Impossible dates raise EConvertError and values outside any
 * calendar raise ERangeError. The cuDateTimeZone fixture switches the process time zone for the
 * local and GMT tests and puts the previous one back after each.
 */
#include "cuDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "cuException.h"

namespace nuvra {
namespace {

// 5 March 2024, a Tuesday, is day 45356.
constexpr TDateTime March5 = 45356;

struct TParts {
  int Year, Month, Day, Hour, Minute, Second, Millisecond;
  bool operator==(const TParts&) const = default;
};

TParts Decode(TDateTime AValue) {
  TParts parts{};
  DecodeDateTime(AValue, parts.Year, parts.Month, parts.Day, parts.Hour, parts.Minute, parts.Second, parts.Millisecond);
  return parts;
}

// Lets gtest print a TParts in failure messages as year-month-day hour:minute:second.millisecond.
std::ostream& operator<<(std::ostream& AStream, const TParts& AParts) {
  return AStream << AParts.Year << "-" << AParts.Month << "-" << AParts.Day << " " << AParts.Hour << ":"
                 << AParts.Minute << ":" << AParts.Second << "." << AParts.Millisecond;
}

TEST(cuDateTime, DayNumbersOfKnownDates) {
  struct TCase {
    int Year, Month, Day;
    TDateTime Expected;
  };
  // Day 0 is 30 December 1899 and day 2 is 1 January 1900. The range runs from 1 January of year 1
  // at -693593 to 31 December 9999 at 2958465.
  const TCase cases[] = {{1899, 12, 30, 0},    {1899, 12, 29, -1}, {1900, 1, 1, 2},         {2000, 2, 29, 36585},
                         {2024, 3, 5, March5}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465}, {1600, 3, 1, -109511}};
  for (const TCase& c : cases) {
    EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Expected) << c.Year << "-" << c.Month << "-" << c.Day;
    EXPECT_EQ(Decode(c.Expected), (TParts{c.Year, c.Month, c.Day, 0, 0, 0, 0}));
  }
}

TEST(cuDateTime, ImpossibleDatesAndTimesAreRefused) {
  struct TCase {
    int Year, Month, Day;
  };
  // 1900 is not a leap year, so its 29 February is refused, and years 0 and 10000 lie outside the
  // range. A refused date leaves the target at 7.
  const TCase dates[] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 4, 31}, {2024, 0, 1},
                         {2024, 13, 1}, {0, 1, 1},     {10000, 1, 1}, {2024, 1, 0}};
  for (const TCase& c : dates) {
    TDateTime value = 7;
    EXPECT_FALSE(TryEncodeDate(c.Year, c.Month, c.Day, value)) << c.Year << "-" << c.Month << "-" << c.Day;
    EXPECT_EQ(value, 7);
    EXPECT_THROW(EncodeDate(c.Year, c.Month, c.Day), EConvertError);
  }
  TDateTime value = 0;
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, value));
  // Hours must stay below 24, minutes and seconds below 60 and milliseconds below 1000, and a
  // negative hour is refused.
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, value));
  EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, value));
  EXPECT_FALSE(TryEncodeTime(0, 0, 60, 0, value));
  EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, value));
  EXPECT_FALSE(TryEncodeTime(-1, 0, 0, 0, value));
  EXPECT_THROW(EncodeTime(25, 0, 0, 0), EConvertError);
  EXPECT_FALSE(TryEncodeDateTime(2024, 2, 30, 12, 0, 0, 0, value));
}

TEST(cuDateTime, TimeOfDayGoesThroughWholeMilliseconds) {
  EXPECT_EQ(Decode(EncodeDateTime(2024, 3, 5, 7, 8, 9, 10)), (TParts{2024, 3, 5, 7, 8, 9, 10}));
  EXPECT_EQ(Decode(EncodeDateTime(2024, 3, 5, 23, 59, 59, 999)), (TParts{2024, 3, 5, 23, 59, 59, 999}));
  // Just short of midnight by less than half a millisecond: the next day.
  const TDateTime almostMidnight = March5 + (double(MSecsPerDay) - 0.4) / double(MSecsPerDay);
  // The 0.4 ms left before midnight rounds up to the next whole millisecond, so the decoded parts,
  // DateOf, TimeOf and the formatted text all move to 6 March together.
  EXPECT_EQ(Decode(almostMidnight), (TParts{2024, 3, 6, 0, 0, 0, 0}));
  EXPECT_EQ(DateOf(almostMidnight), March5 + 1);
  EXPECT_EQ(TimeOf(almostMidnight), 0);
  EXPECT_EQ(FormatDateTime("yyyy.mm.dd;hh:nn:ss.zzz", almostMidnight), "2024.03.06;00:00:00.000");
  // A value a hair below a whole millisecond reads as that millisecond.
  EXPECT_EQ(MilliSecondOf(March5 + 0.5 + 0.9999 * OneMillisecond), 1);
}

TEST(cuDateTime, BeforeDayZeroTheTimeStillCountsForwards) {
  // Before day zero the time is added away from zero: day -1 at 06:00 is -1.25, not -0.75, so
  // DateOf gives -1 and TimeOf gives 0.25.
  const TDateTime value = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
  EXPECT_EQ(value, -1.25);
  EXPECT_EQ(Decode(-1.25), (TParts{1899, 12, 29, 6, 0, 0, 0}));
  EXPECT_EQ(DateOf(-1.25), -1);
  EXPECT_EQ(TimeOf(-1.25), 0.25);
  // IncHour works on the real timeline: day -1 at 06:00 plus 20 hours is day 0 at 02:00.
  EXPECT_EQ(IncHour(-1.25, 20), 0.0 + 2 * OneHour);
  // The raw numbers differ by 1.5, yet -1.25 and 0.25 are both 06:00 and one day apart, so the
  // distance is 1440 minutes.
  EXPECT_EQ(MinutesBetween(-1.25, 0.25), 24 * 60);
}

TEST(cuDateTime, ComposeAndSplit) {
  EXPECT_EQ(ComposeDateTime(March5, 0.5), March5 + 0.5);
  // ComposeDateTime keeps only the whole day of the first value and replaces its time with the
  // second, so the 0.7 fraction is dropped.
  EXPECT_EQ(ComposeDateTime(March5 + 0.7, 0.25), March5 + 0.25);
  EXPECT_EQ(DateOf(March5 + 0.75), March5);
  EXPECT_EQ(TimeOf(March5 + 0.75), 0.75);
  const TDateTime moment = EncodeDateTime(2024, 3, 5, 7, 8, 9, 10);
  EXPECT_EQ(YearOf(moment), 2024);
  EXPECT_EQ(MonthOf(moment), 3);
  EXPECT_EQ(DayOf(moment), 5);
  EXPECT_EQ(HourOf(moment), 7);
  EXPECT_EQ(MinuteOf(moment), 8);
  EXPECT_EQ(SecondOf(moment), 9);
  EXPECT_EQ(MilliSecondOf(moment), 10);
}

TEST(cuDateTime, WeekDays) {
  struct TCase {
    TDateTime Date;
    int DayOfWeek, DayOfTheWeek;
  };
  // DayOfWeek counts Sunday as 1 and Saturday as 7, while DayOfTheWeek counts Monday as 1 and
  // Sunday as 7. March5 is a Tuesday, giving 3 and 2. Days 0 and -7 are Saturdays, and March5 +
  // 4.9 is still Saturday because the time is ignored.
  const TCase cases[] = {{March5, 3, 2}, {March5 - 1, 2, 1}, {March5 + 5, 1, 7}, {March5 + 4.9, 7, 6},
                         {0, 7, 6},      {-1, 6, 5},         {-7, 7, 6}};
  for (const TCase& c : cases) {
    EXPECT_EQ(DayOfWeek(c.Date), c.DayOfWeek) << c.Date;
    EXPECT_EQ(DayOfTheWeek(c.Date), c.DayOfTheWeek) << c.Date;
  }
}

TEST(cuDateTime, CalendarHelpers) {
  // Century years are leap years only when divisible by 400, so 2000 is one and 1900 is not. Month
  // 13 gives 0 days rather than raising.
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
}

TEST(cuDateTime, IncMonthClipsTheDayAndKeepsTheTime) {
  struct TCase {
    TDateTime From;
    int Months;
    TDateTime Expected;
  };
  // When the target month is shorter, the day is clipped to its last day: 31 January 2024 plus one
  // month is 29 February, and so is 30 November 2023 plus three months. The 0.5 time fraction is
  // carried over.
  const TCase cases[] = {
      {EncodeDate(2024, 1, 31) + 0.5, 1, EncodeDate(2024, 2, 29) + 0.5},
      {EncodeDate(2024, 3, 31), -1, EncodeDate(2024, 2, 29)},
      {EncodeDate(2024, 1, 15), -13, EncodeDate(2022, 12, 15)},
      {EncodeDate(2023, 11, 30), 3, EncodeDate(2024, 2, 29)},
      {EncodeDate(2024, 2, 29), 12, EncodeDate(2025, 2, 28)},
      {EncodeDate(2024, 5, 5), 0, EncodeDate(2024, 5, 5)},
  };
  for (const TCase& c : cases) EXPECT_EQ(IncMonth(c.From, c.Months), c.Expected) << c.From << " " << c.Months;
  EXPECT_EQ(IncYear(EncodeDate(2024, 2, 29), 1), EncodeDate(2025, 2, 28));
  // Stepping past December 9999 leaves the calendar and raises EConvertError.
  EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
}

TEST(cuDateTime, ArithmeticAndDistances) {
  const TDateTime moment = EncodeDateTime(2024, 3, 5, 23, 30, 0, 0);
  // 23:30 plus 45 minutes crosses midnight to 00:15 on 6 March, and one millisecond back gives
  // 23:29:59.999.
  EXPECT_EQ(Decode(IncMinute(moment, 45)), (TParts{2024, 3, 6, 0, 15, 0, 0}));
  EXPECT_EQ(Decode(IncHour(moment, -24)), (TParts{2024, 3, 4, 23, 30, 0, 0}));
  EXPECT_EQ(Decode(IncSecond(moment, 1800)), (TParts{2024, 3, 6, 0, 0, 0, 0}));
  EXPECT_EQ(Decode(IncMilliSecond(moment, -1)), (TParts{2024, 3, 5, 23, 29, 59, 999}));
  // 1.5 days from 23:30 on 5 March reaches 11:30 on 7 March.
  EXPECT_EQ(Decode(IncDay(moment, 1.5)), (TParts{2024, 3, 7, 11, 30, 0, 0}));
  // Distances count whole units, cut toward zero and without sign: 2.9 days is 2, 119 minutes is 1
  // hour and 2500 ms is 2 seconds.
  EXPECT_EQ(DaysBetween(moment, moment - 2.9), 2);
  EXPECT_EQ(DaysBetween(moment - 2.9, moment), 2);
  EXPECT_EQ(HoursBetween(moment, IncMinute(moment, 119)), 1);
  EXPECT_EQ(SecondsBetween(moment, IncMilliSecond(moment, 2500)), 2);
  EXPECT_EQ(MilliSecondsBetween(moment, IncMilliSecond(moment, 2500)), 2500);
  EXPECT_TRUE(SameDate(March5 + 0.1, March5 + 0.9));
  EXPECT_FALSE(SameDate(March5 + 0.1, March5 + 1.1));
  // SameDateTime compares to the millisecond, so values 0.2 ms apart count as the same moment.
  EXPECT_TRUE(SameDateTime(March5 + 0.5, March5 + 0.5 + 0.2 * OneMillisecond));
}

TEST(cuDateTime, FormatPatterns) {
  const TDateTime moment = EncodeDateTime(2024, 3, 5, 7, 8, 9, 10);
  struct TCase {
    const char* Pattern;
    const char* Expected;
  };
  // yyyy, mm, dd, hh, nn, ss and zzz give padded fields, single letters give unpadded ones and yy
  // gives a two-digit year. Letters match in either case, and mmmm is read as two mm fields. Text
  // in single or double quotes is copied without its quotes, an unclosed quote runs to the end,
  // and other characters pass through.
  const TCase cases[] = {
      {"yyyy.mm.dd;hh:nn:ss.zzz", "2024.03.05;07:08:09.010"},
      {"yyyymmdd", "20240305"},
      {"hhnnss_zzz", "070809_010"},
      {"yyyymmdd_hhnnss", "20240305_070809"},
      {"yyyymmdd_hhnnsszzz", "20240305_070809010"},
      {"dd.mm.yyyy", "05.03.2024"},
      {"yyyy.mm.dd", "2024.03.05"},
      {"yyyy.mm.dd hh:nn:ss", "2024.03.05 07:08:09"},
      {"hh:nn:ss", "07:08:09"},
      {"hh:nn", "07:08"},
      {"d.m.yy h:n:s.z", "5.3.24 7:8:9.10"},
      {"YYYY-MM-DD HH:NN", "2024-03-05 07:08"},
      {"mmmm", "0303"},
      {"'day' dd \"at\" hh", "day 05 at 07"},
      {"'unclosed", "unclosed"},
      {"", ""},
      {"[x]", "[x]"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatDateTime(c.Pattern, moment), c.Expected) << c.Pattern;
  // Years below 1000 are padded to four digits.
  EXPECT_EQ(FormatDateTime("yyyy.mm.dd", EncodeDate(987, 6, 1)), "0987.06.01");
}

TEST(cuDateTime, DisplayTexts) {
  EXPECT_EQ(DateToStr(March5 + 0.5), "05.03.2024");
  EXPECT_EQ(TimeToStr(March5 + 0.5), "12:00:00");
  // DateTimeToStr leaves out the time when it is exactly midnight.
  EXPECT_EQ(DateTimeToStr(March5), "05.03.2024");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(2024, 3, 5, 7, 8, 9, 0)), "05.03.2024 07:08:09");
}

TEST(cuDateTime, ReadingTexts) {
  struct TCase {
    const char* Text;
    std::optional<TDateTime> Expected;
  };
  // Reading accepts day-first dates with dots or slashes, year-first dates with dots or dashes,
  // one-digit days and months, surrounding spaces, and an optional time of hours and minutes with
  // optional seconds and milliseconds, or a time alone. It refuses impossible dates, two-digit
  // years, mixed separators, an hour without minutes, trailing characters and a one-digit
  // millisecond part.
  const TCase cases[] = {
      {"05.03.2024", March5},
      {"5.3.2024", March5},
      {"2024.03.05", March5},
      {"2024-03-05", March5},
      {"05/03/2024", March5},
      {" 05.03.2024 12:00 ", March5 + 0.5},
      {"2024.03.05 07:08:09", EncodeDateTime(2024, 3, 5, 7, 8, 9, 0)},
      {"05.03.2024 07:08:09.010", EncodeDateTime(2024, 3, 5, 7, 8, 9, 10)},
      {"12:30", EncodeTime(12, 30, 0, 0)},
      {"30.02.2024", std::nullopt},
      {"05.03.24", std::nullopt},
      {"2024.03-05", std::nullopt},
      {"05.03.2024 25:00", std::nullopt},
      {"05.03.2024 12", std::nullopt},
      {"05.03.2024x", std::nullopt},
      {"12:30:00.5", std::nullopt},
      {"", std::nullopt},
      {"today", std::nullopt},
  };
  for (const TCase& c : cases) {
    TDateTime value = -99;
    EXPECT_EQ(TryStrToDateTime(c.Text, value), c.Expected.has_value()) << c.Text;
    if (c.Expected) {
      // Parsed values are compared to the millisecond with SameDateTime rather than by exact
      // equality of doubles.
      EXPECT_TRUE(SameDateTime(value, *c.Expected)) << c.Text;
    }
  }
  try {
    StrToDateTime("soon");
    FAIL();
  } catch (const EConvertError& E) {
    // The message quotes the text and names the kind of value expected.
    EXPECT_STREQ(E.what(), "'soon' is not a valid date and time");
  }
}

TEST(cuDateTime, ValuesOutsideAnyCalendarRaise) {
  // NaN, infinity and 1e300 have no calendar date, so even the plain splitting and formatting
  // functions raise ERangeError.
  EXPECT_THROW(DateOf(std::nan("")), ERangeError);
  EXPECT_THROW(FormatDateTime("yyyy", INFINITY), ERangeError);
  EXPECT_THROW(YearOf(1e300), ERangeError);
}

TEST(cuDateTime, UnixSeconds) {
  // 25569 is the day number of 1 January 1970, so half a day later is 43200 seconds and one second
  // before it is -1.
  EXPECT_EQ(UnixToDateTime(0), 25569);
  EXPECT_EQ(DateTimeToUnix(25569.5), 43200);
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(1969, 12, 31, 23, 59, 59, 0)), -1);
  // 1709622489 seconds after that epoch is 07:08:09 GMT on 5 March 2024.
  EXPECT_EQ(Decode(UnixToDateTime(1709622489)), (TParts{2024, 3, 5, 7, 8, 9, 0}));
}

// Runs with the process time zone set to AZone and restores the previous one.
class cuDateTimeZone : public ::testing::Test {
 protected:
  // tzset makes the C library reread TZ, so later local-time calls see the new zone.
  void UseZone(const char* AZone) {
    setenv("TZ", AZone, 1);
    tzset();
  }
  void SetUp() override {
    // TZ is saved only when it is set, so TearDown can tell whether to restore it or remove it.
    if (const char* zone = std::getenv("TZ")) FSavedZone = zone;
  }
  void TearDown() override {
    if (FSavedZone)
      setenv("TZ", FSavedZone->c_str(), 1);
    else
      unsetenv("TZ");
    // Calling tzset again makes the restored zone take effect before the next test runs.
    tzset();
  }

 private:
  std::optional<std::string> FSavedZone;
};

TEST_F(cuDateTimeZone, LocalAndGMTInSummerAndWinter) {
  UseZone("Europe/Berlin");
  struct TCase {
    TDateTime Local, GMT;
  };
  // Berlin is GMT+2 in summer and GMT+1 in winter. The winter row crosses the year boundary
  // backwards, and the last two rows fall just after the spring and autumn changes of 2024.
  const TCase cases[] = {
      {EncodeDateTime(2024, 7, 1, 12, 0, 0, 0), EncodeDateTime(2024, 7, 1, 10, 0, 0, 0)},
      {EncodeDateTime(2024, 1, 1, 0, 30, 0, 250), EncodeDateTime(2023, 12, 31, 23, 30, 0, 250)},
      {EncodeDateTime(2024, 3, 31, 3, 30, 0, 0), EncodeDateTime(2024, 3, 31, 1, 30, 0, 0)},
      {EncodeDateTime(2024, 10, 27, 3, 30, 0, 0), EncodeDateTime(2024, 10, 27, 2, 30, 0, 0)},
  };
  for (const TCase& c : cases) {
    EXPECT_TRUE(SameDateTime(LocalToGMT(c.Local), c.GMT)) << FormatDateTime("yyyy.mm.dd hh:nn:ss", c.Local);
    EXPECT_TRUE(SameDateTime(GMTToLocal(c.GMT), c.Local)) << FormatDateTime("yyyy.mm.dd hh:nn:ss", c.GMT);
  }
}

TEST_F(cuDateTimeZone, SkippedAndRepeatedHoursUseTheOffsetBeforeTheChange) {
  UseZone("Europe/Berlin");
  // 02:30 on 31 March 2024 does not exist (02:00 became 03:00); it is read with winter time.
  EXPECT_TRUE(
      SameDateTime(LocalToGMT(EncodeDateTime(2024, 3, 31, 2, 30, 0, 0)), EncodeDateTime(2024, 3, 31, 1, 30, 0, 0)));
  // 02:30 on 27 October 2024 happened twice; the first time, in summer time, is taken.
  EXPECT_TRUE(
      SameDateTime(LocalToGMT(EncodeDateTime(2024, 10, 27, 2, 30, 0, 0)), EncodeDateTime(2024, 10, 27, 0, 30, 0, 0)));
  // 01:30 GMT is the second, winter-time 02:30, so converting that local time back gives 00:30
  // instead: the mapping is not one-to-one in the repeated hour.
  EXPECT_TRUE(
      SameDateTime(GMTToLocal(EncodeDateTime(2024, 10, 27, 1, 30, 0, 0)), EncodeDateTime(2024, 10, 27, 2, 30, 0, 0)));
}

TEST_F(cuDateTimeZone, NowFollowsTheZone) {
  UseZone("Asia/Tokyo");
  const TDateTime gmt = NowUTC();
  const TDateTime local = Now();
  // Tokyo has no summer time, so local time runs 9 hours ahead of GMT. Five seconds allows for the
  // clock moving between the two reads.
  EXPECT_LT(std::fabs(local - gmt - 9 * OneHour), 5 * OneSecond);
  EXPECT_EQ(Date(), DateOf(Now()));
  // UnixToDateTime of the C clock must agree with NowUTC, which ties the Unix conversion to the
  // same epoch.
  EXPECT_LT(std::fabs(UnixToDateTime(std::time(nullptr)) - gmt), 5 * OneSecond);
}

}  // namespace
}  // namespace nuvra
