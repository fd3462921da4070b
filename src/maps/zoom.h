// Zooming from map to map at a pointed place.
#pragma once

#include "maps/catalog.h"

namespace maps {

// Whether catalog entry `entry` covers the place: its latitude within south..north and, on a
// rectangular map, its longitude (taken into west..west + 360) within west..east.
bool EntryContains(const MapCatalogEntry& entry, double latitude, double longitude);

// The zoom mode: a left click (Ctrl, PgUp, "9") loads the next catalog map that contains the
// place under the pointer, a right click (Alt, PgDn, "3") the previous one, and the pointer
// stays on that place; Esc, Enter or the middle button end it and ask for a redraw.
void Zoom();

}  // namespace maps
