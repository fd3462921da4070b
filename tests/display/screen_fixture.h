// A display state for a screen of a given size, without the graphics library.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "display/display.h"

namespace testing_support {

inline void PrepareScreen(int width, int height) {
  display::ResetDisplay();
  display::state.maxX = static_cast<int16_t>(width - 1);
  display::state.maxY = static_cast<int16_t>(height - 1);
  display::state.imageSize = static_cast<uint16_t>(height * (width / 8) + 6);
  display::state.fontIndex = height <= 321 ? 2 : 0;
  display::BuildRowOffsets();
}

inline bool FramePixel(int x, int y) {
  const uint8_t byte = display::images.frameImage[display::state.rowOffsets[y] + x / 8];
  return (byte & (0x80 >> (x % 8))) != 0;
}

// Every lit pixel of the frame.
inline std::set<std::pair<int, int>> LitPixels() {
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y <= display::state.maxY; ++y) {
    for (int x = 0; x <= display::state.maxX; ++x) {
      if (FramePixel(x, y)) lit.insert({x, y});
    }
  }
  return lit;
}

}  // namespace testing_support
