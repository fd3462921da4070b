// Text in the four bitmap fonts, drawn into frameImage. A font is read from its file the
// first time it is used and kept for the rest of the run.
#pragma once

#include <cstdint>

namespace display {

struct FontInfo {
  const char* fileName;
  int rows;
};
const FontInfo& FontOf(int fontIndex);

// Draws s (at most 255 characters) with its top-left corner at (x, y), 8 pixels a character.
void DrawText(int16_t x, int16_t y, const char* s);
// Draws the cell of character c at (x, y) and advances x by 8.
void DrawGlyph(int16_t& x, int16_t y, uint8_t c);

}  // namespace display
