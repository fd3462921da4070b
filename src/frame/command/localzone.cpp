// The zone "LOCAL", defined from the computer's own time zone the first time it is named, so
// that an overlay file can show times in whatever zone the user's computer is set to.
#include "frame/command/localzone.h"

#include <cstring>

#include "frame/command/zones.h"

namespace command {

namespace {

suntime::Moment MomentOf(const platform::DateTime& t) {
  suntime::DateTimeFields fields{};
  fields.year = static_cast<uint16_t>(t.year);
  fields.month = static_cast<uint16_t>(t.month);
  fields.day = static_cast<uint16_t>(t.day);
  fields.hours = static_cast<uint16_t>(t.hour);
  fields.minutes = static_cast<uint16_t>(t.minute);
  fields.seconds = static_cast<uint16_t>(t.second);
  return suntime::DaysFromDate(fields);
}

void SetLabel(char* label, const char* text) {
  size_t length = 0;
  while (length < kZoneNameLength && text[length] != '\0') {
    label[length] = text[length];
    ++length;
  }
  label[length] = '\0';
}

// Equally long labels, as ZONE makes them, keep the information line from jumping.
void PadLabels(command::TimeZone& zone) {
  const size_t standardLength = std::strlen(zone.standardLabel);
  const size_t daylightLength = std::strlen(zone.daylightLabel);
  char* shorter = standardLength < daylightLength ? zone.standardLabel : zone.daylightLabel;
  const size_t length = standardLength < daylightLength ? daylightLength : standardLength;
  for (size_t i = std::strlen(shorter); i < length; ++i) shorter[i] = ' ';
  shorter[length] = '\0';
}

command::TimeZone StandardOnly(const platform::ZoneState& state) {
  command::TimeZone zone{};
  std::strcpy(zone.zoneName, kLocalZoneName);
  SetLabel(zone.standardLabel, state.abbreviation);
  zone.standardOffset = state.offsetSeconds / 3600.0;
  zone.daylightOffset = zone.standardOffset;
  PadLabels(zone);
  return zone;
}

}  // namespace

command::TimeZone LocalZoneFrom(const platform::ComputerZone& computer, suntime::Moment now) {
  if (computer.changeCount == 0) return StandardOnly(computer.atYearStart);
  // One daylight period a year: two changes, one into daylight time and one out of it, and the
  // year ends in the state it began with.
  const platform::ZoneChange& first = computer.changes[0];
  const platform::ZoneChange& second = computer.changes[1];
  const bool oneSpan =
      computer.changeCount == 2 && !computer.moreChanges &&
      first.after.daylight != second.after.daylight &&
      first.after.daylight != computer.atYearStart.daylight &&
      second.after.offsetSeconds == computer.atYearStart.offsetSeconds &&
      std::strcmp(second.after.abbreviation, computer.atYearStart.abbreviation) == 0;
  if (!oneSpan) {
    platform::ZoneState inForce = computer.atYearStart;
    for (int i = 0; i < computer.changeCount; ++i) {
      if (MomentOf(computer.changes[i].when) <= now) inForce = computer.changes[i].after;
    }
    return StandardOnly(inForce);
  }
  const platform::ZoneChange& intoDaylight = first.after.daylight ? first : second;
  const platform::ZoneChange& intoStandard = first.after.daylight ? second : first;
  command::TimeZone zone{};
  std::strcpy(zone.zoneName, kLocalZoneName);
  SetLabel(zone.standardLabel, intoStandard.after.abbreviation);
  SetLabel(zone.daylightLabel, intoDaylight.after.abbreviation);
  zone.standardOffset = intoStandard.after.offsetSeconds / 3600.0;
  zone.daylightOffset = intoDaylight.after.offsetSeconds / 3600.0;
  zone.daylightStart = MomentOf(intoDaylight.when);
  zone.daylightEnd = MomentOf(intoStandard.when);
  PadLabels(zone);
  return zone;
}

int16_t DefineLocalZone() {
  // The year and moment of the clock once it runs (simulated time included); before the first
  // cycle, those of the PC clock.
  suntime::Moment now = suntime::clockState.gmtMoment;
  int year = suntime::clockState.currentYear;
  if (now == 0 || year == 0) {
    const platform::DateTime pcClock = platform::GetDateTime();
    if (now == 0) now = MomentOf(pcClock);
    if (year == 0) year = pcClock.year;
  }
  platform::ComputerZone computer;
  platform::ReadComputerZone(year, computer);
  if (zoneTable.zoneCount < kMaxZones) ++zoneTable.zoneCount;
  zoneTable.entries[zoneTable.zoneCount] = LocalZoneFrom(computer, now);
  return zoneTable.zoneCount;
}

}  // namespace command
