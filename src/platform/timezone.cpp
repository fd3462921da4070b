// The computer's own time zone, read through the C library's view of the tz database (the TZ
// variable or /etc/localtime).
#include <cstring>
#include <ctime>

#include "platform/clock.h"

namespace platform {

namespace {

ZoneState StateAt(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  ZoneState state{};
  state.offsetSeconds = static_cast<int32_t>(local.tm_gmtoff);
  state.daylight = local.tm_isdst > 0;
  const char* name = local.tm_zone != nullptr ? local.tm_zone : "";
  int length = 0;
  while (length < kZoneAbbreviationLength && name[length] != '\0') {
    state.abbreviation[length] = name[length];
    ++length;
  }
  state.abbreviation[length] = '\0';
  return state;
}

bool SameState(const ZoneState& a, const ZoneState& b) {
  return a.offsetSeconds == b.offsetSeconds && a.daylight == b.daylight &&
         std::strcmp(a.abbreviation, b.abbreviation) == 0;
}

std::time_t YearStart(int year) {
  std::tm start{};
  start.tm_year = year - 1900;
  start.tm_mon = 0;
  start.tm_mday = 1;
  return timegm(&start);
}

DateTime UniversalDateTime(std::time_t t) {
  std::tm utc{};
  gmtime_r(&t, &utc);
  DateTime d{};
  d.year = static_cast<int16_t>(utc.tm_year + 1900);
  d.month = static_cast<int16_t>(utc.tm_mon + 1);
  d.day = static_cast<int16_t>(utc.tm_mday);
  d.dayOfWeek = static_cast<int16_t>(utc.tm_wday);
  d.hour = static_cast<int16_t>(utc.tm_hour);
  d.minute = static_cast<int16_t>(utc.tm_min);
  d.second = static_cast<int16_t>(utc.tm_sec);
  return d;
}

}  // namespace

void ReadComputerZone(int year, ComputerZone& zone) {
  tzset();  // localtime_r need not look at TZ again by itself
  zone = ComputerZone{};
  const std::time_t from = YearStart(year);
  const std::time_t to = YearStart(year + 1);
  ZoneState current = StateAt(from);
  zone.atYearStart = current;
  // Zones change at most a few times a year and never twice within an hour: look at every hour
  // and find each change to the second between the two hours that differ.
  constexpr std::time_t kStep = 3600;
  for (std::time_t before = from; before < to; before += kStep) {
    const std::time_t after = before + kStep < to ? before + kStep : to - 1;
    const ZoneState next = StateAt(after);
    if (SameState(next, current)) continue;
    std::time_t low = before;  // state `current` holds at low, `next` at high
    std::time_t high = after;
    while (high - low > 1) {
      const std::time_t middle = low + (high - low) / 2;
      if (SameState(StateAt(middle), current)) {
        low = middle;
      } else {
        high = middle;
      }
    }
    if (zone.changeCount < kMaxZoneChanges) {
      ZoneChange& change = zone.changes[zone.changeCount++];
      change.when = UniversalDateTime(high);
      change.after = StateAt(high);
    } else {
      zone.moreChanges = true;
    }
    current = StateAt(high);
    if (!SameState(current, next)) before = high - kStep;  // look at the rest of this hour again
  }
}

}  // namespace platform
