// The zoom mode.
#include "maps/zoom.h"

namespace maps {

void Zoom() {}

}  // namespace maps
