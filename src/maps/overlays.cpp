// The overlay pass. Until overlay files, the grid and the places land, a pass loads and shows
// the bare map.
#include "maps/overlays.h"

#include "frame/heliomap.h"
#include "maps/loadmap.h"

namespace maps {

void DrawOverlays() {
  LoadMap();
  frame::frameState.mapDrawn = true;
  loadState.mapChanged = false;
}

}  // namespace maps
