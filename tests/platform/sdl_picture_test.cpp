// The window's pixels for the graphics and text screens, and the 4:3 area they are shown in.
#include "platform/sdl/sdl_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace platform {
namespace {

TEST(WindowPicture, GraphicsBitsAreLitWhiteFromTheLeftmostBitSeven) {
  const uint8_t rows[] = {0x80, 0x01, 0x00, 0xFF};  // 16x2
  uint32_t pixels[32];
  GraphicsToPixels(rows, 16, 2, pixels);
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(pixels[x], x == 0 || x == 15 ? kLitPixel : kUnlitPixel) << "row 0, x " << x;
    EXPECT_EQ(pixels[16 + x], x >= 8 ? kLitPixel : kUnlitPixel) << "row 1, x " << x;
  }
  const uint8_t narrow[] = {0x80, 0x10, 0x00, 0xF0};  // 12x2: rows end inside a byte
  GraphicsToPixels(narrow, 12, 2, pixels);
  for (int x = 0; x < 12; ++x) {
    EXPECT_EQ(pixels[x], x == 0 || x == 11 ? kLitPixel : kUnlitPixel) << "narrow row 0, x " << x;
    EXPECT_EQ(pixels[12 + x], x >= 8 ? kLitPixel : kUnlitPixel) << "narrow row 1, x " << x;
  }
}

class TextPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(PLATFORM_TEXT_FONT, std::ios::binary);
    font_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_EQ(font_.size(), 256u * kTextCellHeight);
    for (TextCell& cell : cells_) cell = TextCell{' ', 0x07};
  }

  // Checks one cell against the font file's glyph in the given colours.
  void ExpectCell(int column, int row, uint8_t character, uint32_t foreground, uint32_t background,
                  bool cursor) {
    for (int gy = 0; gy < kTextCellHeight; ++gy) {
      const uint8_t bits =
          cursor && gy >= 12 ? 0xFF : static_cast<uint8_t>(font_[character * kTextCellHeight + gy]);
      for (int gx = 0; gx < kTextCellWidth; ++gx) {
        const int x = column * kTextCellWidth + gx;
        const int y = row * kTextCellHeight + gy;
        const uint32_t expected = (bits & (0x80 >> gx)) != 0 ? foreground : background;
        ASSERT_EQ(pixels_[static_cast<size_t>(y * kTextCanvasWidth + x)], expected)
            << "cell " << column << "," << row << " pixel " << gx << "," << gy;
      }
    }
  }

  std::vector<char> font_;
  TextCell cells_[kTextRows * kTextColumns];
  std::vector<uint32_t> pixels_ =
      std::vector<uint32_t>(static_cast<size_t>(kTextCanvasWidth * kTextCanvasHeight));
};

TEST_F(TextPicture, CellsShowTheFontsGlyphsInTheAttributesColours) {
  struct CellCase {
    int column, row;
    uint8_t character, attribute;
    uint32_t foreground, background;
  };
  const CellCase cases[] = {
      {0, 0, 'A', 0x1E, 0xFFFFFF55, 0xFF0000AA},     // yellow on blue
      {79, 24, 0x82, 0x4F, 0xFFFFFFFF, 0xFFAA0000},  // code page 437 e-acute, white on red
      {10, 3, 'g', 0x9F, 0xFFFFFFFF, 0xFF0000AA},    // the blink bit is not a background colour
      {40, 12, 219, 0x06, 0xFFAA5500, 0xFF000000},   // brown, as colour monitors showed dark yellow
  };
  for (const CellCase& c : cases) {
    cells_[c.row * kTextColumns + c.column] = {c.character, c.attribute};
  }
  TextToPixels(cells_, -1, -1, pixels_.data());
  for (const CellCase& c : cases) {
    ExpectCell(c.column, c.row, c.character, c.foreground, c.background, false);
  }
  ExpectCell(1, 0, ' ', TextColour(7), TextColour(0), false);
}

TEST_F(TextPicture, CursorUnderlinesItsCellInTheForegroundColour) {
  cells_[4 * kTextColumns + 5] = {'x', 0x1F};
  TextToPixels(cells_, 5, 4, pixels_.data());
  ExpectCell(5, 4, 'x', TextColour(15), TextColour(1), true);
  ExpectCell(6, 4, ' ', TextColour(7), TextColour(0), false);
}

TEST(WindowPicture, PictureKeeps4To3CentredAndTheMouseMapsBackToScreenPixels) {
  struct FitCase {
    int windowWidth, windowHeight;
    PictureArea area;
  };
  const FitCase fits[] = {
      {640, 480, {0, 0, 640, 480}},
      {800, 400, {133, 0, 533, 400}},  // wide: grey left and right
      {500, 600, {0, 112, 500, 375}},  // tall: grey above and below
  };
  for (const FitCase& f : fits) {
    const PictureArea a = FitPicture(f.windowWidth, f.windowHeight);
    EXPECT_EQ(a.x, f.area.x) << f.windowWidth << "x" << f.windowHeight;
    EXPECT_EQ(a.y, f.area.y) << f.windowWidth << "x" << f.windowHeight;
    EXPECT_EQ(a.width, f.area.width) << f.windowWidth << "x" << f.windowHeight;
    EXPECT_EQ(a.height, f.area.height) << f.windowWidth << "x" << f.windowHeight;
  }
  struct MouseCase {
    int windowX, windowY, x, y;
  };
  const PictureArea wide{133, 0, 533, 400};  // a 640x200 screen in an 800x400 window
  const MouseCase points[] = {
      {133, 0, 0, 0},       {400, 200, 320, 100},
      {665, 399, 638, 199}, {20, 10, 0, 5},  // left of the picture: its left edge
      {799, -5, 639, 0},
  };
  for (const MouseCase& p : points) {
    int x = -1;
    int y = -1;
    WindowToScreen(wide, p.windowX, p.windowY, 640, 200, x, y);
    EXPECT_EQ(x, p.x) << p.windowX << "," << p.windowY;
    EXPECT_EQ(y, p.y) << p.windowX << "," << p.windowY;
  }
}

}  // namespace
}  // namespace platform
