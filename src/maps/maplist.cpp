// The map list. The catalog and its list screen land with the map catalog module.
#include "maps/maplist.h"

namespace maps {

void ShowMapList() {}

}  // namespace maps
