// Time for the program: moments, the running clock with its user offset and simulated time,
// and the time-zone records.
#pragma once

#include <cstdint>

namespace suntime {

// A real day number: 1.0 is 1 January 1945, 00:00; the fraction is the time of day.
using Moment = double;

// Calendar fields in this order; parsers address them by position.
struct DateTimeFields {
  uint16_t seconds;
  uint16_t minutes;
  uint16_t hours;
  uint16_t day;
  uint16_t month;  // 1..12
  uint16_t year;   // four digits
};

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

constexpr int kMaxEquinoxes = 20;

struct SunState {
  double sunLat, sunLon;            // sub-solar point, degrees
  double observerLat, observerLon;  // radians
  double sunAzimuth, sunElevation;  // degrees
  int16_t equinoxCount;
  Moment equinoxMoment[kMaxEquinoxes + 1];  // 1-based
  double equinoxWeight[kMaxEquinoxes + 1];  // degrees per day
};

extern SunState sunState;

void ResetClock();
// Start-up: the calendar year, the daylight dates of all zones, the PC clock's offset.
void InitClock();
// Once a pass of the main loop: simulated time moves on by one step.
void AdvanceSimulation();

// The operations below are filled in by the solar position and clock module.
Moment DaysFromDate(const DateTimeFields& fields);
DateTimeFields DateFromDays(Moment x);
int16_t YearOfMoment(Moment x);
// "yy/mm/dd hh:mm:ss" into text (at least 18 bytes).
void FormatMoment(Moment x, char* text);
Moment ReadClock();
Moment SameWeekdayInYear(Moment x, int16_t year);
double ZoneOffset(const TimeZone& zone, Moment gmt);      // days to add to the GMT moment
const char* ZoneLabel(const TimeZone& zone, Moment gmt);  // standard or daylight label
void MoveDaylightDates();
void WaitForCycle(bool mapJustDrawn);
void UpdateMoments();
void SunPosition(Moment gmt);  // sets sunState.sunLat and sunState.sunLon
void AddEquinox(Moment gmt);
void SunAzimuthElevation(double sunLat, double sunLon);

}  // namespace suntime
