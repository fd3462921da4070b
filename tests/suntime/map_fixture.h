// A screen with a map projection set up as map loading sets it, the trigonometry tables, and
// the headless platform whose keyboard count the shading watches.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "display/display.h"
#include "display/screen_fixture.h"
#include "frame/heliomap.h"
#include "maps/projection.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "state/passflags.h"
#include "state/settings.h"
#include "suntime/trig.h"

namespace testing_support {

// The headless back-end: a keyboard count that stays put unless a test moves it.
inline void StartHeadlessPlatform() {
  setenv("HELIOMAP_VIDEO", "headless", 1);
  unsetenv("HELIOMAP_SCRIPT");
  unsetenv("HELIOMAP_OUT");
  unsetenv("HELIOMAP_SNAPSHOT");
  static char name[] = "unit_tests";
  static char* argv[] = {name, nullptr};
  platform::InitPlatform(1, argv, "unit_tests");
}

// The pass began now: no key has been typed since.
inline void BeginPass() {
  state::passFlags.keyTailAtStart = platform::KeyboardTail();
}

// Stands for a key typed since the pass began.
inline void TypeKeyDuringPass() {
  state::passFlags.keyTailAtStart = static_cast<uint16_t>(platform::KeyboardTail() + 1);
}

// The projection of a rectangular map of the given extent on the prepared screen.
inline void SetRectangularMap(double north, double south, double west, double east) {
  maps::MapProjection& p = maps::projection;
  p = maps::MapProjection{};
  p.northLat = north;
  p.southLat = south;
  p.westLong = west;
  p.eastLong = east;
  p.longWindowLow = -180.0;
  p.longWindowHigh = 180.0;
  if (east > 180.0) {
    p.longWindowLow = west;
    p.longWindowHigh = west + 360.0;
  }
  p.xPerDegree = (display::state.maxX + 1) / (east - west);
  p.yPerDegree = (display::state.maxY + 1) / (north - south);
}

// The projection of a polar map from north to south on the prepared screen: north-centred when
// north > 85, else south-centred.
inline void SetPolarMap(double north, double south) {
  SetRectangularMap(north, south, -180.0, 180.0);
  maps::MapProjection& p = maps::projection;
  p.isPolar = true;
  p.poleX = static_cast<int16_t>((display::state.maxX + 1) / 2);
  p.poleY = static_cast<int16_t>((display::state.maxY + 1) / 2);
  p.polarXPerDegree = p.poleX / (north - south);
  p.polarYPerDegree = p.poleY / (north - south) / 0.75;
  p.polarSweepStart = -1.3 * std::fabs(north - south) * std::numbers::pi / 180.0;
  p.polarSweepStep = -2.0 * p.polarSweepStart / 100.0;
  if (north < 85.0) p.polarSweepStart += std::numbers::pi;
}

// A map picture that is neither blank nor regular, so that an inversion shows wherever it
// falls; frameImage starts as its copy, as it does in every cycle.
inline void FillMapWithPattern(uint32_t seed) {
  for (int i = 4; i < display::state.imageSize; ++i) {
    seed = seed * 1103515245u + 12345u;
    display::images.mapImage[i] = static_cast<uint8_t>(seed >> 16);
  }
  std::memcpy(display::images.frameImage, display::images.mapImage, display::state.imageSize);
}

inline bool Inverted(int x, int y) {
  const int i = display::state.rowOffsets[y] + x / 8;
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  return ((display::images.frameImage[i] ^ display::images.mapImage[i]) & bit) != 0;
}

// Start-up state of everything the shading reads, on a screen of the given size.
inline void PrepareShading(int width, int height) {
  StartHeadlessPlatform();
  PrepareScreen(width, height);
  command::ResetCommandState();
  frame::ResetFrame();
  suntime::BuildTrigTables();
  BeginPass();
}

}  // namespace testing_support
