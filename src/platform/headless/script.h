// The headless harness's input script: one event per line, '#' starts a comment.
#pragma once

#include <cstdint>

namespace platform {

enum class ScriptEventType : uint8_t {
  None = 0,  // an empty or comment line
  Frame,     // wait until number frames have been presented in all
  Keys,      // type keys (BIOS words)
  Hold,      // hold a modifier (flag bit in number)
  Release,   // release a modifier or a mouse button
  Mouse,     // move the mouse to (x, y)
  Press,     // press a mouse button (button bit in number)
  ReleaseButton,
  Wait,  // move virtual time on by seconds at once
};

constexpr int kMaxScriptKeys = 260;

struct ScriptEvent {
  ScriptEventType type;
  int32_t number;
  int32_t x, y;
  double seconds;
  uint16_t keys[kMaxScriptKeys];
  int16_t keyCount;
};

// Parses one line. Returns false with a reason in error (at least 128 bytes) when the line
// is not a valid event.
bool ParseScriptLine(const char* line, ScriptEvent& event, char* error, int errorSize);

// The BIOS word (scan code high, character low) of a key name such as "Esc", "F1", "S-F10",
// "C-Left", "a", "code:65" or "scan:59"; 0xFFFF when the name is unknown.
uint16_t KeyFromName(const char* name);

}  // namespace platform
