// Turning the screens into the window's pixels, fitting them into the window in 4:3, and
// scaling them there.
#include "platform/sdl/sdl_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/font14.h"  // made at build time from data/14x9.fon

namespace platform {

namespace {

// Glyph rows from this one to the cell's bottom, the last two of its 14, are drawn fully lit in
// the foreground colour under the text cursor.
constexpr int kCursorFirstRow = 12;
static_assert(sizeof kTextFont14 == 256 * kTextCellHeight,
              "the text font has 256 glyphs of 14 rows");

// Sixteen opaque ARGB colours, indexed by a text attribute's four-bit colour numbers.
constexpr uint32_t kPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// The eight pixels of each byte of a graphics row, so that a picture is filled a byte at a
// time: it is filled again whenever it changes.
struct ByteSpans {
  // Entry b holds the eight pixels of byte b, the leftmost from bit 7; built at compile time by
  // MakeByteSpans.
  uint32_t pixels[256][8];
};

constexpr ByteSpans MakeByteSpans() {
  ByteSpans spans{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      spans.pixels[byte][bit] = (byte & (0x80 >> bit)) != 0 ? kLitPixel : kUnlitPixel;
    }
  }
  return spans;
}

constexpr ByteSpans kByteSpans = MakeByteSpans();

}  // namespace

uint32_t TextColour(int index) {
  return kPalette[index & 15];
}

void GraphicsToPixels(const uint8_t* rows, int width, int height, uint32_t* pixels) {
  // Graphics rows are packed one bit per pixel, most significant bit leftmost, each row padded to
  // whole bytes; width 20 gives 3 bytes per row, the first 16 pixels copied from kByteSpans eight
  // at a time (32 bytes) and the last 4 set bit by bit. The output has width pixels per row.
  const int rowBytes = (width + 7) / 8;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rows + y * rowBytes;
    uint32_t* out = pixels + y * width;
    int x = 0;
    for (; x + 8 <= width; x += 8) std::memcpy(out + x, kByteSpans.pixels[row[x >> 3]], 32);
    for (; x < width; ++x) {
      out[x] = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? kLitPixel : kUnlitPixel;
    }
  }
}

// Draws kTextRows by kTextColumns cells into a canvas kTextCanvasWidth pixels wide; a cursor
// position outside the grid draws no cursor.
void TextToPixels(const TextCell* cells, int cursorX, int cursorY, uint32_t* pixels) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = cells[row * kTextColumns + column];
      // The low four attribute bits pick the foreground; bits 4 to 6 pick the background and bit 7
      // is ignored.
      const uint32_t foreground = kPalette[cell.attribute & 15];
      const uint32_t background = kPalette[(cell.attribute >> 4) & 7];
      const uint8_t* glyph = kTextFont14 + cell.character * kTextCellHeight;
      const bool cursor = row == cursorY && column == cursorX;
      for (int gy = 0; gy < kTextCellHeight; ++gy) {
        const uint8_t bits = cursor && gy >= kCursorFirstRow ? 0xFF : glyph[gy];
        uint32_t* out =
            pixels + (row * kTextCellHeight + gy) * kTextCanvasWidth + column * kTextCellWidth;
        for (int gx = 0; gx < kTextCellWidth; ++gx) {
          // Columns from the ninth on test 0x80 >> 8, which is 0, so they always take the
          // background.
          out[gx] = (bits & (0x80 >> gx)) != 0 ? foreground : background;
        }
      }
    }
  }
}

// Largest 4:3 rectangle centred in the window, compared by cross-multiplying; 1920×1080 gives 5760
// > 4320, so width 1440 at x 240, while 800×900 gives height 600 at y 150.
PictureArea FitPicture(int windowWidth, int windowHeight) {
  PictureArea area{0, 0, windowWidth, windowHeight};
  if (windowWidth * 3 > windowHeight * 4) {
    area.width = windowHeight * 4 / 3;
  } else {
    area.height = windowWidth * 3 / 4;
  }
  area.x = (windowWidth - area.width) / 2;
  area.y = (windowHeight - area.height) / 2;
  return area;
}

PictureArea PlacePicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
  PictureArea area = FitPicture(windowWidth, windowHeight);
  // A picture of no size keeps the plain 4:3 fit.
  if (pictureWidth <= 0 || pictureHeight <= 0) return area;
  // Each axis is shrunk to a whole multiple of the picture size only if that keeps at least 90% of
  // the fitted size; e.g. a fitted width of 1400 with a 640-wide picture takes 2 columns, 12800 ≥
  // 12600, giving 1280. The axes are snapped separately, so the result can stray slightly from
  // 4:3.
  const int columns = area.width / pictureWidth;
  if (columns >= 1 && columns * pictureWidth * 10 >= area.width * 9) {
    area.width = columns * pictureWidth;
  }
  const int rows = area.height / pictureHeight;
  if (rows >= 1 && rows * pictureHeight * 10 >= area.height * 9) area.height = rows * pictureHeight;
  area.x = (windowWidth - area.width) / 2;
  area.y = (windowHeight - area.height) / 2;
  return area;
}

