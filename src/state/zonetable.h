// The zone table and the time-zone record it holds. Entry 0 is the built-in "GMT", entries
// 1..zoneCount are the user's. The keywords fill it; the clock and the information line read it.
#pragma once

#include <cstdint>

namespace command {

// A real day number: 1.0 is 1 January 1945, 00:00; the fraction is the time of day.
using Moment = double;

struct TimeZone {
  char zoneName[8];  // upper case, at most 7 characters
  char standardLabel[8];
  char daylightLabel[8];
  double standardOffset;  // hours added to GMT outside daylight time, east positive
  double daylightOffset;  // hours added to GMT during daylight time
  Moment daylightStart;   // GMT; 0 = none
  Moment daylightEnd;     // GMT; 0 = none
};

constexpr int kMaxZones = 80;
constexpr int kZoneNameLength = 7;  // names and labels

struct ZoneTable {
  TimeZone entries[kMaxZones + 1];
  int16_t zoneCount;     // 0..80
  TimeZone pcZone;       // the zone the PC clock runs in
  TimeZone displayZone;  // the zone times are shown in
};

extern ZoneTable zoneTable;

void ResetZones();
// pcZone and displayZone back to empty records; part of the clock's reset.
void ResetClockZones();
// The built-in entry 0, "GMT" for all three names with no offsets and no daylight time;
// the PC's zone and the display zone become copies of it.
void SetUpGmtZone();

}  // namespace command
