// The map list: the text-mode list of installed maps from which the user picks one.
#pragma once

namespace maps {

// Shows the map list and lets the user pick a map; sets the selected map number and asks for
// a redraw. Filled in by the map catalog module; until then it shows nothing.
void ShowMapList();

}  // namespace maps
