// The local date and time of day of the PC clock.
#pragma once

#include <cstdint>

namespace platform {

struct DateTime {
  int16_t year;
  int16_t month;      // 1..12
  int16_t day;        // 1..31
  int16_t dayOfWeek;  // 0 = Sunday
  int16_t hour;
  int16_t minute;
  int16_t second;
  int16_t hundredths;
};

DateTime GetDateTime();

}  // namespace platform
