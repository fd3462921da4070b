// The pointer: keys and the mouse moving it, the button bits, the blink, and markers that put
// the screen back exactly; none of it touches the program's images.
#include "display/pointer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/screen_fixture.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/system.h"

namespace {

using display::pointerState;

class PointerTest : public ::testing::Test {
 protected:
  // The headless platform on a CGA screen with the given input script, the pointer probed.
  void Start(const std::string& script) {
    // Each Start makes a new temporary folder for the script. The variables select headless video,
    // that script and a fixed clock, and the two unset ones keep earlier settings out.
    char pattern[] = "/tmp/heliomap-pointer-XXXXXX";
    folder_ = mkdtemp(pattern);
    const std::string path = folder_ + "/script";
    std::ofstream(path) << script;
    setenv("HELIOMAP_VIDEO", "headless", 1);
    setenv("HELIOMAP_SCRIPT", path.c_str(), 1);
    setenv("HELIOMAP_CLOCK", "2001-02-03 04:05:06", 1);
    unsetenv("HELIOMAP_OUT");
    unsetenv("HELIOMAP_MAX_FRAMES");
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // The platform and graphics start before PrepareScreen. ResetPointer clears the pointer state
    // before PointerInit probes it.
    platform::InitPlatform(1, argv, "test");
    platform::InitGraph(1, 4);
    testing_support::PrepareScreen(640, 200);
    display::ResetPointer();
    display::PointerInit();
  }
  // Looping tests call TearDown after each case themselves, since every Start creates a new
  // folder.
  void TearDown() override {
    unsetenv("HELIOMAP_SCRIPT");
    std::filesystem::remove_all(folder_);
  }
  static std::vector<uint8_t> Screen() {
    std::vector<uint8_t> image(platform::ImageSize(0, 0, 639, 199));
    platform::GetImage(0, 0, 639, 199, image.data());
    return image;
  }
  // Presents a whole frame of a pattern, which also lets a "frame 1" line of the script pass.
  static void PresentPattern() {
    // The header stores 639 and 199 as little-endian words, and the formula fills the rest with a
    // pattern that differs from byte to byte.
    std::vector<uint8_t> image(platform::ImageSize(0, 0, 639, 199), 0);
    image[0] = 639 & 0xFF;
    image[1] = 639 >> 8;
    image[2] = 199;
    for (size_t i = 4; i + 2 < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 37 + i / 80);
    platform::PutImage(0, 0, image.data(), platform::PutMode::Copy);
  }
  // Idles until bit 2 of the tick byte is as wanted.
  static void WaitForBlinkPhase(bool visible) {
    while (((platform::TimerTicks() & 4) != 0) != visible) platform::Idle();
  }

