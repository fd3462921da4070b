// Drawing primitives on frameImage, each honouring the current draw mode.
#pragma once

#include <cstdint>

namespace display {

void PutFrameByte(uint8_t value, uint16_t offset);
void PlotPixel(int16_t x, int16_t y);
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawSpan(int16_t x1, int16_t y, int16_t x2);
void DrawEllipse(int16_t xc, int16_t yc, int16_t rx, int16_t ry);
// The screen's frame: lines along its four edges, top, left, bottom, right.
void DrawBorder();

}  // namespace display
