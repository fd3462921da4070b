// Time for the program: moments, the running clock with its user offset and simulated time,
// and the time-zone records.
#pragma once

#include <cstdint>

namespace suntime {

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

struct ClockState {
  double clockOffsetDays;  // user offset added to the PC clock
  double simHours;         // simulated time accumulated so far
  double simStep;          // simulated hours added after each cycle
  double cycleInterval;    // wall-clock seconds between cycles; 0 = no waiting
  double pcZoneOffsetDays;
  int32_t clockSeconds;
  Moment localMoment, gmtMoment, displayMoment;
  int16_t currentYear;
  int16_t daylightYear;
  TimeZone pcZone;       // the zone the PC clock runs in
  TimeZone displayZone;  // the zone times are shown in
};

extern ClockState clockState;

void ResetClock();
// Start-up: the calendar year, the daylight dates of all zones, the PC clock's offset.
void InitClock();
// Once a pass of the main loop: simulated time moves on by one step.
void AdvanceSimulation();

}  // namespace suntime
