// The flags of a pass of the main loop that the modules below the frame read or set: whether
// the map is drawn, whether it was drawn in this pass, and the keyboard count the pass began
// with, by which long drawings notice a key typed meanwhile.
#pragma once

#include <cstdint>

namespace state {

struct PassFlags {
  bool mapDrawn;            // the map with its overlays is drawn and current
  bool mapJustDrawn;        // the overlay pass ran in this pass of the main loop
  uint16_t keyTailAtStart;  // the keyboard count when the pass began
};

extern PassFlags passFlags;

void ResetPassFlags();

}  // namespace state
