// The run tables, the byte-wise flood fill against a plain pixel-by-pixel fill, the overflow of
// its pending seeds, and the image exclusive-or.
#include "suntime/floodfill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "display/display.h"
#include "display/draw.h"
#include "suntime/map_fixture.h"

namespace {

using display::state;
using testing_support::FramePixel;

std::vector<uint8_t> Seeds(uint8_t b) {
  const suntime::RunSeedList& list = suntime::runSeeds[b];
  return std::vector<uint8_t>(list.position, list.position + list.count);
}

TEST(RunTablesTest, ExampleRows) {
  EXPECT_EQ(suntime::runMask[0][0x00], 0xFF);
  EXPECT_EQ(suntime::runMask[0][0x01], 0xFE);
  EXPECT_EQ(suntime::runMask[0][0x02], 0xFC);
  EXPECT_EQ(suntime::runMask[0][0x80], 0x00);
  EXPECT_EQ(suntime::runMask[7][0x80], 0x7F);
  EXPECT_EQ(suntime::runMask[3][0x81], 0x7E);
  EXPECT_EQ(suntime::runMask[4][0x24], 0x18);
  EXPECT_EQ(suntime::runMask[5][0x24], 0x00);

  EXPECT_EQ(Seeds(0x00), (std::vector<uint8_t>{7}));
  EXPECT_EQ(Seeds(0x01), (std::vector<uint8_t>{0}));
  EXPECT_EQ(Seeds(0x7E), (std::vector<uint8_t>{0, 7}));
  EXPECT_EQ(Seeds(0x55), (std::vector<uint8_t>{0, 2, 4, 6}));
  EXPECT_EQ(Seeds(0xAA), (std::vector<uint8_t>{1, 3, 5, 7}));
  EXPECT_EQ(Seeds(0x81), (std::vector<uint8_t>{1}));
  EXPECT_EQ(Seeds(0xFF), (std::vector<uint8_t>{}));
}

// Every mask is one run of clear pixels that holds pixel p and cannot grow.
TEST(RunTablesTest, MasksAreMaximalClearRuns) {
  for (int p = 0; p < 8; ++p) {
    for (int b = 0; b < 256; ++b) {
      const uint8_t m = suntime::runMask[p][b];
      const uint8_t bit = static_cast<uint8_t>(0x80 >> p);
      if (b & bit) {
        EXPECT_EQ(m, 0) << p << " " << b;
        continue;
      }
      EXPECT_EQ(m & b, 0) << p << " " << b;
      EXPECT_NE(m & bit, 0) << p << " " << b;
      const uint8_t grown = static_cast<uint8_t>(m | (m << 1) | (m >> 1));
      EXPECT_EQ(grown & ~m & ~b & 0xFF, 0) << p << " " << b;     // both neighbours set or edge
      EXPECT_EQ(m & (m + (m & -m)) & 0xFF, 0) << p << " " << b;  // one contiguous run
    }
  }
}

class FloodFillTest : public ::testing::Test {
 protected:
  void SetUp() override { Prepare(640, 350); }

  void Prepare(int width, int height) {
    testing_support::PrepareShading(width, height);
    std::memset(display::images.frameImage, 0, sizeof display::images.frameImage);
  }

  void SetPixel(int x, int y) {
    display::images.frameImage[state.rowOffsets[y] + x / 8] |=
        static_cast<uint8_t>(0x80 >> (x % 8));
  }

  std::vector<uint8_t> Pixels() const {
    std::vector<uint8_t> lit;
    for (int y = 0; y <= state.maxY; ++y) {
      for (int x = 0; x <= state.maxX; ++x) lit.push_back(FramePixel(x, y));
    }
    return lit;
  }

  // The plain fill: every clear pixel 4-connected to the seed through clear pixels.
  std::vector<uint8_t> ReferenceFill(int x, int y) const {
    std::vector<uint8_t> lit = Pixels();
    const int width = state.maxX + 1;
    if (x < 0 || x > state.maxX || y < 0 || y > state.maxY || lit[y * width + x]) return lit;
    std::vector<std::pair<int, int>> todo{{x, y}};
    lit[y * width + x] = 1;
    while (!todo.empty()) {
      auto [px, py] = todo.back();
      todo.pop_back();
      const std::pair<int, int> next[] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
      for (auto [nx, ny] : next) {
        if (nx < 0 || nx > state.maxX || ny < 0 || ny > state.maxY) continue;
        if (lit[ny * width + nx]) continue;
        lit[ny * width + nx] = 1;
        todo.push_back({nx, ny});
      }
    }
    return lit;
  }

