// The pointer and markers drawn on the screen while pointing.
#pragma once

namespace display {

// Probes the pointing device (the mouse driver) once at start-up.
void PointerInit();

}  // namespace display
