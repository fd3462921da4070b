// The graphics library the program draws through: driver/mode start-up, result codes with
// their messages, and one-bit images taken from and put on the screen in the library's
// layout (width - 1 and height - 1 words, rows of whole bytes with the leftmost pixel in
// bit 7, two trailing zero bytes).
#pragma once

#include <cstdint>

namespace platform {

constexpr int kGrOk = 0;
constexpr int kGrNotDetected = -2;
constexpr int kGrInvalidDriver = -4;
constexpr int kGrInvalidMode = -10;

enum class PutMode : uint8_t { Copy = 0, Xor = 1 };

// Driver/mode pairs the library knows and the screen size each gives.
struct GraphicsModeInfo {
  int16_t driver;
  int16_t mode;
  int16_t width;
  int16_t height;
};
const GraphicsModeInfo* FindGraphicsMode(int driver, int mode);

void InitGraph(int driver, int mode);  // opens the display and enters the mode
int GraphResult();                     // result of the last operation, then reset to 0
const char* GraphErrorMessage(int code);
int GetMaxX();
int GetMaxY();
uint32_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, uint8_t* image);
// Puts an image; a whole-screen image put at (0, 0) is one presented frame.
void PutImage(int x, int y, const uint8_t* image, PutMode mode);
// Puts an image in copy mode as a presentation of its own (a part of the screen shown on its
// own, such as a status area): it counts as a presented frame like a whole-screen image, and
// the harness records the whole screen as it then stands.
void PresentImagePart(int x, int y, const uint8_t* image);
void SetGraphMode(int mode);  // enters the mode again with a cleared screen
void RestoreCrtMode();        // back to the text screen
bool GraphicsActive();

// The texts drawn into the frame being composed (x, y, font, text), for the harness's frame
// listing. Cleared by each presented frame.
void NoteFrameText(int x, int y, int font, const char* text);

int PresentedFrameCount();

}  // namespace platform
