// Keyboard buffer, BIOS words, mouse, clock, speaker and machine facts, shared by both
// back-ends.
#include "platform/keyboard.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/system.h"

namespace platform {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Counts years from March, so that a leap day falls at the end of the year. For 1970-01-01: y =
  // 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  // The inverse of DaysFromCivil: it shifts day 0 to the March-based epoch, then splits the count
  // into 400-year eras, the year of the era and the day of the year.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// The years the program's calendar supports: it counts from 1945 and makes every fourth year a
// leap year, which agrees with this clock's calendar up to the end of 2099.
constexpr int kFirstClockYear = 1945;
constexpr int kLastClockYear = 2099;

// Whole days and the second of the day; seconds before 1970 belong to the day they fall in.
void SplitSeconds(int64_t whole, int64_t& days, int64_t& secondOfDay) {
  days = whole / 86400;
  // This is floor division. whole = -1 gives days = -1 and secondOfDay = 86399, not days 0 and a
  // negative second.
  if (whole % 86400 < 0) --days;
  secondOfDay = whole - days * 86400;
}

double NowSeconds() {
  return static_cast<double>(core.clockBaseSeconds) + core.backend->elapsedSeconds();
}

}  // namespace

bool ParseClockSetting(const char* text, int64_t& universalSeconds) {
  int y, mo, d, h, mi, s;
  char tail;
  // The trailing %c makes sscanf return 7 when anything follows the seconds, so only an exact
  // match of six fields passes.
  if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
    return false;
  }
  static const int kMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < kFirstClockYear || y > kLastClockYear || mo < 1 || mo > 12 || d < 1 ||
      d > kMonthDays[mo - 1] || h > 23 || h < 0 || mi < 0 || mi > 59 || s < 0 || s > 59) {
    return false;
  }
  // The table allows 29 days in every February; this line rejects the 29th outside leap years. The
  // result is seconds from 1970 with no zone offset, so 1970-01-02 00:00:05 gives 86405.
  if (mo == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return false;
  universalSeconds = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
  return true;
}

int64_t HostUniversalSeconds() {
  return static_cast<int64_t>(std::time(nullptr));
}

void PushKey(uint16_t biosKey) {
  // A dropped key does not advance keyTail either, so KeyboardTail counts accepted keys only.
  if (core.keyCount >= kKeyBufferSize) return;  // a full buffer drops the key, as the BIOS did
  core.keys[(core.keyHead + core.keyCount) % kKeyBufferSize] = biosKey;
  core.keyCount++;
  core.keyTail++;
}

void OfferQuitKeyWhileClosing() {
  // This pushes at most one quit word at a time. It only acts when the buffer is empty and no scan
  // code waits, and it pushes the same word the window back-end pushes when its window closes.
  if (core.backend == nullptr || core.keyCount > 0 || core.pendingScan >= 0) return;
  if (core.backend->inputState() == InputState::Closing) PushKey(0x011B);
}

bool KeyPressed() {
  CheckBreak();
  core.backend->poll(false);
  CheckBreak();
  return core.pendingScan >= 0 || core.keyCount > 0;
}

char ReadKey() {
  // This is the second half of an extended key: the scan code saved when its character byte read
  // as 0.
  if (core.pendingScan >= 0) {
    const char scan = static_cast<char>(core.pendingScan);
    core.pendingScan = -1;
    return scan;
  }
  if (!core.graphicsActive) WriteTextScreenDump();
  while (!KeyPressed()) {
    const InputState state = core.backend->inputState();
    if (state == InputState::Closing) return 27;
    if (state == InputState::Exhausted) {
      // The count is never reset between reads, so after more than 100 such quit answers over a
      // run the process stops with code 97.
      if (++core.exhaustedReads > 100) {
        WriteError("heliomap: the input script is used up; stopping\n");
        ExitProcess(97);
      }
      return 27;
    }
    Idle();
  }
  const uint16_t key = core.keys[core.keyHead];
  core.keyHead = (core.keyHead + 1) % kKeyBufferSize;
  core.keyCount--;
  const char character = static_cast<char>(key & 0xFF);
  // For a word such as 59 << 8, this call returns 0 and the next call returns 59.
  if (character == 0) core.pendingScan = key >> 8;
  return character;
}

uint16_t KeyboardTail() {
  core.backend->poll(false);
  CheckBreak();
  return core.keyTail;
}

uint8_t ShiftFlags() {
  core.backend->poll(false);
  return core.shiftFlags;
}

