// The program frame: start-up in its fixed order, the main loop, shutdown, and the exit
// report that turns an abnormal exit code into a message.
#pragma once

#include <cstdint>

namespace frame {

struct FrameState {
  char key;                     // last key of the pass; an extended key as its scan code
  bool reapplyOverlayKeywords;  // the overlay pass's flag
  int16_t extraOverlayMap;      // map to which an extra overlay file is attached; -1 none
};

extern FrameState frameState;

// The frame state and the flags of a pass (state/passflags.h) back to their start-up values.
void ResetFrame();

// Runs HELIOMAP: start-up, the main loop until a quit key, shutdown. Does not return.
[[noreturn]] void RunHeliomap();

// The exit handler installed during start-up.
void ExitReport();

// The line the exit report writes for an exit code, without the line end; empty for the
// codes that need none (0 or less, and 255).
void FormatExitReport(int code, char* line, int size);

}  // namespace frame
