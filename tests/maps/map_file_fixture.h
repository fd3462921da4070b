// Map files for tests: a picture of a screen's size packed into whole records, followed by a
// descriptor record with the given fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "display/mapstream.h"

namespace testing_support {

using Bytes = std::vector<uint8_t>;

// A whole-screen image: header words width - 1 and height - 1, rows of a pattern with runs
// of 0x00 and 0xFF and other bytes, two trailing zero bytes. With blank, every pixel unlit.
inline Bytes Picture(int width, int height, bool blank = false) {
  const int rowBytes = width / 8;
  Bytes image(static_cast<size_t>(height * rowBytes + 6), 0);
  image[0] = static_cast<uint8_t>((width - 1) & 0xFF);
  image[1] = static_cast<uint8_t>((width - 1) >> 8);
  image[2] = static_cast<uint8_t>((height - 1) & 0xFF);
  image[3] = static_cast<uint8_t>((height - 1) >> 8);
  if (blank) return image;
  for (int y = 0; y < height; ++y) {
    for (int c = 0; c < rowBytes; ++c) {
      const int phase = (c + y / 3) % 16;
      uint8_t value = 0x00;
      if (phase >= 6 && phase < 11) value = 0xFF;
      if (phase == 11 || phase == 12) value = static_cast<uint8_t>(0x18 + (y % 7) * 0x11);
      image[static_cast<size_t>(4 + y * rowBytes + c)] = value;
    }
  }
  return image;
}

// One short-string field: length byte, then up to 7 characters; longer text is the caller's
// way to write a length byte above 7 (only the first 7 characters are stored).
inline void PutField(Bytes& record, int offset, const std::string& text, int lengthByte = -1) {
  record[static_cast<size_t>(offset)] =
      static_cast<uint8_t>(lengthByte >= 0 ? lengthByte : static_cast<int>(text.size()));
  for (size_t i = 0; i < text.size() && i < 7; ++i) {
    record[static_cast<size_t>(offset) + 1 + i] = static_cast<uint8_t>(text[i]);
  }
}

struct DescriptorFields {
  std::string type = "RECT";
  std::string north = "90";
  std::string south = "-90";
  std::string west = "-180";
  std::string east = "180";
  std::string title[3] = {"", "", ""};
};

inline Bytes Descriptor(const DescriptorFields& f) {
  Bytes record(128, 0);
  PutField(record, 0, f.type);
  PutField(record, 8, f.north);
  PutField(record, 16, f.south);
  PutField(record, 24, f.west);
  PutField(record, 32, f.east);
  for (int i = 0; i < 3; ++i) PutField(record, 104 + 8 * i, f.title[i]);
  return record;
}

// The packed picture in whole zero-padded records, then the descriptor record.
inline Bytes MapFileBytes(const Bytes& picture, const Bytes& descriptor) {
  static uint8_t packed[display::kPackBufferBytes];
  uint32_t length = 0;
  if (!display::PackStream(picture.data(), static_cast<uint32_t>(picture.size()), packed, length)) {
    return {};
  }
  Bytes file(packed, packed + length);
  file.resize((length + 127) / 128 * 128, 0);
  file.insert(file.end(), descriptor.begin(), descriptor.end());
  return file;
}

}  // namespace testing_support
