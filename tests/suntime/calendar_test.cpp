// Moments and calendar dates: day numbers, splitting, the year, the "yy/mm/dd hh:mm:ss" text.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "suntime/clock.h"
#include "suntime/clock_fixture.h"

namespace {

using suntime::DateTimeFields;
using suntime::Moment;
using testing_support::Date;

std::string Format(Moment x) {
  char text[18];
  suntime::FormatMoment(x, text);
  return std::string(text);
}

std::string FieldsText(const DateTimeFields& f) {
  return std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day) +
         " " + std::to_string(f.hours) + ":" + std::to_string(f.minutes) + ":" +
         std::to_string(f.seconds);
}

TEST(DaysFromDate, GivesTheDayNumbersOfKnownDates) {
  struct Case {
    DateTimeFields date;
    Moment expected;
  };
  const Case cases[] = {
      {Date(1945, 1, 1), 1.0},
      {Date(1946, 1, 1), 366},
      {Date(1948, 2, 29), 1155},
      {Date(1948, 3, 1), 1156},  // 1948 is a leap year
      {Date(1949, 1, 1), 1462},
      {Date(1945, 1, 1, 12), 1.5},
      {Date(1945, 1, 1, 6, 30, 36), 1 + (6 * 3600 + 30 * 60 + 36) / 86400.0},
      {Date(2000, 3, 1), 20149},  // 2000 is a leap year here as well
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(suntime::DaysFromDate(c.date), c.expected, 1e-9) << FieldsText(c.date);
  }
}

// Walks day by day from 1 January 1945 through 2099 with its own calendar: every date must
// have the next day number, and every day number, at any time of day, must split back into
// its date.
TEST(DaysFromDate, AndDateFromDaysAgreeOnEveryDayTo2099) {
  const int monthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 1945, month = 1, day = 1;
  for (int n = 1; year < 2100; ++n) {
    ASSERT_EQ(suntime::DaysFromDate(Date(year, month, day)), n)
        << year << "-" << month << "-" << day;
    ASSERT_EQ(suntime::YearOfMoment(n + 0.999), year) << n;
    for (const int secondOfDay : {0, 1, 43200, 86399}) {
      const DateTimeFields f = suntime::DateFromDays(n + secondOfDay / 86400.0);
      const DateTimeFields expected =
          Date(year, month, day, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
      ASSERT_EQ(FieldsText(f), FieldsText(expected)) << n;
    }
    const int length = month == 2 && year % 4 == 0 ? 29 : monthLength[month];
    if (++day > length) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
}

// Months typed or read as 0 or above 12 count as January and December; the calendar table is
// never read outside its twelve entries.
TEST(DaysFromDate, TakesMonthsOutsideTheYearAsTheNearestMonth) {
  struct Case {
    DateTimeFields odd;
    DateTimeFields same;
  };
  const Case cases[] = {
      {Date(2001, 0, 0), Date(2000, 12, 31)},
      {Date(2001, 0, 5, 3), Date(2001, 1, 5, 3)},
      {Date(2000, 13, 5), Date(2000, 12, 5)},
      {Date(2000, 65535, 1), Date(2000, 12, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(suntime::DaysFromDate(c.odd), suntime::DaysFromDate(c.same)) << FieldsText(c.odd);
  }
}

TEST(DateFromDays, KeepsTheBiasOutOfTheDateJustBeforeMidnight) {
  struct Case {
    Moment x;
    const char* expected;
  };
  const Case cases[] = {
      {1462 - 1 / 86400.0, "1948-12-31 23:59:59"},    {1462.0, "1949-1-1 0:0:0"},
      {1462 - 0.01 / 86400.0, "1948-12-31 24:0:0"},   {1462 - 0.04 / 86400.0, "1948-12-31 24:0:0"},
      {1462 - 0.06 / 86400.0, "1948-12-31 23:59:59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldsText(suntime::DateFromDays(c.x)), c.expected) << c.x;
  }
}

TEST(FormatMoment, ShowsTwoDigitsOfEachField) {
  struct Case {
    Moment x;
    const char* expected;
  };
  const Case cases[] = {
      {suntime::DaysFromDate(Date(2005, 3, 7, 9, 4, 5)), "05/03/07 09:04:05"},
      {suntime::DaysFromDate(Date(2000, 1, 1)), "00/01/01 00:00:00"},
      {suntime::DaysFromDate(Date(1999, 12, 31, 23, 59, 59)), "99/12/31 23:59:59"},
      {suntime::DaysFromDate(Date(2045, 11, 30, 18, 30)), "45/11/30 18:30:00"},
      {1462 - 0.01 / 86400.0, "48/12/31 24:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(c.x), c.expected);
  }
}

TEST(DateFromDays, EveryMomentGivesAPossibleDate) {
  struct Case {
    Moment x;
    const char* expected;
    int16_t year;
  };
  // before day 0 the fraction of the day would be negative (hours such as 33 and minutes such
  // as 77); far beyond, the year no longer fits its field
  const Case cases[] = {
      {-0.5, "44/12/31 00:00:00", 1944},
      {-1e9, "44/12/31 00:00:00", 1944},
      {-std::numeric_limits<double>::infinity(), "44/12/31 00:00:00", 1944},
      {std::numeric_limits<double>::quiet_NaN(), "44/12/31 00:00:00", 1944},
      {1e300, "35/12/31 23:59:59", 32767},
      {std::numeric_limits<double>::infinity(), "35/12/31 23:59:59", 32767},
      {suntime::kEndMoment - 0.5 / 86400, "99/12/31 23:59:59", 2099},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(c.x), c.expected) << c.x;
    EXPECT_EQ(suntime::YearOfMoment(c.x), c.year) << c.x;
  }
}

TEST(CalendarRange, EndsWhereTheLeapYearsStopAgreeing) {
  EXPECT_EQ(suntime::kFirstMoment, suntime::DaysFromDate(Date(1945, 1, 1)));
  EXPECT_EQ(suntime::kEndMoment, suntime::DaysFromDate(Date(2100, 1, 1)));
  EXPECT_EQ(Format(suntime::kLastMoment), "99/12/31 23:59:59");
}

}  // namespace
