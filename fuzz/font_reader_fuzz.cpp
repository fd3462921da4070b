// Any bytes as a font file, read the way the first text in that font reads it, then every
// character drawn with it. The first byte picks the font, the draw mode, the background and
// the column; the rest is the file, padded with zeros to the 256 glyphs that are read (a
// shorter file ends the program with the read error by design). The glyphs read are the
// file's bytes, and drawing changes exactly the cells of the characters, nothing around them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "display/text.h"
#include "fuzz_files.h"

namespace {

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

constexpr int kWidth = 640;
constexpr int kHeight = 200;
constexpr int kRowBytes = kWidth / 8;

void PrepareScreen() {
  display::ResetDisplay();
  display::DisplayState& state = display::state;
  state.maxX = kWidth - 1;
  state.maxY = kHeight - 1;
  state.imageSize = static_cast<uint16_t>(kHeight * kRowBytes + 6);
  display::BuildRowOffsets();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/heliomap-fuzz-font-XXXXXX";
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int fontIndex = data[0] & 3;
  const bool xorMode = (data[0] & 4) != 0;
  const bool opaque = (data[0] & 8) != 0;
  const int16_t x = static_cast<int16_t>(8 * ((data[0] >> 4) & 7) + (data[0] >> 7));
  const display::FontInfo& font = display::FontOf(fontIndex);
  const size_t glyphBytes = static_cast<size_t>(256 * font.rows);
  std::vector<uint8_t> file(data + 1, data + size);
  if (file.size() < glyphBytes) file.resize(glyphBytes, 0);
  fuzz_files::WriteFile(font.fileName, file.data(), file.size());

  PrepareScreen();
  display::state.fontIndex = static_cast<uint8_t>(fontIndex);
  display::state.drawMode = xorMode ? display::DrawMode::Xor : display::DrawMode::Replace;
  display::state.textBackground = opaque ? 4 : 255;
  uint8_t* frame = display::images.frameImage;
  for (int i = 0; i < display::state.imageSize; ++i) frame[i] = static_cast<uint8_t>(i * 37);
  const std::vector<uint8_t> before(frame, frame + display::state.imageSize);

  // one row of 32 characters at a time, eight rows, each character once
  char line[33];
  for (int row = 0; row < 8; ++row) {
    for (int i = 0; i < 32; ++i) {
      const int c = row * 32 + i;
      line[i] = static_cast<char>(c == 0 ? 32 : c);  // a text cannot hold character 0
    }
    line[32] = '\0';
    display::DrawText(x, static_cast<int16_t>(row * 16), line);
  }
  Require(display::state.fontLoaded[fontIndex]);
  Require(std::memcmp(display::state.fontData[fontIndex], file.data(), glyphBytes) == 0);

  // outside the cells nothing changed; inside, opaque text in replace mode shows the glyph
  const int firstColumn = x / 8;
  const int shift = x % 8;
  for (int y = 0; y < kHeight; ++y) {
    const int row = y / 16;
    const int glyphRow = y % 16;
    const bool inText = row < 8 && glyphRow < font.rows;
    for (int b = 0; b < kRowBytes; ++b) {
      const size_t offset = static_cast<size_t>(4 + y * kRowBytes + b);
      const bool inCells = inText && b >= firstColumn && b <= firstColumn + 32 - (shift == 0);
      if (!inCells) Require(frame[offset] == before[offset]);
      if (inText && shift == 0 && opaque && !xorMode && b >= firstColumn && b < firstColumn + 32) {
        const int c = row * 32 + (b - firstColumn);
        const uint8_t glyph = file[static_cast<size_t>((c == 0 ? 32 : c) * font.rows + glyphRow)];
        Require(frame[offset] == glyph);
      }
    }
  }
  for (int i = 0; i < 4; ++i) Require(frame[i] == before[static_cast<size_t>(i)]);
  return 0;
}
