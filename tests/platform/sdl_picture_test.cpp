// The window's pixels for the graphics and text screens, and the 4:3 area they are shown in.
#include "platform/sdl/sdl_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

TEST(WindowPicture, PlacedAtAWholeMultipleWhereThatFillsMostOfTheWindow) {
  struct Case {
    int windowWidth, windowHeight, pictureWidth, pictureHeight;
    PictureArea expected;
  };
  const Case cases[] = {
      {1280, 960, 640, 480, {0, 0, 1280, 960}},     // exactly twice
      {1366, 1000, 640, 480, {43, 20, 1280, 960}},  // twice fills over nine tenths
      {1366, 768, 640, 480, {171, 0, 1024, 768}},   // once would leave a third: the 4:3 area
      {1280, 960, 640, 200, {0, 0, 1280, 960}},     // columns twice; rows 4.8 times
      {1000, 600, 640, 200, {100, 0, 800, 600}},    // rows three times; columns 1.25 times
      {800, 400, 640, 200, {133, 0, 533, 400}},     // columns shrunk
  };
  for (const Case& c : cases) {
    const PictureArea a =
        PlacePicture(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight);
    EXPECT_EQ((std::array{a.x, a.y, a.width, a.height}),
              (std::array{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
        << c.windowWidth << "x" << c.windowHeight << " for " << c.pictureWidth << "x"
        << c.pictureHeight;
  }
}

TEST(WindowPicture, FirstWindowIsTheLargestWholeMultipleThatFitsTheDesktop) {
  struct Case {
    int screenWidth, desktopWidth, desktopHeight, width, height;
  };
  const Case cases[] = {
      {640, 1920, 1080, 1280, 960},  // a 1080p desktop: twice, with room for a title bar
      {640, 1920, 1000, 640, 480},   // 960 and a title bar do not fit in 1000
      {640, 3840, 2160, 2560, 1920},
      {720, 1920, 1080, 720, 540},  // 1440x1080 leaves no room for a title bar
      {640, 800, 600, 640, 480},    // never below once
      {640, 320, 240, 640, 480},
  };
  for (const Case& c : cases) {
    int width = 0;
    int height = 0;
    FirstWindowSize(c.screenWidth, c.desktopWidth, c.desktopHeight, width, height);
    EXPECT_EQ(width, c.width) << c.screenWidth << " on " << c.desktopWidth << "x"
                              << c.desktopHeight;
    EXPECT_EQ(height, c.height) << c.screenWidth << " on " << c.desktopWidth << "x"
                                << c.desktopHeight;
  }
}

// How much of the window's width each picture pixel gets, in 256ths of a window pixel.
std::vector<int> CoveragePerPicturePixel(const ScaleAxis& axis) {
  std::vector<int> total(static_cast<size_t>(axis.source), 0);
  for (int i = 0; i < axis.target; ++i) {
    const auto at = static_cast<size_t>(i);
    for (int k = 0; k < axis.count[at]; ++k) {
      total[static_cast<size_t>(axis.first[at] + k)] +=
          axis.weights[static_cast<size_t>(axis.offset[at] + k)];
    }
  }
  return total;
}

TEST(WindowPicture, ScalingGivesEveryPicturePixelTheSameWidth) {
  struct Case {
    int source, target;
  };
  const Case cases[] = {{640, 1280}, {640, 800}, {200, 480}, {200, 960}, {640, 533}, {350, 240}};
  for (const Case& c : cases) {
    ScaleAxis axis;
    BuildScaleAxis(c.source, c.target, axis);
    ASSERT_EQ(axis.target, c.target);
    for (int i = 0; i < c.target; ++i) {
      const auto at = static_cast<size_t>(i);
      int sum = 0;
      for (int k = 0; k < axis.count[at]; ++k) {
        sum += axis.weights[static_cast<size_t>(axis.offset[at] + k)];
      }
      ASSERT_EQ(sum, 256) << c.source << " to " << c.target << ", window pixel " << i;
      ASSERT_GE(axis.first[at], 0);
      ASSERT_LE(axis.first[at] + axis.count[at], c.source);
    }
    // a one-pixel stroke anywhere covers target/source window pixels, give or take rounding
    const double exact = 256.0 * c.target / c.source;
    for (int width : CoveragePerPicturePixel(axis)) {
      EXPECT_NEAR(width, exact, 2.0) << c.source << " to " << c.target;
    }
  }
}

TEST(WindowPicture, WholeNumberScaleRepeatsPixelsAndAFractionBlendsOnlyTheEdges) {
  // one lit column at x = 3 of 8, shown in 16 (twice) and in 10 (1.25 times)
  uint32_t row[8];
  for (uint32_t& p : row) p = kUnlitPixel;
  row[3] = kLitPixel;
  ScaleAxis once;
  BuildScaleAxis(1, 1, once);
  std::vector<uint32_t> scratch;

  ScaleAxis twice;
  BuildScaleAxis(8, 16, twice);
  uint32_t out[16];
  ScalePicture(row, twice, once, 0, 1, out, 16, scratch);
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(out[x], x == 6 || x == 7 ? kLitPixel : kUnlitPixel) << "twice, x " << x;
  }

  ScaleAxis fraction;
  BuildScaleAxis(8, 10, fraction);
  uint32_t mixed[10];
  ScalePicture(row, fraction, once, 0, 1, mixed, 10, scratch);
  // the column covers [3.75, 5) of the window: a quarter of pixel 3 and all of pixel 4
  int grey = 0;
  for (int x = 0; x < 10; ++x) {
    const uint32_t level = mixed[x] & 0xFF;
    EXPECT_EQ(mixed[x], 0xFF000000 | level * 0x010101) << "not a grey at " << x;
    grey += static_cast<int>(level);
    if (x == 4) {
      EXPECT_EQ(mixed[x], kLitPixel);
    } else if (x != 3) {
      EXPECT_EQ(mixed[x], kUnlitPixel) << x;
    }
  }
  EXPECT_NEAR(grey, 255 * 1.25, 2);  // the stroke's width: 1.25 window pixels
}

TEST(WindowPicture, ChangedPictureRowsMapToTheWindowRowsShowingThem) {
  ScaleAxis rows;
  BuildScaleAxis(200, 480, rows);  // 2.4 window rows a picture row
  int first = 0;
  int end = 0;
  WindowRowsOf(rows, 10, 11, first, end);  // [24, 26.4)
  EXPECT_EQ(first, 24);
  EXPECT_EQ(end, 27);
  WindowRowsOf(rows, 190, 200, first, end);  // [456, 480)
  EXPECT_EQ(first, 456);
  EXPECT_EQ(end, 480);
  // a band drawn alone equals the same rows of the whole picture drawn at once
  std::vector<uint32_t> picture(4 * 200);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = i % 7 == 0 ? kLitPixel : kUnlitPixel;
  ScaleAxis columns;
  BuildScaleAxis(4, 6, columns);
  std::vector<uint32_t> whole(6 * 480);
  std::vector<uint32_t> band(6 * 3);
  std::vector<uint32_t> scratch;
  ScalePicture(picture.data(), columns, rows, 0, 480, whole.data(), 6, scratch);
  ScalePicture(picture.data(), columns, rows, 24, 27, band.data(), 6, scratch);
  EXPECT_TRUE(std::equal(band.begin(), band.end(), whole.begin() + 24 * 6));
}

}  // namespace
}  // namespace platform
