// The overlay pass. Until map loading and overlay files land, a pass shows the blank picture.
#include "maps/overlays.h"

#include "display/display.h"
#include "frame/heliomap.h"

namespace maps {

void DrawOverlays() {
  display::SetScreenMode(1);
  frame::frameState.mapDrawn = true;
}

}  // namespace maps
