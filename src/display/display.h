// The display configuration, the graphics start-up and the display state that every
// drawing operation shares: the clean background image, the frame being composed, row
// offsets, draw mode, text colours and the font slots.
#pragma once

#include <cstdint>

namespace display {

enum class DrawMode : uint8_t { Replace = 0, And = 8, Or = 16, Xor = 24 };

constexpr int kMaxRows = 480;
constexpr int kFontCount = 4;
constexpr int kMaxFontBytes = 256 * 14;
// imageSize fits in 16 bits; one spare byte keeps a two-byte glyph row write at the very
// last pixel byte inside the buffer.
constexpr int kImageCapacity = 65536;

// The clean background and the frame being composed: whole-screen one-bit images, width and
// height words first, pixel rows from byte 4 on, two trailing bytes.
struct DisplayImages {
  uint8_t mapImage[kImageCapacity];
  uint8_t frameImage[kImageCapacity];
};

struct DisplayState {
  char adapterName[4];  // at most 3 characters
  int16_t maxX, maxY;
  int16_t graphDriver, graphMode;
  uint16_t imageSize;
  int16_t markerHalfWidth, markerHalfHeight, markerOuterHalfWidth, halfFontHeight;
  int16_t statusAreaTop, statusLineTop;
  uint16_t rowOffsets[kMaxRows];
  DrawMode drawMode;
  uint8_t textColor;       // 15 at start; the one-bit picture does not depend on it
  uint8_t textBackground;  // 0..15 opaque text cells, anything else transparent
  uint8_t fontIndex;       // 0..3
  bool fontLoaded[kFontCount];
  uint8_t fontData[kFontCount][kMaxFontBytes];
  bool graphicsShown;
};

extern DisplayState state;
extern DisplayImages images;

inline uint8_t* MapImage() {
  return images.mapImage;
}
inline uint8_t* FrameImage() {
  return images.frameImage;
}

// Back to the state before StartDisplay: everything zero, Replace mode, empty font slots.
void ResetDisplay();

// Reads "hmconfig.dat", starts the graphics library, takes the screen's real extent and
// image size, prepares both images and the row offsets, and returns to text mode. An
// invalid file stops the program with exit code 50, a graphics error with code 3.
void StartDisplay();

// Parses the four configuration lines; false when the text is not a valid configuration.
// Kept apart from StartDisplay so that the reader can be tested and fuzzed on its own.
struct DisplayConfig {
  char adapterName[4];
  int16_t maxX, maxY, graphDriver, graphMode;
  uint16_t imageSize;
  int16_t markerHalfWidth, markerHalfHeight, markerOuterHalfWidth, halfFontHeight;
  int16_t statusAreaTop, statusLineTop;
};
bool ParseDisplayConfig(const char* const* lines, int lineCount, DisplayConfig& config);

// Stops with code 3 after a report when the graphics library has an error to tell.
void CheckGraphics(const char* where);
// Odd: present frameImage and refill it from mapImage. Even: text mode.
void SetScreenMode(int mode);
void SetDrawMode(int code);  // 2 gives Xor, anything else Replace
void EnterTextMode();
void EnterGraphicsMode();
void BuildRowOffsets();

}  // namespace display
