// Pixels, lines, spans and ellipses drawn into frameImage in the current draw mode.
#include "display/draw.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "display/display.h"

namespace display {

void PutFrameByte(uint8_t value, uint16_t offset) {
  // offsets are 16-bit and the image buffer holds 65536 bytes, so no offset leaves it
  uint8_t& target = images.frameImage[offset];
  switch (state.drawMode) {
    case DrawMode::Replace:
      target = value;
      break;
    case DrawMode::And:
      target &= value;
      break;
    case DrawMode::Or:
      target |= value;
      break;
    case DrawMode::Xor:
      target ^= value;
      break;
  }
}

void PlotPixel(int16_t x, int16_t y) {
  if (x < 0 || x > state.maxX || y < 0 || y > state.maxY) return;
  uint8_t& target = images.frameImage[state.rowOffsets[y] + x / 8];
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
  switch (state.drawMode) {
    case DrawMode::Replace:
    case DrawMode::Or:
      target |= mask;
      break;
    case DrawMode::And:
      target &= static_cast<uint8_t>(~mask);
      break;
    case DrawMode::Xor:
      target ^= mask;
      break;
  }
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // 32-bit arithmetic: the end points may lie far outside the screen
  int32_t ax = x1, ay = y1, bx = x2, by = y2;
  const int32_t dx = std::abs(bx - ax);
  const int32_t dy = std::abs(by - ay);
  if (dy > dx) {
    if (ay > by) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    const int32_t step = ax > bx ? -1 : 1;
    int32_t err = -(dy / 2);
    int32_t x = ax;
    for (int32_t y = ay; y <= by; ++y) {
      PlotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
      err += dx;
      if (err > 0) {
        err -= dy;
        x += step;
      }
    }
  } else {
    if (ax > bx) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    const int32_t step = ay > by ? -1 : 1;
    int32_t err = -(dx / 2);
    int32_t y = ay;
    for (int32_t x = ax; x <= bx; ++x) {
      PlotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
      err += dy;
      if (err > 0) {
        y += step;
        err -= dx;
      }
    }
  }
}

void DrawSpan(int16_t x1, int16_t y, int16_t x2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y < 0 || y > state.maxY) return;
  auto clamp = [](int16_t x) { return x < 0 ? int16_t{0} : (x > state.maxX ? state.maxX : x); };
  x1 = clamp(x1);
  x2 = clamp(x2);
  if (x2 - x1 < 16) {
    for (int16_t x = x1; x <= x2; ++x) PlotPixel(x, y);
    return;
  }
  const uint16_t base = state.rowOffsets[y];
  const int first = x1 / 8;
  const int last = x2 / 8;
  PutFrameByte(static_cast<uint8_t>(0xFF >> (x1 % 8)), static_cast<uint16_t>(base + first));
  // The bytes between the ends are whole 0xFF bytes; the shading fills most of the screen with
  // them every cycle, so they are written with the mode chosen once instead of byte by byte.
  uint8_t* middle = images.frameImage + base + first + 1;
  const int count = last - first - 1;
  switch (state.drawMode) {
    case DrawMode::Replace:
    case DrawMode::Or:
      if (count > 0) std::memset(middle, 0xFF, static_cast<size_t>(count));
      break;
    case DrawMode::Xor:
      for (int b = 0; b < count; ++b) middle[b] = static_cast<uint8_t>(~middle[b]);
      break;
    case DrawMode::And:
      break;  // AND with 0xFF leaves the bytes as they are
  }
  PutFrameByte(static_cast<uint8_t>((0x7F80 >> (x2 % 8)) & 0xFF),
               static_cast<uint16_t>(base + last));
}

void DrawEllipse(int16_t xc, int16_t yc, int16_t rx, int16_t ry) {
  // 64-bit terms give the 32-bit results wherever those do not overflow, and stay defined
  // for the largest radii
  const int64_t a = static_cast<int64_t>(rx) * rx;
  const int64_t b = static_cast<int64_t>(ry) * ry;
  int64_t err = 0;
  int32_t x = 0;
  int32_t y = ry;
  auto plot = [](int32_t px, int32_t py) {
    PlotPixel(static_cast<int16_t>(px), static_cast<int16_t>(py));
  };
  while (x <= rx && y >= 0) {
    plot(xc + x, yc + y);
    if (y > 0) plot(xc + x, yc - y);
    if (x > 0) plot(xc - x, yc + y);
    if (x > 0 && y > 0) plot(xc - x, yc - y);
    const int64_t e1 = err + (2 * int64_t{x} + 1) * b;
    const int64_t e2 = err + (1 - 2 * int64_t{y}) * a;
    if (std::llabs(e1) < std::llabs(e2)) {
      x++;
      err = e1;
    } else {
      y--;
      err = e2;
    }
  }
}

void DrawBorder() {
  const int16_t maxX = state.maxX;
  const int16_t maxY = state.maxY;
  DrawLine(0, 0, maxX, 0);
  DrawLine(0, 0, 0, maxY);
  DrawLine(0, maxY, maxX, maxY);
  DrawLine(maxX, 0, maxX, maxY);
}

}  // namespace display
