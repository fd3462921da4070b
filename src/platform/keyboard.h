// Keyboard and the BIOS words the program polls: typed keys (an extended key reads as 0 and
// then its scan code), a count that grows with every typed key in place of the BIOS
// keyboard-buffer tail, the Shift/Ctrl/Alt flags and the 18.2 Hz timer tick.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint8_t kRightShiftFlag = 0x01;
constexpr uint8_t kLeftShiftFlag = 0x02;
constexpr uint8_t kCtrlFlag = 0x04;
constexpr uint8_t kAltFlag = 0x08;

bool KeyPressed();
char ReadKey();  // waits for a key
uint16_t KeyboardTail();
uint8_t ShiftFlags();
uint32_t TimerTicks();  // ticks since midnight of the PC clock (universal time)

}  // namespace platform
