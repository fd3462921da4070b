// Moments and calendar dates: day numbers from 1 January 1945, every fourth year a leap year.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "suntime/clock.h"

namespace suntime {

namespace {

// Indexed by month 1..12; entry 0 is never read.
constexpr int16_t kMonthStart[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int16_t kMonthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The last days of the years 32767 and 65535, the largest years a signed and an unsigned
// 16-bit year hold.
constexpr double kLastDayOfYear32767 = 11258100;
constexpr double kLastDayOfYear65535 = 23226612;

// The year of day number d (d already whole).
double YearOfDay(double d) {
  return std::trunc((365 + d) / 365.25) + 1944;
}

// x brought into day 0 .. the end of lastDay; NaN gives day 0. Outside that range the
// conversions below would give negative times of day or years their fields cannot hold.
Moment WithinDays(Moment x, double lastDay) {
  if (!(x >= 0)) return 0;
  const Moment last = lastDay + 86399.0 / 86400;
  return x > last ? last : x;
}

void PutTwoDigits(char* text, uint16_t value) {
  text[0] = static_cast<char>('0' + value / 10 % 10);
  text[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

Moment DaysFromDate(const DateTimeFields& fields) {
  // Years before 1945 wrap to far-future day numbers rather than going negative; the parsers
  // never produce them.
  const uint16_t yearsSince1945 = static_cast<uint16_t>(fields.year - 1945);
  const double yearStart = std::trunc(365.25 * yearsSince1945);
  const double timeOfDay = (fields.hours + (fields.minutes + fields.seconds / 60.0) / 60.0) / 24.0;
  // The prompt and the zone and equinox lines hand over months as typed, 0 when the user left
  // them out. Such a month counts as the nearest real one, so the table is never read outside
  // 1..12 and month 0 with day 0 still means the last day of the year before.
  const int month = std::clamp<int>(fields.month, 1, 12);
  Moment result = yearStart + kMonthStart[month] + fields.day + timeOfDay;
  if (fields.year % 4 == 0 && month > 2) result += 1;
  return result;
}

DateTimeFields DateFromDays(Moment moment) {
  const Moment x = WithinDays(moment, kLastDayOfYear65535);
  DateTimeFields fields{};
  const double d = std::trunc(x);
  // The 0.05 s bias absorbs the rounding of the fraction; it never carries into the date, so
  // just before midnight the time reads 24:00:00 on the earlier day.
  int32_t s = static_cast<int32_t>(std::trunc(0.05 + 86400.0 * (x - d)));
  const int32_t hours = s / 3600;
  s -= 3600 * hours;
  const int32_t minutes = s / 60;
  fields.hours = static_cast<uint16_t>(hours);
  fields.minutes = static_cast<uint16_t>(minutes);
  fields.seconds = static_cast<uint16_t>(s - 60 * minutes);

  const int32_t year = static_cast<int32_t>(YearOfDay(d));
  fields.year = static_cast<uint16_t>(year);
  int32_t n = static_cast<int32_t>(std::trunc(d - 365.25 * (year - 1945)));
  if (year % 4 == 1) n -= 1;  // n is now the day of the year counted from 0

  int16_t monthLength[13];
  std::memcpy(monthLength, kMonthLength, sizeof monthLength);
  if (year % 4 == 0) monthLength[2] = 29;
  // The m-th test reads at most entry m, so the month ends at most at 13 and the table is
  // never read past December.
  int month = 1;
  for (int i = 0; i < 12; ++i) {
    if (n >= monthLength[month]) {
      n -= monthLength[month];
      ++month;
    }
  }
  fields.month = static_cast<uint16_t>(month);
  fields.day = static_cast<uint16_t>(n + 1);
  return fields;
}

int16_t YearOfMoment(Moment x) {
  return static_cast<int16_t>(YearOfDay(std::trunc(WithinDays(x, kLastDayOfYear32767))));
}

void FormatMoment(Moment x, char* text) {
  const DateTimeFields fields = DateFromDays(x);
  std::memcpy(text, "yy/mm/dd hh:mm:ss", 18);
  PutTwoDigits(text + 0, fields.year);
  PutTwoDigits(text + 3, fields.month);
  PutTwoDigits(text + 6, fields.day);
  PutTwoDigits(text + 9, fields.hours);
  PutTwoDigits(text + 12, fields.minutes);
  PutTwoDigits(text + 15, fields.seconds);
}

}  // namespace suntime
