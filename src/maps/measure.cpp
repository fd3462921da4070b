// The measuring mode.
#include "maps/measure.h"

namespace maps {

void Measure() {}

}  // namespace maps
