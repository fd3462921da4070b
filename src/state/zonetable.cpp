// The zone table.
#include "state/zonetable.h"

#include <cstring>

namespace command {

ZoneTable zoneTable;

void ResetZones() {
  zoneTable = ZoneTable{};
}

void ResetClockZones() {
  zoneTable.pcZone = TimeZone{};
  zoneTable.displayZone = TimeZone{};
}

void SetUpGmtZone() {
  TimeZone& gmt = zoneTable.entries[0];
  // Clearing the record first gives zero offsets and zero daylight dates, so GMT never enters
  // daylight time.
  gmt = TimeZone{};
  std::strcpy(gmt.zoneName, "GMT");
  std::strcpy(gmt.standardLabel, "GMT");
  std::strcpy(gmt.daylightLabel, "GMT");
  // pcZone and displayZone are copies of entry 0, so later changes to either leave the table entry
  // unchanged.
  zoneTable.pcZone = gmt;
  zoneTable.displayZone = gmt;
}

}  // namespace command
