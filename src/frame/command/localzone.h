// The zone "LOCAL": the computer's own time zone, taken from the tz database on first use.
#pragma once

#include "platform/clock.h"
#include "suntime/clock.h"

namespace command {

constexpr const char* kLocalZoneName = "LOCAL";

// The zone-table record for the computer's zone over one year: its standard and daylight
// offsets and labels and, when the year has one daylight period, its start and end in GMT
// (a span over the new year gives a start after the end). A year whose changes cannot be told
// as one start and one end gives the state in force at `now` (GMT) without daylight time.
command::TimeZone LocalZoneFrom(const platform::ComputerZone& computer, suntime::Moment now);

// Adds "LOCAL" to the zone table from the computer's zone for the year of the clock (the
// zone-table rule of ZONE: a full table gives up entry 80) and returns its entry number.
int16_t DefineLocalZone();

}  // namespace command
