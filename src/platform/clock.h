// The PC clock, which runs on universal time (UTC), and the computer's own time zone from the
// tz database.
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

// The date and time of day of the PC clock in universal time, so that the sun's position never
// depends on how the computer is set up: the real time, or in headless mode the virtual clock
// started from HELIOMAP_CLOCK.
DateTime GetDateTime();

constexpr int kZoneAbbreviationLength = 7;
constexpr int kMaxZoneChanges = 8;

// What the computer's zone gives at one moment.
struct ZoneState {
  int32_t offsetSeconds;  // to add to universal time, east of Greenwich positive
  bool daylight;          // the tz database counts it as daylight-saving time
  char abbreviation[kZoneAbbreviationLength + 1];  // "JST", "+03"; cut to 7 characters
};

struct ZoneChange {
  DateTime when;  // universal time from which `after` holds
  ZoneState after;
};

// The computer's own time zone over one calendar year (universal time, 1 January 00:00 up to
// the next 1 January): the state the year starts with and the changes within it, in order.
struct ComputerZone {
  ZoneState atYearStart;
  int16_t changeCount;  // changes kept in `changes`
  bool moreChanges;     // the year has more than kMaxZoneChanges changes
  ZoneChange changes[kMaxZoneChanges];
};

// Reads the zone that the TZ variable names, or the system's zone setting without it, from the
// tz database. A zone the database does not know reads as universal time.
void ReadComputerZone(int year, ComputerZone& zone);

}  // namespace platform
