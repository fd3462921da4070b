// Turning the screens into the window's pixels, and fitting them into the window in 4:3.
#include "platform/sdl/sdl_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/font14.h"  // made at build time from data/14x9.fon

namespace platform {

namespace {

constexpr int kCursorFirstRow = 12;
static_assert(sizeof kTextFont14 == 256 * kTextCellHeight,
              "the text font has 256 glyphs of 14 rows");

constexpr uint32_t kPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// The eight pixels of each byte of a graphics row, so that a picture is filled a byte at a
// time: it is filled again whenever it changes.
struct ByteSpans {
  uint32_t pixels[256][8];
};

constexpr ByteSpans MakeByteSpans() {
  ByteSpans spans{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      spans.pixels[byte][bit] = (byte & (0x80 >> bit)) != 0 ? kLitPixel : kUnlitPixel;
    }
  }
  return spans;
}

constexpr ByteSpans kByteSpans = MakeByteSpans();

}  // namespace

uint32_t TextColour(int index) {
  return kPalette[index & 15];
}

void GraphicsToPixels(const uint8_t* rows, int width, int height, uint32_t* pixels) {
  const int rowBytes = (width + 7) / 8;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rows + y * rowBytes;
    uint32_t* out = pixels + y * width;
    int x = 0;
    for (; x + 8 <= width; x += 8) std::memcpy(out + x, kByteSpans.pixels[row[x >> 3]], 32);
    for (; x < width; ++x) {
      out[x] = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? kLitPixel : kUnlitPixel;
    }
  }
}

void TextToPixels(const TextCell* cells, int cursorX, int cursorY, uint32_t* pixels) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = cells[row * kTextColumns + column];
      const uint32_t foreground = kPalette[cell.attribute & 15];
      const uint32_t background = kPalette[(cell.attribute >> 4) & 7];
      const uint8_t* glyph = kTextFont14 + cell.character * kTextCellHeight;
      const bool cursor = row == cursorY && column == cursorX;
      for (int gy = 0; gy < kTextCellHeight; ++gy) {
        const uint8_t bits = cursor && gy >= kCursorFirstRow ? 0xFF : glyph[gy];
        uint32_t* out =
            pixels + (row * kTextCellHeight + gy) * kTextCanvasWidth + column * kTextCellWidth;
        for (int gx = 0; gx < kTextCellWidth; ++gx) {
          out[gx] = (bits & (0x80 >> gx)) != 0 ? foreground : background;
        }
      }
    }
  }
}

PictureArea FitPicture(int windowWidth, int windowHeight) {
  PictureArea area{0, 0, windowWidth, windowHeight};
  if (windowWidth * 3 > windowHeight * 4) {
    area.width = windowHeight * 4 / 3;
  } else {
    area.height = windowWidth * 3 / 4;
  }
  area.x = (windowWidth - area.width) / 2;
  area.y = (windowHeight - area.height) / 2;
  return area;
}

void WindowToScreen(const PictureArea& area, int windowX, int windowY, int screenWidth,
                    int screenHeight, int& x, int& y) {
  x = 0;
  y = 0;
  if (area.width <= 0 || area.height <= 0) return;
  const long long column = static_cast<long long>(windowX - area.x) * screenWidth / area.width;
  const long long row = static_cast<long long>(windowY - area.y) * screenHeight / area.height;
  x = static_cast<int>(std::clamp<long long>(column, 0, screenWidth - 1));
  y = static_cast<int>(std::clamp<long long>(row, 0, screenHeight - 1));
}

}  // namespace platform
