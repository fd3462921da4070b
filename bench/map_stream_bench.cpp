// Packing and unpacking speed of map image streams, in bytes of picture per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "display/mapstream.h"

namespace {

// A picture with the run structure of a one-bit map: long runs broken by coastline bytes.
std::vector<uint8_t> MapLikePicture(uint32_t size) {
  std::vector<uint8_t> picture;
  uint32_t seed = 12345;
  while (picture.size() < size) {
    seed = seed * 1103515245 + 12345;
    const uint32_t r = seed >> 8;
    const uint8_t value = r % 4 == 0 ? 0xFF : (r % 4 == 1 ? static_cast<uint8_t>(r >> 4) : 0x00);
    picture.insert(picture.end(), value == 0x00 || value == 0xFF ? 1 + (r >> 10) % 90 : 1, value);
  }
  picture.resize(size);
  return picture;
}

void BM_Pack(benchmark::State& state) {
  const std::vector<uint8_t> picture = MapLikePicture(38406);
  std::vector<uint8_t> out(display::kPackBufferBytes);
  uint32_t length = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(display::PackStream(picture.data(), 38406, out.data(), length));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 38406);
}
BENCHMARK(BM_Pack);

void BM_Unpack(benchmark::State& state) {
  const std::vector<uint8_t> picture = MapLikePicture(38406);
  std::vector<uint8_t> packed(display::kPackBufferBytes);
  uint32_t length = 0;
  display::PackStream(picture.data(), 38406, packed.data(), length);
  std::vector<uint8_t> out(38406);
  for (auto _ : state) {
    benchmark::DoNotOptimize(display::UnpackStream(packed.data(), length, out.data(), 38406));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 38406);
}
BENCHMARK(BM_Unpack);

}  // namespace