void FirstWindowSize(int screenWidth, int desktopWidth, int desktopHeight, int& width,
                     int& height) {
  constexpr int kTitleBarRoom = 48;  // the window manager's frame round the window
  const int baseWidth = screenWidth > 0 ? screenWidth : 640;
  const int baseHeight = baseWidth * 3 / 4;
  // Largest whole multiple of the 4:3 base that fits the desktop less kTitleBarRoom, but at least
  // 1: a 640-wide screen on a 1920×1080 desktop gives min(3, 1032 / 480 = 2) = 2, so 1280×960.
  const int scale =
      std::max(1, std::min(desktopWidth / baseWidth, (desktopHeight - kTitleBarRoom) / baseHeight));
  width = baseWidth * scale;
  height = baseHeight * scale;
}

// For each of target window pixels, records the first picture pixel it reads (first), how many it
// reads (count) and where its weights start in the shared weights list (offset). With a
// non-positive size the vectors hold zeros and weights stays empty.
void BuildScaleAxis(int source, int target, ScaleAxis& axis) {
  axis.source = source;
  axis.target = target;
  axis.first.assign(static_cast<size_t>(std::max(target, 0)), 0);
  axis.count.assign(axis.first.size(), 0);
  axis.offset.assign(axis.first.size(), 0);
  axis.weights.clear();
  if (source <= 0 || target <= 0) return;
  // Window pixel i covers [i * source, (i + 1) * source) and picture pixel j covers
  // [j * target, (j + 1) * target), both in target-ths of a picture pixel. The weights are
  // differences of the rounded running coverage, so that each pixel's sum is exactly 256.
  const int64_t s = source;
  const int64_t t = target;
  for (int i = 0; i < target; ++i) {
    const int64_t low = i * s;
    const int64_t high = low + s;
    int64_t before = 0;
    int first = -1;
    axis.offset[static_cast<size_t>(i)] = static_cast<int>(axis.weights.size());
    for (int64_t j = low / t; j * t < high; ++j) {
      const int64_t covered = std::min(high, (j + 1) * t) - low;
      // Source 3 onto target 2: window pixel 0 covers [0,3); picture pixel 0 covers 2 of it,
      // weight (512 + 1) / 3 = 171, and picture pixel 1 the rest, 256 − 171 = 85. Upscaling 2 onto
      // 4, a window pixel lies within one picture pixel and gets a single weight of 256.
      const int64_t weight = (covered * 256 + s / 2) / s - (before * 256 + s / 2) / s;
      before = covered;
      if (weight == 0 && first < 0) continue;  // rounding left nothing of a sliver at the start
      if (weight == 0) break;                  // nor at the end
      if (first < 0) first = static_cast<int>(j);
      axis.weights.push_back(static_cast<uint16_t>(weight));
    }
    axis.first[static_cast<size_t>(i)] = first;
    axis.count[static_cast<size_t>(i)] =
        static_cast<int>(axis.weights.size()) - axis.offset[static_cast<size_t>(i)];
  }
}

// Gives the span [first, end) of window rows that read any picture row in [pictureFirst,
// pictureEnd), from the lowest to the highest such row; it is 0, 0 when none does.
void WindowRowsOf(const ScaleAxis& rows, int pictureFirst, int pictureEnd, int& first, int& end) {
  first = rows.target;
  end = 0;
  for (int i = 0; i < rows.target; ++i) {
    const auto at = static_cast<size_t>(i);
    if (rows.first[at] < pictureEnd && rows.first[at] + rows.count[at] > pictureFirst) {
      first = std::min(first, i);
      end = i + 1;
    }
  }
  if (end == 0) first = 0;
}

namespace {

// Channels are summed two at a time: red and blue in one word, green in another; with weights
// that add up to 256 no sum overflows.
struct Mix {
  // Red and blue sit 16 bits apart, so each weighted sum, at most 0xFF × 256, stays in its own
  // field; alpha is dropped and Colour sets it opaque.
  uint32_t redBlue = 0, green = 0;
  void Add(uint32_t colour, uint32_t weight) {
    redBlue += (colour & 0xFF00FF) * weight;
    green += (colour & 0x00FF00) * weight;
  }
  uint32_t Colour() const {
    return 0xFF000000 | ((redBlue >> 8) & 0xFF00FF) | ((green >> 8) & 0x00FF00);
  }
};

}  // namespace

