// The projection values of the loaded map.
#include "maps/projection.h"

namespace maps {

MapProjection projection;

void ResetProjection() {
  projection = MapProjection{};
}

}  // namespace maps
