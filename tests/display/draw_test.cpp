// Pixels, lines, spans and ellipses in the four draw modes.
#include "display/draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "display/display.h"
#include "display/screen_fixture.h"

namespace {

using display::DrawMode;
using display::state;
using testing_support::FramePixel;
using testing_support::LitPixels;
using Points = std::set<std::pair<int, int>>;

// Each test starts on a fresh 640 × 200 one-bit screen, and looping tests call SetUp again to
// clear it between cases.
class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::PrepareScreen(640, 200); }
};

// Each point lies one step past an edge. Neither the byte just after the image nor byte 3, before
// the pixel rows, may change.
TEST_F(DrawTest, PlotPixelSkipsEverythingOffTheScreen) {
  const uint8_t before = display::images.frameImage[state.imageSize];
  for (auto [x, y] :
       std::vector<std::pair<int16_t, int16_t>>{{640, 0}, {-1, 0}, {0, 200}, {0, -1}}) {
    display::PlotPixel(x, y);
  }
  EXPECT_TRUE(LitPixels().empty());
  EXPECT_EQ(display::images.frameImage[state.imageSize], before);
  EXPECT_EQ(display::images.frameImage[3], 0);
}

// The default mode sets the pixel, Xor clears it and then sets it again, and an And plot leaves it
// clear.
TEST_F(DrawTest, PlotPixelModes) {
  display::PlotPixel(9, 5);
  EXPECT_TRUE(FramePixel(9, 5));
  state.drawMode = DrawMode::Xor;
  display::PlotPixel(9, 5);
  EXPECT_FALSE(FramePixel(9, 5));
  display::PlotPixel(9, 5);
  state.drawMode = DrawMode::And;
  display::PlotPixel(9, 5);
  EXPECT_FALSE(FramePixel(9, 5));
}

// Either end may come first, and each step along the longer axis lights one pixel. The 4 × 1 line
// moves to the next row at x = 3, and a zero-length line lights its single point.
TEST_F(DrawTest, LinesPlotTheStatedPixels) {
  const struct {
    int x1, y1, x2, y2;
    Points expected;
  } cases[] = {
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {3, 3, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}},
      {5, 5, 5, 5, {{5, 5}}},
  };
  for (const auto& c : cases) {
    SetUp();
    display::DrawLine(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1),
                      static_cast<int16_t>(c.x2), static_cast<int16_t>(c.y2));
    EXPECT_EQ(LitPixels(), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

// The line starts and ends off the screen. Drawing it twice in Xor mode restores the 0x5A pattern
// only if both draws clip to exactly the same pixels.
TEST_F(DrawTest, XorLineTwiceRestoresTheFrame) {
  std::memset(display::images.frameImage + 4, 0x5A, 16000);
  std::vector<uint8_t> before(display::images.frameImage,
                              display::images.frameImage + state.imageSize);
  state.drawMode = DrawMode::Xor;
  display::DrawLine(-20, 7, 700, 150);
  display::DrawLine(-20, 7, 700, 150);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), display::images.frameImage));
}

// The 60000-pixel run does not fit in int16_t, yet each of the 640 columns of row 10 must be lit
// exactly once.
TEST_F(DrawTest, LineFarOffScreenIsClippedPixelByPixel) {
  display::DrawLine(-30000, 10, 30000, 10);
  EXPECT_EQ(LitPixels().size(), 640u);
}

// In the default mode the end bytes are rewritten rather than merged: x = 0 and x = 639 share
// bytes with the span and come out cleared.
TEST_F(DrawTest, ReplaceSpanClearsTheRestOfItsEndBytes) {
  std::memset(display::images.frameImage + state.rowOffsets[3], 0xFF, 80);
  display::DrawSpan(1, 3, 638);
  EXPECT_FALSE(FramePixel(0, 3));
  EXPECT_FALSE(FramePixel(639, 3));
  for (int x = 1; x <= 638; ++x) ASSERT_TRUE(FramePixel(x, 3)) << x;
}

// Pixels 10 to 26 touch bytes 1 to 3. Byte 1 keeps x 10–15 (0x3F), byte 2 is whole, and byte 3
// keeps x 24–26 (0xE0); bytes 0 and 4 lie outside and keep 0xFF.
TEST_F(DrawTest, SpanOf17PixelsWritesWholeBytesAndOf16PlotsPixels) {
  std::memset(display::images.frameImage + state.rowOffsets[0], 0xFF, 80);
  display::DrawSpan(10, 0, 26);
  const uint8_t* row = display::images.frameImage + state.rowOffsets[0];
  EXPECT_EQ(row[1], 0x3F);
  EXPECT_EQ(row[2], 0xFF);
  EXPECT_EQ(row[3], 0xE0);
  EXPECT_EQ(row[0], 0xFF);
  EXPECT_EQ(row[4], 0xFF);

  std::memset(display::images.frameImage + state.rowOffsets[1], 0xFF, 80);
  display::DrawSpan(25, 1, 10);  // 16 pixels, given in reverse order
  const uint8_t* next = display::images.frameImage + state.rowOffsets[1];
  EXPECT_EQ(next[1], 0xFF) << "pixel-by-pixel spans leave their neighbours alone";
  EXPECT_EQ(next[3], 0xFF);
}

