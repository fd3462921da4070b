// Sixteen-colour 640x350 pictures and EGA map files made in the test, packed with the
// program's own packer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/mapstream.h"

namespace testing_support {

using Bytes = std::vector<uint8_t>;

constexpr int kEgaWidth = 640;
constexpr int kEgaHeight = 350;
constexpr int kPlaneBytes = kEgaWidth / 8 * kEgaHeight;

// One colour number (0..15) per pixel, row by row.
struct ColourPicture {
  std::vector<uint8_t> colours = std::vector<uint8_t>(kEgaWidth * kEgaHeight, 0);
  void Set(int x, int y, int colour) {
    colours[static_cast<size_t>(y * kEgaWidth + x)] = static_cast<uint8_t>(colour);
  }
  void FillRow(int y, int colour) {
    for (int x = 0; x < kEgaWidth; ++x) Set(x, y, colour);
  }
  void Fill(int colour) { colours.assign(colours.size(), static_cast<uint8_t>(colour)); }
};

// Bit plane k of the picture: 80 bytes a row, leftmost pixel in bit 7.
inline Bytes Plane(const ColourPicture& picture, int k) {
  Bytes plane(kPlaneBytes, 0);
  for (int i = 0; i < kEgaWidth * kEgaHeight; ++i) {
    if ((picture.colours[static_cast<size_t>(i)] >> k) & 1) {
      plane[static_cast<size_t>(i / 8)] |= static_cast<uint8_t>(0x80 >> (i % 8));
    }
  }
  return plane;
}

// A map image stream in whole 128-byte records, zero padded.
inline Bytes StreamRecords(const Bytes& data) {
  Bytes out(display::kPackBufferBytes, 0);
  uint32_t length = 0;
  if (!display::PackStream(data.data(), static_cast<uint32_t>(data.size()), out.data(), length)) {
    return {};
  }
  out.resize((length + 127) / 128 * 128);
  return out;
}

// A descriptor record of a rectangular world map with the given video class and title.
inline Bytes Descriptor(const std::string& videoClass, const std::string& title) {
  Bytes record(128, 0);
  auto put = [&record](size_t at, const std::string& text) {
    record[at] = static_cast<uint8_t>(text.size());
    for (size_t i = 0; i < text.size(); ++i) record[at + 1 + i] = static_cast<uint8_t>(text[i]);
  };
  put(0, "RECT");
  put(8, "90");
  put(16, "-90");
  put(24, "-180");
  put(32, "180");
  put(96, videoClass);
  put(104, title.substr(0, 7));
  return record;
}

// A whole EGA map file: four plane streams and the descriptor.
inline Bytes EgaFile(const ColourPicture& picture, const Bytes& descriptor) {
  Bytes file;
  for (int k = 0; k < 4; ++k) {
    const Bytes stream = StreamRecords(Plane(picture, k));
    file.insert(file.end(), stream.begin(), stream.end());
  }
  file.insert(file.end(), descriptor.begin(), descriptor.end());
  return file;
}

inline std::string AsText(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The source column shown at a column of a 720-pixel row: each source byte of 8 pixels gives
// 9, its fourth pixel twice.
inline int SourceColumn(int wideColumn) {
  static const int kInByte[9] = {0, 1, 2, 3, 3, 4, 5, 6, 7};
  return wideColumn / 9 * 8 + kInByte[wideColumn % 9];
}

}  // namespace testing_support
