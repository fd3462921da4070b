// Zooming from map to map at a pointed place.
#pragma once

namespace maps {

// The zoom mode: a left click (Ctrl, PgUp, "9") loads the next catalog map that contains the
// place under the pointer, a right click (Alt, PgDn, "3") the previous one; Esc, Enter or the
// middle button end it and ask for a redraw.
void Zoom();

}  // namespace maps
