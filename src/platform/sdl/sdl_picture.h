// What the window shows, as pixels and as a place in the window: the one-bit graphics screen
// and the colour text screen turned into ARGB pixels, and the 4:3 area they are shown in. No
// SDL here, so that tests can look at the pixels.
#pragma once

#include <cstdint>

#include "platform/textscreen.h"

namespace platform {

constexpr int kTextCellWidth = 8;
constexpr int kTextCellHeight = 14;
constexpr int kTextCanvasWidth = kTextColumns * kTextCellWidth;  // 640
constexpr int kTextCanvasHeight = kTextRows * kTextCellHeight;   // 350
constexpr uint32_t kLitPixel = 0xFFFFFFFF;
constexpr uint32_t kUnlitPixel = 0xFF000000;

// One of the 16 colours of a colour text screen, as ARGB.
uint32_t TextColour(int index);

// Graphics rows of whole bytes (leftmost pixel in bit 7) as width x height ARGB pixels: lit
// white, unlit black.
void GraphicsToPixels(const uint8_t* rows, int width, int height, uint32_t* pixels);

// The 80x25 text screen as kTextCanvasWidth x kTextCanvasHeight ARGB pixels in the built-in
// 8x14 font: foreground colour from the attribute's low four bits, background from the next
// three (bit 7, blink, is not shown). The cursor is an underline in its cell's last two rows,
// in the cell's foreground colour.
void TextToPixels(const TextCell* cells, int cursorX, int cursorY, uint32_t* pixels);

struct PictureArea {
  int x, y, width, height;
};

// Where the picture goes in a window of the given size: the largest 4:3 area, centred.
PictureArea FitPicture(int windowWidth, int windowHeight);

// The screen pixel under a window point, for a screen of the given size shown in the area;
// points outside the area give the nearest edge pixel.
void WindowToScreen(const PictureArea& area, int windowX, int windowY, int screenWidth,
                    int screenHeight, int& x, int& y);

}  // namespace platform
