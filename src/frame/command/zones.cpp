// The zone table: zone definitions, the lookup by name, equinox dates and the zone list.
#include "frame/command/zones.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "frame/command/localzone.h"
#include "platform/system.h"
#include "state/fields.h"
#include "state/keywordcodes.h"
#include "state/numbers.h"
#include "suntime/clock.h"

namespace command {

namespace {

// A zone is at most a day away from GMT. A larger offset is no place on the earth, and it
// would carry every moment shown in that zone out of the calendar.
constexpr double kMaxZoneOffsetHours = 24.0;

uint16_t IntegerOf(int f) {
  return IntegerOfField(fields[f].text, fields[f].length);
}

double RealOf(int f) {
  return ParseReal(fields[f].text, fields[f].length);
}

bool TakenAsOffset(double hours) {
  return std::fabs(hours) <= kMaxZoneOffsetHours;
}

// Two-digit years: 0..45 are 2000..2045, 46..99 are 1946..1999.
uint16_t FullYear(uint16_t year) {
  if (year >= 100) return year;
  return static_cast<uint16_t>(year <= 45 ? 2000 + year : 1900 + year);
}

bool HasCalendarMonth(const suntime::DateTimeFields& date) {
  return date.month >= 1 && date.month <= 12;
}

// Stores text cut to the 7 characters that names and labels hold.
void CopyCut(char* target, std::string_view text) {
  size_t length = 0;
  while (length < kZoneNameLength && length < text.size()) {
    target[length] = text[length];
    ++length;
  }
  target[length] = '\0';
}

// Appends blanks to label until it has length characters (at most 7).
void PadLabel(char* label, size_t length) {
  if (length > kZoneNameLength) length = kZoneNameLength;
  size_t current = std::strlen(label);
  while (current < length) label[current++] = ' ';
  label[current] = '\0';
}

// The date-time group starting at field `field`: up to six fields joined by non-blank
// separators. On return `field` is the field after the group.
suntime::Moment ReadDateGroup(int& field) {
  uint16_t values[6] = {};  // year, month, day, hours, minutes, seconds
  for (int taken = 0; taken < 6 && field <= kFieldCount; ++taken, ++field) {
    if (taken > 0 && fieldSeparators[field] == ' ') break;
    values[taken] = IntegerOf(field);
  }
  suntime::DateTimeFields date{};
  date.year = FullYear(values[0]);
  date.month = values[1];
  date.day = values[2];
  date.hours = values[3];
  date.minutes = values[4];
  date.seconds = values[5];
  // the calendar knows months 1..12 only; a group without one stands for no date
  return HasCalendarMonth(date) ? suntime::DaysFromDate(date) : 0.0;
}

void WriteZoneLine(int number, const suntime::TimeZone& zone) {
  char line[1024];
  int length = std::snprintf(line, sizeof line, "%4d%8s%8s%8s%7.2f%7.2f", number, zone.zoneName,
                             zone.standardLabel, zone.daylightLabel, zone.standardOffset,
                             zone.daylightOffset);
  if (zone.daylightStart != 0 && length >= 0 && static_cast<size_t>(length) < sizeof line) {
    char start[32];
    char end[32];
    suntime::FormatMoment(zone.daylightStart, start);
    suntime::FormatMoment(zone.daylightEnd, end);
    std::snprintf(line + length, sizeof line - static_cast<size_t>(length), "  %s-%s", start, end);
  }
  platform::WriteOutputLine(line);
}

}  // namespace

void DefineZone(const char* text) {
  SplitFields(text);
  Field& name = fields[2];
  for (int i = 0; i < name.length; ++i) {
    char& c = name.text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const bool hasDaylight = fields[5].length > 0;
  const double standardOffset = RealOf(4);
  const double daylightOffset = hasDaylight ? RealOf(6) : standardOffset;
  // a line with an impossible offset defines nothing and leaves any zone of that name as it was
  if (!TakenAsOffset(standardOffset) || !TakenAsOffset(daylightOffset)) return;
  int entry = 0;
  for (int i = 1; i <= zoneTable.zoneCount; ++i) {
    if (std::string_view(zoneTable.entries[i].zoneName) == FieldText(2)) entry = i;
  }
  if (entry == 0) {
    if (zoneTable.zoneCount < kMaxZones) ++zoneTable.zoneCount;
    entry = zoneTable.zoneCount;
  }
  suntime::TimeZone& zone = zoneTable.entries[entry];
  CopyCut(zone.zoneName, FieldText(2));
  CopyCut(zone.standardLabel, FieldText(3));
  CopyCut(zone.daylightLabel, FieldText(5));
  zone.standardOffset = standardOffset;
  // equally long labels keep the information line from jumping when daylight time starts
  const size_t standardLength = fields[3].length;
  const size_t daylightLength = fields[5].length;
  if (standardLength > daylightLength) PadLabel(zone.daylightLabel, standardLength);
  if (daylightLength > standardLength) PadLabel(zone.standardLabel, daylightLength);
  zone.daylightOffset = daylightOffset;
  if (!hasDaylight) {
    zone.daylightStart = 0;
    zone.daylightEnd = 0;
    return;
  }
  int field = 7;
  zone.daylightStart = ReadDateGroup(field);
  zone.daylightEnd = ReadDateGroup(field);
  // A zone defined once the clock runs (at the prompt, or by an overlay file on every change
  // of map) takes the year in force at once, as the zones read at start-up did; otherwise it
  // would keep the written year's dates until the next new year and miss daylight time.
  const int16_t year = suntime::clockState.daylightYear;
  if (year != 0) {
    if (zone.daylightStart != 0)
      zone.daylightStart = suntime::SameWeekdayInYear(zone.daylightStart, year);
    if (zone.daylightEnd != 0)
      zone.daylightEnd = suntime::SameWeekdayInYear(zone.daylightEnd, year);
  }
}

int16_t FindZone(const char* text) {
  const size_t length = std::strlen(text);
  const char* from = length > 6 && std::strncmp(text, "PCZONE", 6) == 0 ? text + 6 : text;
  char name[kZoneNameLength + 1];
  int nameLength = 0;
  for (const char* c = from; *c != '\0'; ++c) {
    if (*c != ' ' && nameLength < kZoneNameLength) name[nameLength++] = *c;
  }
  name[nameLength] = '\0';
  int16_t found = 0;
  for (int16_t i = 1; i <= zoneTable.zoneCount; ++i) {
    if (std::strcmp(zoneTable.entries[i].zoneName, name) == 0) found = i;
  }
  // The computer's own zone joins the table the first time it is named and no ZONE line has
  // defined a zone of that name.
  if (found == 0 && std::strcmp(name, kLocalZoneName) == 0) found = DefineLocalZone();
  return found;
}

namespace {
// the overlay pass looks up the zones of its home-zone line and of its places through this
[[maybe_unused]] const bool zoneFinderInstalled = (InstallZoneFinder(FindZone), true);
}  // namespace

void ReadEquinox(const char* text) {
  SplitFields(text);
  suntime::DateTimeFields date{};
  date.year = FullYear(IntegerOf(2));
  date.month = IntegerOf(3);
  date.day = IntegerOf(4);
  date.hours = IntegerOf(5);
  date.minutes = IntegerOf(6);
  date.seconds = IntegerOf(7);
  if (HasCalendarMonth(date)) suntime::AddEquinox(suntime::DaysFromDate(date));
}

void ShowZones() {
  const int count = zoneTable.zoneCount;
  for (int i = 0; i <= count; ++i) WriteZoneLine(i, zoneTable.entries[i]);
  WriteZoneLine(count + 1, zoneTable.pcZone);
  WriteZoneLine(count + 2, zoneTable.displayZone);
}

}  // namespace command