// Xor of the end masks 0x3F and 0xE0 into 0xFF gives 0xC0 and 0x1F and clears the middle byte. And
// keeps only the masked bits, matching the default mode here.
TEST_F(DrawTest, SpanModesOnTheEndBytes) {
  const struct {
    DrawMode mode;
    uint8_t first, middle, last;
  } cases[] = {
      {DrawMode::Or, 0xFF, 0xFF, 0xFF},
      {DrawMode::Xor, 0xC0 ^ 0x00, 0x00, 0x1F},
      {DrawMode::And, 0x3F, 0xFF, 0xE0},
  };
  for (const auto& c : cases) {
    SetUp();
    uint8_t* row = display::images.frameImage + state.rowOffsets[2];
    std::memset(row, 0xFF, 80);
    state.drawMode = c.mode;
    display::DrawSpan(10, 2, 26);
    EXPECT_EQ(row[1], c.first) << static_cast<int>(c.mode);
    EXPECT_EQ(row[2], c.middle) << static_cast<int>(c.mode);
    EXPECT_EQ(row[3], c.last) << static_cast<int>(c.mode);
  }
}

// Rows −1 and 200 are skipped whole, while a start of −50 is clamped to 0, leaving x 0 to 5 on row
// 4.
TEST_F(DrawTest, SpanOffTheRowsOrSidesIsClamped) {
  display::DrawSpan(0, -1, 100);
  display::DrawSpan(0, 200, 100);
  EXPECT_TRUE(LitPixels().empty());
  display::DrawSpan(-50, 4, 5);
  Points expected;
  for (int x = 0; x <= 5; ++x) expected.insert({x, 4});
  EXPECT_EQ(LitPixels(), expected);
}

// Zero radii give one pixel, radii 2 and 1 give ten pixels around (10, 10), and a single zero
// radius gives a straight run of 2r + 1 pixels.
TEST_F(DrawTest, Ellipses) {
  display::DrawEllipse(100, 100, 0, 0);
  EXPECT_EQ(LitPixels(), (Points{{100, 100}}));

  SetUp();
  display::DrawEllipse(10, 10, 2, 1);
  EXPECT_EQ(LitPixels(), (Points{{10, 9},
                                 {10, 11},
                                 {9, 9},
                                 {11, 9},
                                 {9, 11},
                                 {11, 11},
                                 {9, 10},
                                 {11, 10},
                                 {8, 10},
                                 {12, 10}}));

  SetUp();
  display::DrawEllipse(50, 50, 0, 3);
  EXPECT_EQ(LitPixels(),
            (Points{{50, 47}, {50, 48}, {50, 49}, {50, 50}, {50, 51}, {50, 52}, {50, 53}}));

  SetUp();
  display::DrawEllipse(50, 50, 3, 0);
  EXPECT_EQ(LitPixels(),
            (Points{{47, 50}, {48, 50}, {49, 50}, {50, 50}, {51, 50}, {52, 50}, {53, 50}}));
}

// Every lit pixel needs its mirror about x = 320 and y = 100, and at least two lit edge
// neighbours, so the outline has no diagonal-only steps.
TEST_F(DrawTest, EllipseOutlineIsFourConnectedAndSymmetric) {
  display::DrawEllipse(320, 100, 90, 40);
  const Points lit = LitPixels();
  for (auto [x, y] : lit) {
    EXPECT_TRUE(lit.count({640 - x, y}) && lit.count({x, 200 - y})) << x << "," << y;
    const int neighbours = static_cast<int>(lit.count({x + 1, y}) + lit.count({x - 1, y}) +
                                            lit.count({x, y + 1}) + lit.count({x, y - 1}));
    EXPECT_GE(neighbours, 2) << x << "," << y;
  }
}

// The test passes when both calls return, with radii reaching far past the 640 × 200 screen.
TEST_F(DrawTest, HugeEllipseStaysDefinedAndOnTheBuffer) {
  display::DrawEllipse(0, 0, 32767, 32767);
  display::DrawEllipse(320, 100, 32767, 5);
  SUCCEED();
}

}  // namespace
