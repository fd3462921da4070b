// The zone table.
#include "frame/command/zones.h"

namespace command {

ZoneTable zoneTable;

void ResetZones() {
  zoneTable = ZoneTable{};
}

}  // namespace command
