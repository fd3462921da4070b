// The running clock: PC clock readings, time zones with their daylight dates, the cycle wait
// and simulated time.
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

#include "platform/keyboard.h"
#include "platform/system.h"
#include "state/zonetable.h"
#include "suntime/clock.h"

namespace suntime {

ClockState clockState;

namespace {

// Zones without daylight dates are always on standard time. Otherwise the daylight span runs
// from start to end; when start lies after end the span wraps over the new year, as it does
// in the southern hemisphere.
bool InDaylightTime(const TimeZone& zone, Moment gmt) {
  if (zone.daylightStart == 0 && zone.daylightEnd == 0) return false;
  if (zone.daylightStart <= zone.daylightEnd) {
    return zone.daylightStart <= gmt && gmt <= zone.daylightEnd;
  }
  return !(zone.daylightEnd <= gmt && gmt <= zone.daylightStart);
}

void MoveZoneDates(TimeZone& zone) {
  if (zone.daylightStart != 0) {
    zone.daylightStart = SameWeekdayInYear(zone.daylightStart, clockState.currentYear);
  }
  if (zone.daylightEnd != 0) {
    zone.daylightEnd = SameWeekdayInYear(zone.daylightEnd, clockState.currentYear);
  }
}

// Weekday index 0..6 of a whole day number; day numbers before 1 give -6..0.
int WeekdayIndex(double day) {
  return static_cast<int>(std::nearbyint(day - 7 * std::trunc(day / 7)));
}

}  // namespace

void ResetClock() {
  clockState = ClockState{};
  command::ResetClockZones();
  sunState = SunState{};
}

Moment ReadClock() {
  const platform::DateTime now = platform::GetDateTime();
  DateTimeFields fields{};
  fields.seconds = static_cast<uint16_t>(now.second);
  fields.minutes = static_cast<uint16_t>(now.minute);
  fields.hours = static_cast<uint16_t>(now.hour);
  fields.day = static_cast<uint16_t>(now.day);
  fields.month = static_cast<uint16_t>(now.month);
  fields.year = static_cast<uint16_t>(now.year);
  clockState.clockSeconds = now.hour * 3600 + now.minute * 60 + now.second;
  clockState.lastReading = DaysFromDate(fields);
  return clockState.lastReading;
}

Moment SameWeekdayInYear(Moment x, int16_t year) {
  const double d = std::trunc(x);
  const int weekday = WeekdayIndex(d);
  const double yearOfX = std::trunc((365 + d) / 365.25) + 1944;
  const int targetYear = year < 100 ? year + 1900 : year;
  // The same offset from the start of the year, time of day included.
  const double f =
      std::trunc(365.25 * (targetYear - 1945)) + (x - std::trunc(365.25 * (yearOfX - 1945)));
  const int shift = (WeekdayIndex(std::trunc(f)) - weekday + 14) % 7;
  return shift <= 3 ? f - shift : f - shift + 7;
}

double ZoneOffset(const TimeZone& zone, Moment gmt) {
  return (InDaylightTime(zone, gmt) ? zone.daylightOffset : zone.standardOffset) / 24;
}

const char* ZoneLabel(const TimeZone& zone, Moment gmt) {
  return InDaylightTime(zone, gmt) ? zone.daylightLabel : zone.standardLabel;
}

void MoveDaylightDates() {
  for (int i = 1; i <= command::zoneTable.zoneCount; ++i) {
    MoveZoneDates(command::zoneTable.entries[i]);
  }
  MoveZoneDates(command::zoneTable.displayZone);
  MoveZoneDates(command::zoneTable.pcZone);
  clockState.daylightYear = clockState.currentYear;
}

void InitClock() {
  clockState.currentYear = YearOfMoment(ReadClock());
  MoveDaylightDates();
  // The first pass decides daylight time on the PC's local moment, the second on the GMT
  // moment that the first offset gives.
  clockState.pcZoneOffsetDays = 0;
  for (int pass = 0; pass < 2; ++pass) {
    clockState.pcZoneOffsetDays =
        ZoneOffset(command::zoneTable.pcZone, ReadClock() - clockState.pcZoneOffsetDays);
  }
  clockState.clockOffsetDays = 0;
  clockState.simHours = 0;
  clockState.simStep = 0;
  clockState.cycleInterval = 0;
}

void WaitForCycle(bool mapJustDrawn) {
  const double interval = clockState.cycleInterval;
  if (!(interval > 0) || mapJustDrawn) return;
  // Cycles fall on whole multiples of the interval after midnight. The target stays a real so
  // that a tiny or huge interval typed at the prompt cannot overflow a 32-bit count; within
  // the day it is the same whole number of seconds.
  const double multiple = std::trunc(clockState.clockSeconds / interval) + 1;
  const double target = std::trunc(multiple * interval);
  for (;;) {
    ReadClock();
    // A reading at or below one interval means the clock has passed midnight.
    if (clockState.clockSeconds >= target || clockState.clockSeconds <= interval) return;
    if (platform::KeyPressed()) return;
    platform::Idle();
  }
}

void UpdateMoments() {
  clockState.localMoment =
      clockState.simHours / 24 + (clockState.lastReading + clockState.clockOffsetDays);
  clockState.gmtMoment = clockState.localMoment - clockState.pcZoneOffsetDays;
  if (!(clockState.gmtMoment >= kFirstMoment && clockState.gmtMoment <= kLastMoment)) {
    // Simulated time or a typed date has run off the calendar; beyond it the date and time
    // would come out as nonsense. Time stands at the edge, and the offsets are set to say
    // so, so that they cannot grow without end and a step back moves off the edge at once.
    clockState.gmtMoment = clockState.gmtMoment > kLastMoment ? kLastMoment : kFirstMoment;
    clockState.localMoment = clockState.gmtMoment + clockState.pcZoneOffsetDays;
    clockState.simHours = 0;
    clockState.clockOffsetDays = clockState.localMoment - clockState.lastReading;
  }
  clockState.currentYear = YearOfMoment(clockState.gmtMoment);
  if (clockState.currentYear != clockState.daylightYear) MoveDaylightDates();
  clockState.displayMoment = std::clamp(
      clockState.gmtMoment + ZoneOffset(command::zoneTable.displayZone, clockState.gmtMoment),
      kFirstMoment, kLastMoment);
}

void AdvanceSimulation() {
  if (clockState.simStep != 0) clockState.simHours += clockState.simStep;
}

}  // namespace suntime
