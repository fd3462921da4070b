// The zone table.
#include "state/zonetable.h"

namespace command {

ZoneTable zoneTable;

void ResetZones() {
  zoneTable = ZoneTable{};
}

}  // namespace command
