// The overlay pass: loads the map when needed, draws the overlay file's records, the grid and
// the places, and makes the result the clean background.
#pragma once

namespace maps {

void DrawOverlays();

}  // namespace maps