  std::string folder_;
};

// Arrows step 1 and Shift or Ctrl steps 8. Home and End set the caller's position to (1, 0) and
// (639, 199), while the pointer itself stays 8 pixels in from the corner.
TEST_F(PointerTest, KeysStepThePointer) {
  const struct {
    const char* script;
    int16_t x, y;            // the caller's position after one poll from (100, 100)
    int16_t shownX, shownY;  // the pointer's own position
  } cases[] = {
      {"key Right\n", 101, 100, 101, 100},
      {"hold Shift\nkey Right\n", 108, 100, 108, 100},
      {"hold Shift\nkey Up\n", 100, 92, 100, 92},
      {"key Right Right Down\n", 102, 101, 102, 101},
      {"key 4 2\n", 92, 108, 92, 108},
      {"key C-Right\n", 108, 100, 108, 100},
      {"key C-Home\n", 100, 99, 100, 99},
      {"key Home\n", 1, 0, 8, 8},
      {"key End\n", 639, 199, 631, 191},
      {"key q\n", 100, 100, 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Start(c.script);
    int16_t x = 100;
    int16_t y = 100;
    // Buttons start as 0xFFFF and must read 0, so a poll sets them outright rather than adding
    // bits.
    uint16_t buttons = 0xFFFF;
    display::PointerPoll(x, y, buttons);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(pointerState.x, c.shownX);
    EXPECT_EQ(pointerState.y, c.shownY);
    EXPECT_EQ(buttons, 0);
    TearDown();
  }
}

// Keys, modifiers and mouse buttons share bits: left 0x01, right 0x02, middle 0x04, then letter
// and punctuation keys 0x10 to 0x80. Two keys in one poll combine, so 0x01 | 0x10 = 0x11.
TEST_F(PointerTest, ButtonBits) {
  const struct {
    const char* script;
    uint16_t buttons;
  } cases[] = {
      {"key 9\n", 0x01},
      {"key PgUp\n", 0x01},
      {"hold Ctrl\n", 0x01},
      {"frame 1\npress left\n", 0x01},
      {"key 3\n", 0x02},
      {"key PgDn\n", 0x02},
      {"hold Alt\n", 0x02},
      {"frame 1\npress right\n", 0x02},
      {"key Esc\n", 0x04},
      {"key Enter\n", 0x04},
      {"frame 1\npress middle\n", 0x04},
      {"key a\n", 0x10},
      {"key A\n", 0x10},
      {"key d\n", 0x20},
      {"key .\n", 0x40},
      {"key '\n", 0x80},
      {"key 9 a\n", 0x11},
      {"key x\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Start(c.script);
    PresentPattern();
    int16_t x = 100;
    int16_t y = 100;
    uint16_t buttons = 0;
    display::PointerPoll(x, y, buttons);
    EXPECT_EQ(buttons, c.buttons);
    TearDown();
  }
}

TEST_F(PointerTest, TheMouseMovesThePointerInScreenPixels) {
  Start("frame 1\nmouse 300 120\nframe 2\nmouse 700 -5\n");
  int16_t x = 100;
  int16_t y = 100;
  // PointerMoveTo first places the pointer at the caller's position. Each PresentPattern then lets
  // the next frame's mouse line through.
  display::PointerMoveTo(x, y);
  PresentPattern();
  uint16_t buttons = 0;
  display::PointerPoll(x, y, buttons);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 120);
  PresentPattern();
  display::PointerPoll(x, y, buttons);
  EXPECT_EQ(x, 639);  // the mouse stops at the screen's edge
  EXPECT_EQ(y, 0);
}

TEST_F(PointerTest, WithoutAMouseOnlyKeysAct) {
  Start("frame 1\nmouse 300 120\npress left\n");
  // Marking the mouse absent after Start leaves the scripted move and press without effect, so
  // position and buttons reflect only keys, and there are none here.
  pointerState.mouseState = display::MouseState::Absent;
  PresentPattern();
  int16_t x = 100;
  int16_t y = 100;
  uint16_t buttons = 0xFFFF;
  display::PointerPoll(x, y, buttons);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(buttons, 0);
}

TEST_F(PointerTest, BlinksOnTheScreenOnly) {
  Start("");
  PresentPattern();
  const std::vector<uint8_t> clean = Screen();
  // Waiting for the visible phase first makes PointerMoveTo draw the pointer at once.
  WaitForBlinkPhase(true);
  display::PointerMoveTo(100, 50);
  EXPECT_TRUE(pointerState.shown);
  const std::vector<uint8_t> shown = Screen();
  EXPECT_NE(shown, clean);
  // the centre pixel stays as it was, the bars beside it are inverted
  auto pixel = [](const std::vector<uint8_t>& image, int x, int y) {
    // Pixels follow the 4-byte header at 80 bytes a row, with the leftmost pixel in bit 7.
    return (image[static_cast<size_t>(4 + y * 80 + x / 8)] >> (7 - x % 8)) & 1;
  };
  EXPECT_EQ(pixel(shown, 100, 50), pixel(clean, 100, 50));
  EXPECT_NE(pixel(shown, 97, 50), pixel(clean, 97, 50));
  // moving to its own place leaves it as it is
  display::PointerMoveTo(100, 50);
  EXPECT_EQ(Screen(), shown);
  // In the hidden phase PointerBlink removes the pointer and restores the screen exactly. The
  // all-zero mapImage and frameImage show that drawing went to the screen only.
  WaitForBlinkPhase(false);
  display::PointerBlink();
  EXPECT_FALSE(pointerState.shown);
  EXPECT_EQ(Screen(), clean);
  for (int i = 0; i < display::state.imageSize; ++i) {
    ASSERT_EQ(display::images.mapImage[i], 0) << i;
    ASSERT_EQ(display::images.frameImage[i], 0) << i;
  }
}

TEST_F(PointerTest, MarkersPutTheScreenBackExactly) {
  Start("");
  PresentPattern();
  const std::vector<uint8_t> clean = Screen();
  uint8_t first[display::kMarkerBytes];
  uint8_t second[display::kMarkerBytes];
  display::MarkerShow(first, 20, 20);
  // At (3, 196) part of the marker falls past the left and bottom edges, which saving and
  // restoring must both handle.
  display::MarkerShow(second, 3, 196);  // partly off the screen
  EXPECT_NE(Screen(), clean);
  display::MarkerRemove(second, 3, 196);
  display::MarkerRemove(first, 20, 20);
  EXPECT_EQ(Screen(), clean);
}

}  // namespace
