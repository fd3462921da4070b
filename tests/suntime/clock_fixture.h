// Dates for tests, and a PC clock set to a chosen time (universal time, as the PC clock runs)
// through the headless back-end.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/system.h"
#include "suntime/clock.h"

namespace testing_support {

inline suntime::DateTimeFields Date(int year, int month, int day, int hours = 0, int minutes = 0,
                                    int seconds = 0) {
  suntime::DateTimeFields fields{};
  fields.year = static_cast<uint16_t>(year);
  fields.month = static_cast<uint16_t>(month);
  fields.day = static_cast<uint16_t>(day);
  fields.hours = static_cast<uint16_t>(hours);
  fields.minutes = static_cast<uint16_t>(minutes);
  fields.seconds = static_cast<uint16_t>(seconds);
  return fields;
}

inline suntime::Moment MomentOf(int year, int month, int day, int hours = 0, int minutes = 0,
                                int seconds = 0) {
  return suntime::DaysFromDate(Date(year, month, day, hours, minutes, seconds));
}

inline void StartPlatformWithClock(suntime::Moment local) {
  const suntime::DateTimeFields f = suntime::DateFromDays(local);
  char setting[48];
  std::snprintf(setting, sizeof setting, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day,
                f.hours, f.minutes, f.seconds);
  setenv("HELIOMAP_VIDEO", "headless", 1);
  setenv("HELIOMAP_CLOCK", setting, 1);
  unsetenv("HELIOMAP_SCRIPT");
  unsetenv("HELIOMAP_OUT");
  unsetenv("HELIOMAP_SNAPSHOT");
  static char programName[] = "unit_tests";
  static char* argv[] = {programName, nullptr};
  platform::InitPlatform(1, argv, "unit_tests");
}

// Starts the headless platform so that the PC clock reads the given moment (whole
// seconds), with the clock module at its start-up state.
inline void StartHeadlessClock(suntime::Moment local) {
  StartPlatformWithClock(local);
  suntime::ResetClock();
  ASSERT_NEAR(suntime::ReadClock(), local, 1e-7) << "the headless clock did not start in time";
}

}  // namespace testing_support
