// The pointer and markers drawn on the screen while pointing, and the pointing input: the
// mouse, the Ctrl and Alt keys and the pointer keys turned into motion and one word of button
// bits. Pointer and markers go on the screen itself, never into mapImage or frameImage.
#pragma once

#include <cstdint>

namespace display {

// A 16x16 one-bit image in the graphics library's layout: two header words and two bytes a row.
constexpr int kMarkerBytes = 38;

// Button bits of PointerPoll.
constexpr uint16_t kButtonNext = 0x01;       // left button, Ctrl, PgUp, "9"
constexpr uint16_t kButtonPrevious = 0x02;   // right button, Alt, PgDn, "3"
constexpr uint16_t kButtonDone = 0x04;       // middle button, Esc, Enter
constexpr uint16_t kButtonBearings = 0x10;   // "A", "a"
constexpr uint16_t kButtonDistances = 0x20;  // "D", "d"
constexpr uint16_t kButtonDecimal = 0x40;    // "."
constexpr uint16_t kButtonDegMin = 0x80;     // apostrophe

enum class MouseState : uint8_t { NotProbed = 0, Present = 1, Absent = 2 };

struct PointerState {
  MouseState mouseState;
  int16_t x, y;  // centre of the pointer on the screen
  bool shown;
  uint8_t saveArea[kMarkerBytes];  // the screen under the pointer while it is shown
  uint8_t lastTick;                // timer tick when the mouse was last read
};

extern PointerState pointerState;

// Start-up values: mouse not probed, pointer hidden at (0, 0), save area a 16x16 image.
void ResetPointer();

// Probes the mouse once per run and gives it the screen's ranges; the pointer goes to (0, 0),
// hidden.
void PointerInit();

// Adds the mouse's motion and the pointer keys' steps to the caller's x and y, clamps them to
// the screen, gives the button bits, and moves the pointer there.
void PointerPoll(int16_t& x, int16_t& y, uint16_t& buttons);

// Moves the pointer to (x, y), kept 8 pixels inside the screen, and keeps it blinking.
void PointerMoveTo(int16_t x, int16_t y);

// Shows or hides the pointer by the timer tick: four ticks shown, four hidden.
void PointerBlink();

// Takes the pointer off the screen if it is shown.
void PointerHide();

// A fixed marker of the pointer's shape at (x, y), with the screen under it kept in buffer,
// and that screen put back.
void MarkerShow(uint8_t* buffer, int16_t x, int16_t y);
void MarkerRemove(const uint8_t* buffer, int16_t x, int16_t y);

}  // namespace display