void ScalePicture(const uint32_t* pixels, const ScaleAxis& columns, const ScaleAxis& rows,
                  int firstRow, int endRow, uint32_t* out, int pitch,
                  std::vector<uint32_t>& scratch) {
  // Writes window rows [firstRow, endRow) to out, whose first row is window row firstRow and whose
  // pitch counts pixels. The picture rows needed come from the first and last window row, which
  // assumes the rows axis reads them in rising order, as BuildScaleAxis makes it.
  if (firstRow >= endRow || columns.target <= 0) return;
  const int width = columns.target;
  const int sourceFirst = rows.first[static_cast<size_t>(firstRow)];
  const int sourceEnd =
      rows.first[static_cast<size_t>(endRow - 1)] + rows.count[static_cast<size_t>(endRow - 1)];
  // Holds each needed picture row already scaled to window width; a vector passed in again keeps
  // its capacity.
  scratch.resize(static_cast<size_t>((sourceEnd - sourceFirst) * width));
  // each picture row the window rows take, scaled across first
  for (int r = sourceFirst; r < sourceEnd; ++r) {
    const uint32_t* in = pixels + static_cast<std::ptrdiff_t>(r) * columns.source;
    uint32_t* across = scratch.data() + static_cast<std::ptrdiff_t>(r - sourceFirst) * width;
    for (int x = 0; x < width; ++x) {
      const auto at = static_cast<size_t>(x);
      const uint32_t* taken = in + columns.first[at];
      // A single weight is 256, so the pixel is copied unchanged.
      if (columns.count[at] == 1) {
        across[x] = *taken;
        continue;
      }
      Mix mix;
      const uint16_t* weights = columns.weights.data() + columns.offset[at];
      for (int k = 0; k < columns.count[at]; ++k) mix.Add(taken[k], weights[k]);
      across[x] = mix.Colour();
    }
  }
  // then down
  for (int y = firstRow; y < endRow; ++y) {
    const auto at = static_cast<size_t>(y);
    const uint32_t* taken =
        scratch.data() + static_cast<std::ptrdiff_t>(rows.first[at] - sourceFirst) * width;
    uint32_t* row = out + static_cast<std::ptrdiff_t>(y - firstRow) * pitch;
    if (rows.count[at] == 1) {
      // width * 4 bytes is one row of uint32_t pixels.
      std::memcpy(row, taken, static_cast<size_t>(width) * 4);
      continue;
    }
    const uint16_t* weights = rows.weights.data() + rows.offset[at];
    for (int x = 0; x < width; ++x) {
      Mix mix;
      for (int k = 0; k < rows.count[at]; ++k) mix.Add(taken[k * width + x], weights[k]);
      row[x] = mix.Colour();
    }
  }
}

// Fills a kIconSize × kIconSize ARGB image: a disc split into lit and unlit parts by the line dx =
// 5·dy/kRadius through the centre, a grey ring 1.5 pixels wide at its edge, and transparency
// outside.
void WindowIcon(uint32_t* pixels) {
  constexpr double kCentre = (kIconSize - 1) / 2.0;
  constexpr double kRadius = kIconSize / 2.0 - 1;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const double dx = x - kCentre;
      const double dy = y - kCentre;
      const double distance = std::sqrt(dx * dx + dy * dy);
      uint32_t colour = 0x00000000;  // transparent round the globe
      if (distance <= kRadius - 1.5) {
        // the terminator bends as it does near a solstice
        colour = dx < 5.0 * dy / kRadius ? kLitPixel : kUnlitPixel;
      } else if (distance <= kRadius) {
        colour = 0xFF808080;  // a rim that shows on light and dark panels alike
      }
      pixels[y * kIconSize + x] = colour;
    }
  }
}

// Maps a window point to the screen pixel under it; points outside the picture clamp to the
// nearest edge and an empty area gives 0, 0. With area x 240 and width 1440 on a 640-wide screen,
// window x 960 gives 720 × 640 / 1440 = 320. The products are taken in long long so they cannot
// overflow int.
void WindowToScreen(const PictureArea& area, int windowX, int windowY, int screenWidth,
                    int screenHeight, int& x, int& y) {
  x = 0;
  y = 0;
  if (area.width <= 0 || area.height <= 0) return;
  const long long column = static_cast<long long>(windowX - area.x) * screenWidth / area.width;
  const long long row = static_cast<long long>(windowY - area.y) * screenHeight / area.height;
  x = static_cast<int>(std::clamp<long long>(column, 0, screenWidth - 1));
  y = static_cast<int>(std::clamp<long long>(row, 0, screenHeight - 1));
}

}  // namespace platform
