// Bitmap fonts and text drawing into frameImage.
#include "display/text.h"

#include <cstring>

#include "display/display.h"
#include "display/draw.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/system.h"

namespace display {

namespace {

// Each slot is one byte per glyph row, with 256 glyphs. For example, 14 rows need 28 records of
// 128 bytes, which is 3584 bytes, equal to kMaxFontBytes.
constexpr FontInfo kFonts[kFontCount] = {
    {"14x9.fon", 14},
    {"8x9.fon", 9},
    {"8x8.fon", 8},
    {"4x6.fon", 6},
};

// Reads a font file into its slot; a missing or short file is a run-time I/O error.
void LoadFont(int index) {
  const FontInfo& font = kFonts[index];
  platform::File file;
  int error = platform::OpenFile(file, font.fileName, platform::FileMode::ReadOnly, 128);
  if (error == 0) {
    error = platform::ReadRecords(file, state.fontData[index], static_cast<uint32_t>(2 * font.rows),
                                  nullptr);
    const int closeError = platform::CloseFile(file);
    // A close error is reported only when the read itself succeeded.
    if (error == 0) error = closeError;
  }
  if (error != 0) platform::RunError(error);
  state.fontLoaded[index] = true;
}

}  // namespace

// Masking with 3 keeps any index within the four slots.
const FontInfo& FontOf(int fontIndex) {
  return kFonts[fontIndex & 3];
}

// An 8-pixel glyph row, shifted into 16 bits, spans two byte columns. For example, x 13 gives k 5:
// the glyph's left three pixels fill the low bits of byte column 1 (pixels 13 to 15), and the
// other five go into byte column 2.
void DrawGlyph(int16_t& x, int16_t y, uint8_t c) {
  const int index = state.fontIndex & 3;
  if (!state.fontLoaded[index]) LoadFont(index);
  const int rows = kFonts[index].rows;
  // With a negative x, & 7 still gives 0..7. For example, x -3 gives k 5 and column -1, and that
  // column is skipped.
  const int k = x & 7;  // x mod 8, also for cells that start left of the screen
  const uint16_t mask = static_cast<uint16_t>(0xFF << (8 - k));
  const DrawMode saved = state.drawMode;
  const int rowBytes = (state.maxX + 1) / 8;
  const int column = (x - k) / 8;
  const uint8_t* glyph = &state.fontData[index][c * rows];
  for (int i = 0; i < rows; ++i) {
    const int row = y + i;
    if (row < 0 || row > state.maxY) continue;  // nothing is drawn off the screen
    const uint16_t bits = static_cast<uint16_t>(glyph[i] << (8 - k));
    // This is 0 only at the cell's unlit pixels, so the And step below clears them and makes the
    // cell opaque.
    const uint16_t opaque = static_cast<uint16_t>(~mask | bits);
    for (int half = 0; half < 2; ++half) {
      const int byteColumn = column + half;
      if (byteColumn < 0 || byteColumn >= rowBytes) continue;
      const uint16_t offset = static_cast<uint16_t>(state.rowOffsets[row] + byteColumn);
      const int shift = half == 0 ? 8 : 0;
      // Glyph bits are ORed in, or XOR-ed when the mode is Xor.
      if (state.drawMode != DrawMode::Xor) state.drawMode = DrawMode::Or;
      PutFrameByte(static_cast<uint8_t>(bits >> shift), offset);
      if (state.textBackground <= 15) {
        state.drawMode = DrawMode::And;
        PutFrameByte(static_cast<uint8_t>(opaque >> shift), offset);
        // The caller's mode is restored only after an opaque-background And step.
        state.drawMode = saved;
      }
    }
  }
  // Each cell advances x by 8 pixels.
  x = static_cast<int16_t>(x + 8);
}

void DrawText(int16_t x, int16_t y, const char* s) {
  // At most 255 characters are drawn. An empty string draws nothing and is never passed to
  // NoteFrameText.
  const size_t length = strnlen(s, 255);
  if (length == 0) return;
  char shown[256];
  std::memcpy(shown, s, length);
  shown[length] = '\0';
  // The copy is NUL-terminated, so NoteFrameText receives a complete string even when s had more
  // than 255 characters.
  platform::NoteFrameText(x, y, state.fontIndex, shown);
  int16_t cx = x;
  for (size_t i = 0; i < length; ++i) DrawGlyph(cx, y, static_cast<uint8_t>(shown[i]));
}

}  // namespace display
