// Measuring great-circle distances and bearings between pointed places.
#pragma once

namespace maps {

// The measuring mode: point 1 set with a left click, point 2 with a right click, point 3
// following the pointer; their coordinates and the distances (or bearings) between them in
// the status area. Esc, Enter or the middle button end it and ask for a redraw.
void Measure();

}  // namespace maps
