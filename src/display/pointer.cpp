// The pointer. Pointing input lands with the pointer module.
#include "display/pointer.h"

namespace display {

void PointerInit() {}

}  // namespace display
