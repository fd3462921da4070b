// The graphics library over the one-bit screen that the back-ends show.
#include "platform/graphics.h"

#include <cstdio>
#include <cstring>

#include "platform/backend.h"

namespace platform {

namespace {

// Each entry is driver, mode, width and height. InitGraph and SetGraphMode accept only pairs
// listed here, and a driver listed with any mode counts as known when its mode is not.
constexpr GraphicsModeInfo kModes[] = {
    {1, 4, 640, 200},   // CGA, two colours
    {2, 5, 640, 480},   // MCGA, two colours
    {7, 0, 720, 348},   // Hercules monochrome
    {8, 5, 640, 400},   // AT&T 6300, two colours
    {10, 0, 720, 350},  // PC 3270
};

// Filled by the back-end's openDisplay when it fails; cleared before each attempt so
// GraphErrorMessage appends only the latest reason.
char displayMessage[160];

// Rows are padded to whole bytes: 720 pixels give 90 bytes, 641 would give 81.
int BytesPerRow() {
  return (core.width + 7) / 8;
}

void SetResult(int code) {
  core.graphResult = code;
}

void ShowScreen() {
  core.backend->presentGraphics(core.screen, core.width, core.height);
}

// Clears the whole screen buffer, not just the new size, and sets graphicsActive so PutImage draws
// again.
void EnterMode(const GraphicsModeInfo& info) {
  core.width = info.width;
  core.height = info.height;
  std::memset(core.screen, 0, sizeof core.screen);
  core.graphicsActive = true;
  ShowScreen();
}

// The first four bytes hold width - 1 and height - 1, low byte first. A 640 by 200 image stores
// 639 as 0x7F, 0x02 and 199 as 0xC7, 0x00.
bool WholeScreenImage(int x, int y, const uint8_t* image) {
  const int w = (image[0] | image[1] << 8) + 1;
  const int h = (image[2] | image[3] << 8) + 1;
  return x == 0 && y == 0 && w == core.width && h == core.height;
}

// PBM's raw P4 format also pads each row to whole bytes with the leftmost pixel in the high bit,
// so the screen buffer is written unchanged. Files are numbered by framesPresented, already
// counted, so the first is frame-0001.
void WriteFrameFiles() {
  if (core.outFolder[0] == '\0') return;
  char path[600];
  std::snprintf(path, sizeof path, "%s/frame-%04d.pbm", core.outFolder, core.framesPresented);
  FILE* f = OpenOutputFile(path);
  std::fprintf(f, "P4\n%d %d\n", core.width, core.height);
  std::fwrite(core.screen, 1, static_cast<size_t>(BytesPerRow() * core.height), f);
  CloseOutputFile(f, path);
  std::snprintf(path, sizeof path, "%s/frame-%04d.txt", core.outFolder, core.framesPresented);
  f = OpenOutputFile(path);
  for (int i = 0; i < core.frameTextCount; ++i) {
    const FrameText& t = core.frameTexts[i];
    std::fprintf(f, "%d %d %d %s\n", t.x, t.y, t.font, t.text);
  }
  CloseOutputFile(f, path);
}

// The count goes up before the files are written, and the text list is cleared only after they
// are, so each listing holds this frame's texts. Reaching maxFrames queues key 27 once.
void PresentFrame() {
  core.framesPresented++;
  std::memcpy(core.lastFrame, core.screen, sizeof core.screen);
  WriteFrameFiles();
  core.frameTextCount = 0;
  ShowScreen();
  if (core.maxFrames > 0 && core.framesPresented == core.maxFrames) PushKey(27);
  if (!core.headless) OfferQuitKeyWhileClosing();
}

}  // namespace

const GraphicsModeInfo* FindGraphicsMode(int driver, int mode) {
  for (const GraphicsModeInfo& info : kModes) {
    if (info.driver == driver && info.mode == mode) return &info;
  }
  return nullptr;
}

// An unknown pair gives kGrInvalidMode when the driver is listed at all: driver 1 with mode 5
// finds driver 1 in the table. The display opens only once; later calls only enter the mode again.
void InitGraph(int driver, int mode) {
  const GraphicsModeInfo* info = FindGraphicsMode(driver, mode);
  if (info == nullptr) {
    bool driverKnown = false;
    for (const GraphicsModeInfo& m : kModes) driverKnown = driverKnown || m.driver == driver;
    SetResult(driverKnown ? kGrInvalidMode : kGrInvalidDriver);
    return;
  }
  if (!core.displayOpen) {
    displayMessage[0] = '\0';
    if (!core.backend->openDisplay(info->width, info->height, displayMessage,
                                   sizeof displayMessage)) {
      SetResult(kGrNotDetected);
      return;
    }
    core.displayOpen = true;
  }
  EnterMode(*info);
  SetResult(kGrOk);
}

// Read-and-clear: a second call returns kGrOk unless something failed in between.
int GraphResult() {
  const int code = core.graphResult;
  core.graphResult = kGrOk;
  return code;
}

// The static buffer is overwritten by the next call that formats a message.
const char* GraphErrorMessage(int code) {
  static char message[256];
  switch (code) {
    case kGrOk:
      return "No error";
    case kGrNotDetected:
      std::snprintf(message, sizeof message, "Graphics hardware not detected%s%s",
                    displayMessage[0] != '\0' ? ": " : "", displayMessage);
      return message;
    case kGrInvalidDriver:
      return "Invalid device driver";
    case kGrInvalidMode:
      return "Invalid graphics mode for selected driver";
    default:
      std::snprintf(message, sizeof message, "Graphics error (%d)", code);
      return message;
  }
}

int GetMaxX() {
  return core.width - 1;
}
int GetMaxY() {
  return core.height - 1;
}

// Takes the corners in either order. Four header bytes and two trailing bytes are added: a 640 by
// 200 image needs 200 * 80 + 6 = 16006 bytes.
uint32_t ImageSize(int x1, int y1, int x2, int y2) {
  const uint32_t w = static_cast<uint32_t>(x2 >= x1 ? x2 - x1 + 1 : x1 - x2 + 1);
  const uint32_t h = static_cast<uint32_t>(y2 >= y1 ? y2 - y1 + 1 : y1 - y2 + 1);
  return h * ((w + 7) / 8) + 6;
}

// Expects x1 <= x2 and y1 <= y2. The memset clears the data and the two trailing bytes, so pixels
// off the screen read as 0.
void GetImage(int x1, int y1, int x2, int y2, uint8_t* image) {
  const int w = x2 - x1 + 1;
  const int h = y2 - y1 + 1;
  image[0] = static_cast<uint8_t>((w - 1) & 0xFF);
  image[1] = static_cast<uint8_t>((w - 1) >> 8);
  image[2] = static_cast<uint8_t>((h - 1) & 0xFF);
  image[3] = static_cast<uint8_t>((h - 1) >> 8);
  const int rowBytes = (w + 7) / 8;
  uint8_t* out = image + 4;
  std::memset(out, 0, static_cast<size_t>(rowBytes * h) + 2);
  // Whole bytes on the screen (the whole screen, as start-up takes it) are copied row by row.
  if (x1 % 8 == 0 && x1 >= 0 && y1 >= 0 && x2 < core.width && y2 < core.height && w > 0 && h > 0) {
    for (int y = 0; y < h; ++y) {
      std::memcpy(out + y * rowBytes, core.screen + (y1 + y) * BytesPerRow() + x1 / 8,
                  static_cast<size_t>(rowBytes));
      // Keeps only the image's pixels in the last byte: w = 10 gives 0xFF00 >> 2, which is 0xC0 as
      // a byte, the two leftmost bits.
      if (w % 8 != 0) out[y * rowBytes + rowBytes - 1] &= static_cast<uint8_t>(0xFF00 >> (w % 8));
    }
    return;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int sx = x1 + x;
      const int sy = y1 + y;
      if (sx < 0 || sy < 0 || sx >= core.width || sy >= core.height) continue;
      if (core.screen[sy * BytesPerRow() + sx / 8] & (0x80 >> (sx % 8))) {
        out[y * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
    }
  }
}

// Does nothing while graphics are off. Only a whole-screen copy at (0, 0) counts as a frame; any
// other put is clipped pixel by pixel and only shown. In Xor mode, clear image bits leave the
// screen untouched.
void PutImage(int x, int y, const uint8_t* image, PutMode mode) {
  if (!core.graphicsActive) return;
  const int w = (image[0] | image[1] << 8) + 1;
  const int h = (image[2] | image[3] << 8) + 1;
  const int rowBytes = (w + 7) / 8;
  const uint8_t* in = image + 4;
  if (WholeScreenImage(x, y, image) && mode == PutMode::Copy) {
    std::memcpy(core.screen, in, static_cast<size_t>(rowBytes * h));
    PresentFrame();
    return;
  }
  for (int iy = 0; iy < h; ++iy) {
    const int sy = y + iy;
    if (sy < 0 || sy >= core.height) continue;
    for (int ix = 0; ix < w; ++ix) {
      const int sx = x + ix;
      if (sx < 0 || sx >= core.width) continue;
      const bool bit = (in[iy * rowBytes + ix / 8] & (0x80 >> (ix % 8))) != 0;
      uint8_t& target = core.screen[sy * BytesPerRow() + sx / 8];
      const uint8_t mask = static_cast<uint8_t>(0x80 >> (sx % 8));
      if (mode == PutMode::Xor) {
        if (bit) target ^= mask;
      } else if (bit) {
        target |= mask;
      } else {
        target &= static_cast<uint8_t>(~mask);
      }
    }
  }
  ShowScreen();
}

// PutImage already presented a whole-screen image, so PresentFrame runs here only for a part,
// which keeps each frame counted once.
void PresentImagePart(int x, int y, const uint8_t* image) {
  PutImage(x, y, image, PutMode::Copy);  // a whole screen is a frame already
  if (core.graphicsActive && !WholeScreenImage(x, y, image)) PresentFrame();
}

// Matches only entries of the current screen size, so it cannot change the resolution. Gives -1
// before any display is open.
void SetGraphMode(int mode) {
  if (!core.displayOpen) {
    SetResult(-1);
    return;
  }
  for (const GraphicsModeInfo& info : kModes) {
    if (info.width == core.width && info.height == core.height && info.mode == mode) {
      EnterMode(info);
      SetResult(kGrOk);
      return;
    }
  }
  SetResult(kGrInvalidMode);
}

// With graphicsActive false, PutImage draws nothing until InitGraph or SetGraphMode enters a mode
// again.
void RestoreCrtMode() {
  core.graphicsActive = false;
  if (core.displayOpen) PresentTextScreen();
}

bool GraphicsActive() {
  return core.graphicsActive;
}

// Texts past kMaxFrameTexts are dropped silently, and each text is cut to the size of its field.
void NoteFrameText(int x, int y, int font, const char* text) {
  if (core.frameTextCount >= kMaxFrameTexts) return;
  FrameText& t = core.frameTexts[core.frameTextCount++];
  t.x = static_cast<int16_t>(x);
  t.y = static_cast<int16_t>(y);
  t.font = static_cast<int16_t>(font);
  std::snprintf(t.text, sizeof t.text, "%s", text);
}

int PresentedFrameCount() {
  return core.framesPresented;
}

}  // namespace platform
