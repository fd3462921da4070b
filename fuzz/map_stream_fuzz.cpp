// Any bytes as a map image stream: unpacking never writes past its output.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/mapstream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint32_t decodedSize = data[0] | data[1] << 8;
  std::vector<uint8_t> out(decodedSize);
  display::UnpackStream(data, static_cast<uint32_t>(size), out.data(), decodedSize);
  std::vector<uint8_t> packed(display::kPackBufferBytes);
  uint32_t length = 0;
  const uint32_t n = static_cast<uint32_t>(size > 65535 ? 65535 : size);
  display::PackStream(data, n, packed.data(), length);
  return 0;
}