uint32_t TimerTicks() {
  const double seconds = NowSeconds();
  // The time of day is taken modulo 86400 seconds, then converted at 1193182 / 65536 ticks a
  // second. For example, 3600 seconds gives 65543 ticks.
  const double sinceMidnight = seconds - 86400.0 * std::floor(seconds / 86400);
  return static_cast<uint32_t>(sinceMidnight * 1193182.0 / 65536.0);
}

DateTime GetDateTime() {
  const double now = NowSeconds();
  const int64_t whole = static_cast<int64_t>(std::floor(now));
  int64_t days = 0;
  int64_t secondOfDay = 0;
  SplitSeconds(whole, days, secondOfDay);
  int y, m, d;
  CivilFromDays(days, y, m, d);
  DateTime t{};
  t.year = static_cast<int16_t>(y);
  t.month = static_cast<int16_t>(m);
  t.day = static_cast<int16_t>(d);
  // Day 0 gives 4, so Sunday is 0. The double modulo keeps days before 1970 non-negative.
  t.dayOfWeek = static_cast<int16_t>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
  t.hour = static_cast<int16_t>(secondOfDay / 3600);
  t.minute = static_cast<int16_t>(secondOfDay / 60 % 60);
  t.second = static_cast<int16_t>(secondOfDay % 60);
  t.hundredths = static_cast<int16_t>((now - static_cast<double>(whole)) * 100.0);
  return t;
}

bool MouseReset() {
  core.mouseButtons = 0;
  core.mousePresses = 0;
  core.mouseXLow = 0;
  core.mouseXHigh = core.width > 0 ? core.width - 1 : 639;
  core.mouseYLow = 0;
  core.mouseYHigh = core.height > 0 ? core.height - 1 : 199;
  // Setting the last position to the current one makes the next MouseMotion report no movement.
  core.mouseLastX = core.mouseX;
  core.mouseLastY = core.mouseY;
  return true;
}

namespace {
int Clamp(int v, int low, int high) {
  return v < low ? low : (v > high ? high : v);
}
}  // namespace

void MouseState(int& buttons, int& x, int& y) {
  core.backend->poll(false);
  core.mouseCalls++;
  // Presses latched since the last read are reported once, even when the button was already
  // released, and then cleared.
  buttons = core.mouseButtons | core.mousePresses;
  core.mousePresses = 0;
  core.mouseButtonsRead = buttons;
  // Only the reported values are clamped to the ranges; the stored position keeps whatever the
  // back-end set.
  x = Clamp(core.mouseX, core.mouseXLow, core.mouseXHigh);
  y = Clamp(core.mouseY, core.mouseYLow, core.mouseYHigh);
}

void MouseSetPosition(int x, int y) {
  core.mouseCalls++;
  core.mouseX = Clamp(x, core.mouseXLow, core.mouseXHigh);
  core.mouseY = Clamp(y, core.mouseYLow, core.mouseYHigh);
  core.mouseLastX = core.mouseX;
  core.mouseLastY = core.mouseY;
}

void MouseSetXRange(int low, int high) {
  // A reversed pair is swapped, so (600, 10) gives 10..600. The current position is not changed;
  // reads clamp it.
  core.mouseXLow = low < high ? low : high;
  core.mouseXHigh = low < high ? high : low;
}

void MouseSetYRange(int low, int high) {
  core.mouseYLow = low < high ? low : high;
  core.mouseYHigh = low < high ? high : low;
}

void MouseMotion(int& dx, int& dy) {
  core.backend->poll(false);
  core.mouseCalls++;
  // The motion is measured on the unclamped positions since the last MouseMotion, MouseSetPosition
  // or MouseReset.
  dx = core.mouseX - core.mouseLastX;
  dy = core.mouseY - core.mouseLastY;
  core.mouseLastX = core.mouseX;
  core.mouseLastY = core.mouseY;
}

void SoundOn(int hertz) {
  // The frequency is kept so that SoundPlaying can answer without asking the back-end.
  core.soundHertz = hertz;
  core.backend->sound(hertz);
}

void SoundOff() {
  core.soundHertz = 0;
  core.backend->sound(0);
}

bool SoundPlaying() {
  return core.soundHertz != 0;
}

Coprocessor CoprocessorType() {
  return Coprocessor::I80387;
}

// The program allocates its memory once at start; report what a well-equipped DOS machine
// had free, so that size checks written for real mode pass.
int32_t FreeMemoryBytes() {
  return 550 * 1024;
}
int32_t LargestFreeBlockBytes() {
  return 500 * 1024;
}

}  // namespace platform
