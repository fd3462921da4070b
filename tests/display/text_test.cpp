// Glyph drawing with opaque and transparent backgrounds, font loading on first use, clipping.
#include "display/text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/display.h"
#include "display/screen_fixture.h"
#include "support/working_folder.h"

namespace {

using display::DrawMode;
using display::state;
using testing_support::FramePixel;

// Font files in a temporary working folder: glyph c is a solid block for 'A', empty for ' '
// and a single left pixel column for '|'.
class TextTest : public ::testing::Test {
 protected:
  // Each run writes every font file again and resets the screen to 640x350; the tests below that
  // loop call it once more per pass so that each pass starts from the same state.
  void SetUp() override {
    for (int font = 0; font < display::kFontCount; ++font) WriteFont(font);
    testing_support::PrepareScreen(640, 350);
  }
  static void WriteFont(int font) {
    const display::FontInfo& info = display::FontOf(font);
    // One byte per glyph row and 256 glyphs, so glyph c starts at byte c * rows; bit 0x80 is the
    // leftmost pixel, matching the mask in FramePixel.
    std::string bytes(static_cast<size_t>(256 * info.rows), '\0');
    for (int row = 0; row < info.rows; ++row) {
      bytes[static_cast<size_t>('A' * info.rows + row)] = static_cast<char>(0xFF);
      bytes[static_cast<size_t>('|' * info.rows + row)] = static_cast<char>(0x80);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any test reads it.
    std::ofstream(info.fileName, std::ios::binary) << bytes;
  }
  // Pixels of row y that changed against a frame filled with fill.
  static int ChangedInRow(int y, uint8_t fill) {
    int changed = 0;
    // Every byte was filled with fill, so the expected bit of column x is that byte masked with
    // 0x80 >> (x % 8).
    for (int x = 0; x < 640; ++x) changed += FramePixel(x, y) != ((fill & (0x80 >> (x % 8))) != 0);
    return changed;
  }
  testing_support::WorkingFolder workingFolder_;
};

// At x=16 the cell fills byte 2 exactly; at x=19 it spans bytes 2 and 3, which tests the split
// across bytes. The default font is 14 rows high (rows 10 to 23) and the cursor moves 8 pixels, so
// 16 becomes 24.
TEST_F(TextTest, OpaqueGlyphChangesExactlyItsCell) {
  for (int x : {16, 19}) {
    SetUp();
    std::memset(display::images.frameImage + 4, 0xFF, 350 * 80);
    state.textBackground = 0;
    int16_t cx = static_cast<int16_t>(x);
    display::DrawGlyph(cx, 10, ' ');
    EXPECT_EQ(cx, x + 8);
    for (int y = 10; y < 24; ++y) {
      for (int px = 0; px < 640; ++px) {
        const bool inCell = px >= x && px <= x + 7;
        ASSERT_EQ(FramePixel(px, y), !inCell) << "x=" << x << " pixel " << px << "," << y;
      }
    }
    EXPECT_EQ(ChangedInRow(9, 0xFF), 0);
    EXPECT_EQ(ChangedInRow(24, 0xFF), 0);
  }
}

// A background of 255 is transparent: the spaces leave the 0xA5 pattern untouched, and the mode is
// left at Or instead of the Replace set before.
TEST_F(TextTest, TransparentSpaceChangesNothingAndLeavesOrMode) {
  std::memset(display::images.frameImage + 4, 0xA5, 350 * 80);
  state.textBackground = 255;
  state.drawMode = DrawMode::Replace;
  display::DrawText(3, 3, "   ");
  for (int y = 0; y < 350; ++y) ASSERT_EQ(ChangedInRow(y, 0xA5), 0) << y;
  EXPECT_EQ(state.drawMode, DrawMode::Or);
}

TEST_F(TextTest, OpaqueBackgroundKeepsTheCallersMode) {
  state.textBackground = 0;
  state.drawMode = DrawMode::Replace;
  display::DrawText(0, 0, "A");
  EXPECT_EQ(state.drawMode, DrawMode::Replace);
  state.drawMode = DrawMode::Xor;
  display::DrawText(0, 20, "A");
  EXPECT_EQ(state.drawMode, DrawMode::Xor);
}

// The frame starts all lit; the glyph's single column at x=8 is inverted to unlit, the other 7
// pixels of the cell are cleared by the opaque background, and x=16 lies outside the cell.
TEST_F(TextTest, XorGlyphInvertsAndOpaqueCellIsStillCleared) {
  std::memset(display::images.frameImage + 4, 0xFF, 350 * 80);
  state.textBackground = 0;
  state.drawMode = DrawMode::Xor;
  display::DrawText(8, 0, "|");
  EXPECT_FALSE(FramePixel(8, 0));  // the glyph's column inverted from lit
  EXPECT_FALSE(FramePixel(9, 0));  // the rest of the cell cleared
  EXPECT_TRUE(FramePixel(16, 0));
}

// The second call would fail if the file were read again, so lit pixels prove the glyph came from
// memory; font 3 has 6 rows, so 'A' lights rows 10 to 15 only.
TEST_F(TextTest, FontIsReadOnFirstUseOnly) {
  state.fontIndex = 3;
  display::DrawText(0, 0, "A");
  EXPECT_TRUE(state.fontLoaded[3]);
  std::filesystem::remove("4x6.fon");
  display::DrawText(0, 10, "A");  // would stop the program if it read the file again
  EXPECT_TRUE(FramePixel(0, 10));
  for (int row = 0; row < 6; ++row) EXPECT_TRUE(FramePixel(7, 10 + row));
  EXPECT_FALSE(FramePixel(0, 16));
}

// The default font's file is removed, so a load would stop the program; the empty string must
// return before reading it.
TEST_F(TextTest, EmptyTextReadsNoFont) {
  std::filesystem::remove("14x9.fon");
  display::DrawText(0, 0, "");
  EXPECT_FALSE(state.fontLoaded[0]);
}

// The cells at (636,345), (-5,-6) and (-30000,100) lie partly or wholly off the screen, and the
// byte just past the image must keep its value. At -5 the first cell covers x -5..2 and rows
// -6..7, and the second starts at x=3, so (10,7) is its last column.
TEST_F(TextTest, TextReachingPastTheScreenDrawsNothingOutsideIt) {
  state.textBackground = 0;
  const uint8_t guard = display::images.frameImage[state.imageSize];
  std::memset(display::images.frameImage + 4, 0x00, 350 * 80);
  display::DrawText(636, 345, "AAAA");
  display::DrawText(-5, -6, "AA");
  display::DrawText(-30000, 100, "A");
  EXPECT_EQ(display::images.frameImage[state.imageSize], guard);
  EXPECT_TRUE(FramePixel(639, 349));
  EXPECT_TRUE(FramePixel(636, 345));
  EXPECT_TRUE(FramePixel(0, 0));   // part of the cell at -5 that lies on the screen
  EXPECT_TRUE(FramePixel(10, 7));  // second glyph at x=3
  for (int x = 0; x < 640; ++x) ASSERT_FALSE(FramePixel(x, 101)) << x;
}

// Exit code 2 when the file is missing.
TEST_F(TextTest, MissingFontStopsWithFileNotFound) {
  std::filesystem::remove("8x9.fon");
  state.fontIndex = 1;
  EXPECT_EXIT(display::DrawText(0, 0, "A"), ::testing::ExitedWithCode(2), "");
}

// 1000 bytes is less than the 256 * 8 = 2048 an 8-row font needs, which gives exit code 100.
TEST_F(TextTest, ShortFontFileStopsWithReadError) {
  std::ofstream("8x8.fon", std::ios::binary) << std::string(1000, '\0');
  state.fontIndex = 2;
  EXPECT_EXIT(display::DrawText(0, 0, "A"), ::testing::ExitedWithCode(100), "");
}

}  // namespace
