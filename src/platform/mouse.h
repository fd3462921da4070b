// The mouse driver services the program uses: reset and presence, position and buttons,
// setting the position and ranges, and motion since the last call. Positions are screen
// pixels; button bits: 1 left, 2 right, 4 middle.
#pragma once

#include <cstdint>

namespace platform {

bool MouseReset();  // true when a mouse is present
void MouseState(int& buttons, int& x, int& y);
void MouseSetPosition(int x, int y);
void MouseSetXRange(int low, int high);
void MouseSetYRange(int low, int high);
void MouseMotion(int& dx, int& dy);

}  // namespace platform
