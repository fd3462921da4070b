// Time for the program: moments and the calendar, the running clock with its user offset and
// simulated time, the time-zone records, and the sun's position.
#pragma once

#include <cstdint>

#include "state/zonetable.h"

namespace suntime {

// A real day number: 1.0 is 1 January 1945, 00:00; the fraction is the time of day.
using Moment = command::Moment;

// The moments the calendar tells correctly: from 1 January 1945, 00:00 up to, not including,
// 1 January 2100, the first year divisible by 4 that the PC clock's calendar does not make a
// leap year. The moments a cycle shows are kept inside.
constexpr Moment kFirstMoment = 1.0;
constexpr Moment kEndMoment = 56614.0;
constexpr Moment kLastMoment = kEndMoment - 1.0 / 86400;  // 2099-12-31 23:59:59

// Calendar fields in this order; parsers address them by position.
struct DateTimeFields {
  uint16_t seconds;
  uint16_t minutes;
  uint16_t hours;
  uint16_t day;
  uint16_t month;  // 1..12
  uint16_t year;   // four digits
};

// The zone record lives with the zone table, below the clock that reads both.
using TimeZone = command::TimeZone;

struct ClockState {
  double clockOffsetDays;  // user offset added to the PC clock
  double simHours;         // simulated time accumulated so far
  double simStep;          // simulated hours added after each cycle
  double cycleInterval;    // wall-clock seconds between cycles; 0 = no waiting
  double pcZoneOffsetDays;
  int32_t clockSeconds;  // seconds since midnight of the last PC clock reading
  Moment lastReading;    // PC-local moment of the last PC clock reading
  Moment localMoment, gmtMoment, displayMoment;
  int16_t currentYear;   // calendar year of gmtMoment
  int16_t daylightYear;  // year the daylight dates were last moved into
};

extern ClockState clockState;

constexpr int kMaxEquinoxes = 20;

struct SunState {
  double sunLat, sunLon;                    // sub-solar point, degrees (north, east positive)
  double observerLat, observerLon;          // radians
  double sunAzimuth;                        // degrees from north through east, 0..360
  double sunElevation;                      // degrees, -90..90
  int16_t equinoxCount;                     // corrections in use, 0..kMaxEquinoxes
  Moment equinoxMoment[kMaxEquinoxes + 1];  // 1-based
  double equinoxWeight[kMaxEquinoxes + 1];  // degrees per day
};

extern SunState sunState;

// The clock (with the PC's zone and the display zone of the zone table) and the sun state
// back to their start-up values.
void ResetClock();

// Calendar. Every year divisible by 4 is a leap year; years from 1945 on.
// The moment of a date and time. Months outside 1..12 are taken as the nearest of them
// (0 as January, 13 and up as December).
Moment DaysFromDate(const DateTimeFields& fields);
// The date and time of a moment. A moment less than 0.05 s before midnight gives hours 24 on
// the earlier date. Moments before day 0 are taken as day 0 (31 December 1944) and those
// after the last day of year 65535 as that day, so the fields always hold a possible date.
DateTimeFields DateFromDays(Moment x);
// The year of a moment, taken between 1944 and 32767 in the same way.
int16_t YearOfMoment(Moment x);
// "yy/mm/dd hh:mm:ss" (the last two digits of each field) into text, at least 18 bytes.
void FormatMoment(Moment x, char* text);

// The PC-local moment now; also sets clockSeconds and lastReading.
Moment ReadClock();

// Time zones.
// x moved into the given year (below 100: 19xx) with the same offset from the start of the
// year, then to the nearest day with x's weekday (at most 3 days away); time of day kept.
Moment SameWeekdayInYear(Moment x, int16_t year);
double ZoneOffset(const TimeZone& zone, Moment gmt);      // days to add to the GMT moment
const char* ZoneLabel(const TimeZone& zone, Moment gmt);  // standard or daylight label
// Every daylight date of the zone table (entries 1..zoneCount), displayZone and pcZone moved
// into currentYear; daylightYear becomes currentYear.
void MoveDaylightDates();

// The running clock.
// Start-up, after all parameters are read: the daylight dates of the year, the PC clock's
// offset from GMT, no user offset and no simulation.
void InitClock();
// The wait at the start of a cycle until the next whole multiple of cycleInterval seconds
// after midnight; none when cycleInterval is not positive or the map was just drawn. Ends at
// midnight and when a key is waiting.
void WaitForCycle(bool mapJustDrawn);
// localMoment, gmtMoment, currentYear and displayMoment from lastReading. When simulated time
// or the user's offset would carry the GMT moment out of kFirstMoment..kLastMoment, time stands
// at that edge: simHours becomes 0 and clockOffsetDays the offset of the edge, so both stay
// finite and a step back leaves the edge at once. displayMoment stays inside as well.
void UpdateMoments();
// Once a pass of the main loop: simulated time moves on by one step.
void AdvanceSimulation();

// The sun.
// The sub-solar point at a GMT moment into sunState.sunLat and sunState.sunLon.
void SunPosition(Moment gmt);
// A correction that makes the declination exactly 0 at the GMT moment, fading out 30 days
// either side. When all kMaxEquinoxes are in use, the last one is replaced.
void AddEquinox(Moment gmt);
// The sun at the given sub-solar point as seen from the observer, into sunState.sunAzimuth
// and sunState.sunElevation.
void SunAzimuthElevation(double sunLat, double sunLon);

}  // namespace suntime
