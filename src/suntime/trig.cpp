// Fixed-point trigonometry tables.
#include "suntime/trig.h"

namespace suntime {

void BuildTrigTables() {
  // The tables are filled by the fixed-point trigonometry module when it lands.
}

}  // namespace suntime
