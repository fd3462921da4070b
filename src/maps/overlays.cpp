// The overlay pass. Until overlay files, the grid and the places land, a pass loads and shows
// the bare map.
#include "maps/overlays.h"

#include "maps/loadmap.h"
#include "state/passflags.h"

namespace maps {

void DrawOverlays() {
  LoadMap();
  state::passFlags.mapDrawn = true;
  loadState.mapChanged = false;
}

}  // namespace maps
