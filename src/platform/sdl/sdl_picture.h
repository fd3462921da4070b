// What the window shows, as pixels and as a place in the window: the one-bit graphics screen
// and the colour text screen turned into ARGB pixels, and the 4:3 area they are shown in. No
// SDL here, so that tests can look at the pixels.
#pragma once

#include <cstdint>
#include <vector>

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

// Where a picture of the given size goes in a window of the given size: the 4:3 area of
// FitPicture, made a whole multiple of the picture along a side where that still fills at
// least nine tenths of the side, so that the picture stays crisp.
PictureArea PlacePicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// The first window size for a screen of the given size: the largest whole multiple of its
// 4:3 shape (640x480 for a 640-pixel-wide screen) that fits the usable desktop, leaving room
// for a title bar; at least one.
void FirstWindowSize(int screenWidth, int desktopWidth, int desktopHeight, int& width, int& height);

// One side of the scaling: every window pixel along it takes the picture pixels it covers in
// proportion to how much of it each covers (in 256ths). At a whole-number scale each window
// pixel covers one picture pixel and the picture stays crisp; otherwise only the window
// pixels on a picture pixel's edge mix two colours, so every stroke keeps the same width.
struct ScaleAxis {
  int source = 0, target = 0;
  std::vector<int> first;   // per window pixel: the first picture pixel it covers
  std::vector<int> count;   // how many it covers
  std::vector<int> offset;  // where its weights start in weights
  std::vector<uint16_t> weights;
};
void BuildScaleAxis(int source, int target, ScaleAxis& axis);

// The window rows [first, end) that show any of the picture rows [pictureFirst, pictureEnd).
void WindowRowsOf(const ScaleAxis& rows, int pictureFirst, int pictureEnd, int& first, int& end);

// Scales the picture (ARGB pixels, columns.source x rows.source) into the window rows
// [firstRow, endRow) of the area: out points at the area's row firstRow, pitch in pixels.
// scratch is working memory kept between calls.
void ScalePicture(const uint32_t* pixels, const ScaleAxis& columns, const ScaleAxis& rows,
                  int firstRow, int endRow, uint32_t* out, int pitch,
                  std::vector<uint32_t>& scratch);

// The window's icon, kIconSize x kIconSize ARGB pixels: a globe half in daylight.
constexpr int kIconSize = 32;
void WindowIcon(uint32_t* pixels);

// The screen pixel under a window point, for a screen of the given size shown in the area;
// points outside the area give the nearest edge pixel.
void WindowToScreen(const PictureArea& area, int windowX, int windowY, int screenWidth,
                    int screenHeight, int& x, int& y);

}  // namespace platform
