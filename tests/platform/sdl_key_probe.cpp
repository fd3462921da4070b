// A small program for the window tests: opens the window back-end in the CGA mode, shows a
// test picture (or, with the word "text", a coloured text screen) and prints every key it
// reads as a number on a line of its own until Esc. Typing "m" prints the mouse instead:
// "mouse X Y BUTTONS"; "s" switches the speaker's tone on and "q" off ("tone on", "tone off").
// "ready" is printed once the picture is up.
#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "platform/textscreen.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 200;
constexpr int kRowBytes = kWidth / 8;

uint8_t image[4 + kRowBytes * kHeight + 2];

void Light(int x, int y) {
  image[4 + y * kRowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

// A one-pixel border round the screen and a lit block at (64..127, 40..79); the rest unlit.
void PresentTestPicture() {
  image[0] = (kWidth - 1) & 0xFF;
  image[1] = (kWidth - 1) >> 8;
  image[2] = (kHeight - 1) & 0xFF;
  image[3] = (kHeight - 1) >> 8;
  for (int x = 0; x < kWidth; ++x) {
    Light(x, 0);
    Light(x, kHeight - 1);
  }
  for (int y = 0; y < kHeight; ++y) {
    Light(0, y);
    Light(kWidth - 1, y);
  }
  for (int y = 40; y < 80; ++y) {
    for (int x = 64; x < 128; ++x) Light(x, y);
  }
  platform::PutImage(0, 0, image, platform::PutMode::Copy);
}

// White on blue everywhere, and a row of full blocks (code 219) in yellow on red at the
// start of the third line.
void ShowTestText() {
  platform::RestoreCrtMode();
  platform::SetTextAttribute(0x1F);
  platform::ClearScreen();
  platform::WriteTextScreen("Window back-end test\r\n\r\n");
  platform::SetTextAttribute(0x4E);
  platform::WriteTextScreen("\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB    ");
  platform::SetTextAttribute(0x1F);
}

void Say(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  platform::InitPlatform(argc, argv, "sdl_key_probe");
  platform::InitGraph(1, 4);
  const int result = platform::GraphResult();
  if (result != platform::kGrOk) {
    std::fprintf(stderr, "%s\n", platform::GraphErrorMessage(result));
    return 3;
  }
  platform::MouseReset();
  const bool text =
      platform::CommandWordCount() > 0 && std::strcmp(platform::CommandWord(0), "text") == 0;
  if (text) {
    ShowTestText();
  } else {
    PresentTestPicture();
  }
  Say("ready");
  bool scanCodeNext = false;  // the byte after a 0 is a scan code, never a command
  for (;;) {
    const char key = platform::ReadKey();
    const bool command = !scanCodeNext;
    scanCodeNext = key == 0 && !scanCodeNext;
    char line[64];
    if (command && key == 'm') {
      int buttons = 0;
      int x = 0;
      int y = 0;
      platform::MouseState(buttons, x, y);
      std::snprintf(line, sizeof line, "mouse %d %d %d", x, y, buttons);
    } else if (command && key == 's') {
      platform::SoundOn(440);
      std::snprintf(line, sizeof line, "tone on");
    } else if (command && key == 'q') {
      platform::SoundOff();
      std::snprintf(line, sizeof line, "tone off");
    } else {
      std::snprintf(line, sizeof line, "%d", static_cast<unsigned char>(key));
    }
    Say(line);
    if (command && key == 27) break;
  }
  platform::Halt(0);
}
