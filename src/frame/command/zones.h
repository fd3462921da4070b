// The keywords that fill and show the zone table: ZONE, PCZONE's lookup, EQUI and SHOWZO.
#pragma once

#include <cstdint>

#include "state/zonetable.h"

namespace command {

// ZONE name standardLabel standardHours [daylightLabel daylightHours start end]: defines the
// zone of that name or replaces the last entry that has it (a full table replaces entry 80).
// text is the parameter as given, so the labels keep their case; the name is stored in upper
// case. start and end are date-time groups, year/month/day/hours/minutes/seconds joined by
// "/" or ":"; a blank starts the next group. A group whose month is not 1..12 (or that has no
// month) gives no date, 0, which the zone arithmetic reads as no limit on that side.
void DefineZone(const char* text);

// The last entry among 1..zoneCount whose name is the name in text (its non-blank characters
// after a leading "PCZONE", cut to 7), or 0 when none has it; "GMT" (entry 0) is never found.
// "LOCAL", when no entry has that name, is added from the computer's own time zone and found.
int16_t FindZone(const char* text);

// EQUI year/month/day hours:minutes:seconds (GMT): records an equinox correction for that
// moment. A moment whose month is not 1..12 is no date and records nothing.
void ReadEquinox(const char* text);

// SHOWZO: one line per zone on standard output, entries 0..zoneCount, then pcZone and
// displayZone numbered on from there.
void ShowZones();

}  // namespace command
