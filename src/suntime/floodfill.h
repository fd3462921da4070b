// The byte-wise scan-line flood fill of frameImage that shades polar maps, its run tables, and
// the exclusive-or of two whole-screen images.
#pragma once

#include <array>
#include <cstdint>

namespace suntime {

// runMask[p][b]: the bits of the maximal run of clear bits of byte b that holds pixel p
// (0 = leftmost pixel, bit 7); 0 when pixel p of b is set.
extern const std::array<std::array<uint8_t, 256>, 8> runMask;

// One pixel position for each maximal run of clear bits of a byte, left to right: 7 for a run
// that ends at pixel 7, otherwise the run's first pixel.
struct RunSeedList {
  uint8_t count;  // 0..4
  uint8_t position[4];
};
extern const std::array<RunSeedList, 256> runSeeds;

// Pending seeds of one fill: the equivalent of a 16384-byte program stack that keeps 200 bytes
// in reserve, at 6 bytes an entry.
constexpr int kPendingSeedCapacity = (16384 - 200) / 6;

// Sets every clear pixel of frameImage that is 4-connected through clear pixels to (x, y); set
// pixels are the boundary. A seed off the screen or on a set pixel changes nothing. When the
// pending seeds outgrow their store the fill finishes what it can and the program then stops
// with run-time error 202.
void FloodFill(int16_t x, int16_t y);

// target ^= source over the pixel data of two whole-screen images (imageSize bytes less the
// 4-byte header; the two trailing bytes are included).
void XorImageData(const uint8_t* source, uint8_t* target);

}  // namespace suntime
