// The zone table: entry 0 is the built-in "GMT", entries 1..zoneCount are the user's.
#pragma once

#include <cstdint>

#include "suntime/clock.h"

namespace command {

constexpr int kMaxZones = 80;

struct ZoneTable {
  suntime::TimeZone entries[kMaxZones + 1];
  int16_t zoneCount;
};

extern ZoneTable zoneTable;

void ResetZones();

}  // namespace command
