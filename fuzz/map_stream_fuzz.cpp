// Any bytes as a map image stream and as a picture to pack. Packing then unpacking gives the
// picture back; unpacking a stream either fails without touching its output or gives a
// picture of exactly the announced size that packs and unpacks to itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "display/mapstream.h"

namespace {

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

constexpr uint8_t kUntouched = 0xA5;

// Packs picture; when it fits, the stream's header and unpacking must give it back.
void RequireRoundTrip(const uint8_t* picture, uint32_t n) {
  std::vector<uint8_t> stream(display::kPackBufferBytes);
  uint32_t length = 0;
  if (!display::PackStream(picture, n, stream.data(), length)) return;
  Require(length >= 4 && length <= display::kPackBufferBytes);
  Require((stream[0] | stream[1] << 8) == static_cast<int>(n));
  Require((stream[2] | stream[3] << 8) == static_cast<int>(length));
  std::vector<uint8_t> back(n + 1, kUntouched);
  Require(display::UnpackStream(stream.data(), length, back.data(), n));
  Require(std::memcmp(back.data(), picture, n) == 0);
  Require(back[n] == kUntouched);  // nothing written past the picture
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // the bytes as a picture
  RequireRoundTrip(data, static_cast<uint32_t>(size > 65535 ? 65535 : size));

  // the bytes as a stream, announcing its own decoded size
  if (size < 2) return 0;
  const uint32_t decodedSize = data[0] | data[1] << 8;
  std::vector<uint8_t> out(decodedSize + 1, kUntouched);
  if (display::UnpackStream(data, static_cast<uint32_t>(size), out.data(), decodedSize)) {
    Require(out[decodedSize] == kUntouched);
    RequireRoundTrip(out.data(), decodedSize);
  } else {
    for (uint8_t byte : out) Require(byte == kUntouched);
  }
  return 0;
}
