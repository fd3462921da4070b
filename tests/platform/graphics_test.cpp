// Images taken from the screen: the screen's bits at their places, and nothing past the
// image's width, whether the rectangle starts on a whole byte (copied) or not.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/system.h"

namespace {

bool Pattern(int x, int y) {
  return (x * 7 + y * 3) % 5 == 0;
}

TEST(GraphicsImages, TakenImagesHoldTheScreensBitsAndNothingPastTheirWidth) {
  setenv("HELIOMAP_VIDEO", "headless", 1);
  unsetenv("HELIOMAP_SCRIPT");
  unsetenv("HELIOMAP_OUT");
  unsetenv("HELIOMAP_SNAPSHOT");
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  platform::InitPlatform(1, argv, "test");
  platform::InitGraph(2, 5);  // 640x480
  ASSERT_EQ(platform::GraphResult(), platform::kGrOk);
  std::vector<uint8_t> screen(platform::ImageSize(0, 0, 639, 479));
  screen[0] = 639 & 0xFF;
  screen[1] = 639 >> 8;
  screen[2] = 479 & 0xFF;
  screen[3] = 479 >> 8;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (Pattern(x, y)) screen[4 + y * 80 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  platform::PutImage(0, 0, screen.data(), platform::PutMode::Copy);

  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {0, 0, 639, 479},  // the whole screen
      {8, 3, 20, 10},    // whole bytes, 13 wide: three bits of the second byte are padding
      {16, 0, 23, 0},    // one byte
      {5, 2, 30, 9},     // off the byte grid
      {632, 470, 639, 479},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image(platform::ImageSize(c.x1, c.y1, c.x2, c.y2), 0xAA);
    platform::GetImage(c.x1, c.y1, c.x2, c.y2, image.data());
    const int w = c.x2 - c.x1 + 1;
    const int rowBytes = (w + 7) / 8;
    for (int y = 0; y <= c.y2 - c.y1; ++y) {
      for (int x = 0; x < rowBytes * 8; ++x) {
        const bool bit = (image[4 + y * rowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
        const bool expected = x < w && Pattern(c.x1 + x, c.y1 + y);
        ASSERT_EQ(bit, expected) << "rectangle from (" << c.x1 << ", " << c.y1 << "), x " << x
                                 << ", y " << y;
      }
    }
  }
}

}  // namespace
