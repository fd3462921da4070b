// The sun cycle. Until the sun and shading modules land, a cycle presents the clean map.
#include "suntime/suncycle.h"

#include "display/display.h"

namespace suntime {

void SunCycle() {
  display::SetScreenMode(1);
}

}  // namespace suntime