  void ExpectFillLikeReference(int x, int y) {
    const std::vector<uint8_t> expected = ReferenceFill(x, y);
    suntime::FloodFill(static_cast<int16_t>(x), static_cast<int16_t>(y));
    const std::vector<uint8_t> actual = Pixels();
    const int width = state.maxX + 1;
    int wrong = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      if (expected[i] != actual[i] && ++wrong <= 5) {
        ADD_FAILURE() << "seed " << x << "," << y << ": pixel " << i % width << "," << i / width
                      << " should be " << int{expected[i]};
      }
    }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_F(FloodFillTest, EmptyImageIsFilledEntirely) {
  display::images.frameImage[state.imageSize - 2] = 0x12;  // trailing bytes are not pixels
  display::images.frameImage[state.imageSize - 1] = 0x34;
  suntime::FloodFill(100, 200);
  for (int i = 4; i < state.imageSize - 2; ++i) {
    ASSERT_EQ(display::images.frameImage[i], 0xFF) << i;
  }
  EXPECT_EQ(display::images.frameImage[3], 0);
  EXPECT_EQ(display::images.frameImage[state.imageSize - 2], 0x12);
  EXPECT_EQ(display::images.frameImage[state.imageSize - 1], 0x34);
}

TEST_F(FloodFillTest, SeedOnASetPixelOrOffTheScreenChangesNothing) {
  testing_support::FillMapWithPattern(5);
  SetPixel(17, 33);
  const std::vector<uint8_t> before(display::images.frameImage,
                                    display::images.frameImage + sizeof display::images.frameImage);
  const std::pair<int, int> seeds[] = {{17, 33}, {-1, 0}, {640, 0}, {0, -1}, {0, 350}, {-3000, 9}};
  for (auto [x, y] : seeds) {
    suntime::FloodFill(static_cast<int16_t>(x), static_cast<int16_t>(y));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), display::images.frameImage))
        << x << "," << y;
  }
}

// Row 10 is a closed corridor; the row below it is cut by a single set pixel. The run beyond
// the cut starts a new byte while the fill is already running through it, so it needs a seed
// of its own, in either direction of the fill.
TEST_F(FloodFillTest, RunCutAtAByteEdgeInTheNeighbourRowIsReached) {
  const struct {
    int cutX, seedX;
  } cases[] = {{15, 2}, {15, 60}, {16, 2}, {16, 60}, {23, 40}, {8, 3}};
  for (const auto& c : cases) {
    Prepare(640, 350);
    display::DrawSpan(0, 9, 639);
    display::DrawSpan(64, 10, 639);
    display::DrawSpan(64, 11, 639);
    display::DrawSpan(0, 12, 639);
    SetPixel(c.cutX, 11);
    ExpectFillLikeReference(c.seedX, 10);
    EXPECT_TRUE(FramePixel(c.cutX - 1, 11)) << c.cutX << " from " << c.seedX;
    EXPECT_TRUE(FramePixel(c.cutX + 1, 11)) << c.cutX << " from " << c.seedX;
  }
}

// Small screens get scattered pixels of varying density; the full-size screen gets lines and
// ellipses, the kind of boundary the shading draws. (Dense scatter over a full screen leaves
// more pending seeds than the store holds.)
TEST_F(FloodFillTest, ShapesFillLikeThePlainFill) {
  uint32_t seed = 1;
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (int round = 0; round < 60; ++round) {
    const bool small = round % 2 == 0;
    Prepare(small ? 128 : 640, small ? 64 : 480);
    auto randomX = [&] { return static_cast<int16_t>(next() % (state.maxX + 1)); };
    auto randomY = [&] { return static_cast<int16_t>(next() % (state.maxY + 1)); };
    if (small) {
      const uint32_t density = 5 + next() % 40;
      for (int y = 0; y <= state.maxY; ++y) {
        for (int x = 0; x <= state.maxX; ++x) {
          if (next() % 100 < density) SetPixel(x, y);
        }
      }
    }
    for (int k = 0; k < 12; ++k) display::DrawLine(randomX(), randomY(), randomX(), randomY());
    for (int k = 0; k < 6; ++k) {
      display::DrawEllipse(randomX(), randomY(), static_cast<int16_t>(next() % 200),
                           static_cast<int16_t>(next() % 150));
    }
    ExpectFillLikeReference(randomX(), randomY());
    if (HasFailure()) return;
  }
}

using FloodFillDeathTest = FloodFillTest;

TEST_F(FloodFillDeathTest, StoreOverflowStopsWithError202) {
  // Clear rows alternate with rows of single clear pixels: every clear row seeds each of the 320
  // pixels in both neighbouring rows, far more than the store holds.
  for (int y = 1; y <= state.maxY; y += 2) {
    for (int x = 1; x <= state.maxX; x += 2) SetPixel(x, y);
  }
  EXPECT_EXIT(suntime::FloodFill(0, 0), ::testing::ExitedWithCode(202), "");
}

TEST(XorImageDataTest, CombinesPixelDataAndTrailingBytesButNotTheHeader) {
  testing_support::PrepareScreen(640, 200);
  std::vector<uint8_t> source(state.imageSize + 8), target(state.imageSize + 8);
  for (size_t i = 0; i < source.size(); ++i) {
    source[i] = static_cast<uint8_t>(i * 7 + 3);
    target[i] = static_cast<uint8_t>(i * 13 + 1);
  }
  const std::vector<uint8_t> before = target;
  suntime::XorImageData(source.data(), target.data());
  for (size_t i = 0; i < target.size(); ++i) {
    const bool pixelData = i >= 4 && i < size_t{state.imageSize};
    EXPECT_EQ(target[i], pixelData ? before[i] ^ source[i] : before[i]) << i;
  }
}

}  // namespace
