// Scan-line flood fill of frameImage, eight pixels at a time, and the image exclusive-or.
#include "suntime/floodfill.h"

#include <array>

#include "display/display.h"
#include "platform/system.h"

namespace suntime {

namespace {

constexpr bool PixelSet(int b, int p) {
  return (b & (0x80 >> p)) != 0;
}

constexpr std::array<std::array<uint8_t, 256>, 8> MakeRunMask() {
  std::array<std::array<uint8_t, 256>, 8> table{};
  for (int p = 0; p < 8; ++p) {
    for (int b = 0; b < 256; ++b) {
      if (PixelSet(b, p)) continue;
      int first = p;
      int last = p;
      while (first > 0 && !PixelSet(b, first - 1)) --first;
      while (last < 7 && !PixelSet(b, last + 1)) ++last;
      int mask = 0;
      for (int q = first; q <= last; ++q) mask |= 0x80 >> q;
      table[p][b] = static_cast<uint8_t>(mask);
    }
  }
  return table;
}

constexpr std::array<RunSeedList, 256> MakeRunSeeds() {
  std::array<RunSeedList, 256> table{};
  for (int b = 0; b < 256; ++b) {
    RunSeedList list{};
    int p = 0;
    while (p < 8) {
      if (PixelSet(b, p)) {
        ++p;
        continue;
      }
      const int first = p;
      while (p < 8 && !PixelSet(b, p)) ++p;
      list.position[list.count++] = static_cast<uint8_t>(p == 8 ? 7 : first);
    }
    table[b] = list;
  }
  return table;
}

}  // namespace

constexpr std::array<std::array<uint8_t, 256>, 8> runMask = MakeRunMask();
constexpr std::array<RunSeedList, 256> runSeeds = MakeRunSeeds();

namespace {

struct PendingSeed {
  int16_t x, y;
  uint16_t address;  // of the byte that holds (x, y) in frameImage
};

// Last in, first out. Empty between fills.
struct SeedStore {
  PendingSeed entries[kPendingSeedCapacity];
  int count;
  bool refused;  // an entry found the store full
};

SeedStore store;

void Push(int16_t x, int16_t y, uint16_t address) {
  if (store.count == kPendingSeedCapacity) {
    store.refused = true;
    return;
  }
  store.entries[store.count++] = PendingSeed{x, y, address};
}

// The row above or below the run being filled, with the flags that say whether the run of
// that row touching the current byte's left or right edge already has a pending seed.
struct NeighbourRow {
  bool exists;
  int16_t y;
  int addressStep;  // -stride or +stride
  bool leftSeeded, rightSeeded;
};

// The clear pixels of the neighbour byte next to run m.
uint8_t FreeNextToRun(const uint8_t* image, uint16_t neighbour, uint8_t m) {
  return static_cast<uint8_t>(~image[neighbour] & m);
}

void PushRuns(uint8_t free, int16_t byteX, int16_t y, uint16_t address) {
  const RunSeedList& runs = runSeeds[static_cast<uint8_t>(~free)];
  for (int k = 0; k < runs.count; ++k) {
    Push(static_cast<int16_t>(byteX + runs.position[k]), y, address);
  }
}

// The three seeding rules run once or twice per byte of every filled run; kept inline so that
// the neighbour rows' flags stay in registers instead of being reloaded after each image write.
[[gnu::always_inline]] inline void SeedFirstByte(const uint8_t* image, NeighbourRow& row, int16_t x,
                                                 int16_t byteX, uint16_t address, uint8_t m) {
  if (!row.exists) return;
  const uint16_t neighbour = static_cast<uint16_t>(address + row.addressStep);
  const uint8_t free = FreeNextToRun(image, neighbour, m);
  if (free == 0) return;
  if (free == 0xFF) {
    Push(x, row.y, neighbour);
    row.leftSeeded = row.rightSeeded = true;
    return;
  }
  PushRuns(free, byteX, row.y, neighbour);
  row.leftSeeded = (free & 0x80) != 0;
  row.rightSeeded = (free & 0x01) != 0;
}

[[gnu::always_inline]] inline void SeedRightward(const uint8_t* image, NeighbourRow& row,
                                                 int16_t byteX, uint16_t address, uint8_t m) {
  if (!row.exists) return;
  const uint16_t neighbour = static_cast<uint16_t>(address + row.addressStep);
  const uint8_t free = FreeNextToRun(image, neighbour, m);
  if (free == 0) {
    row.rightSeeded = false;
  } else if (free == 0xFF) {
    // the neighbour run continues from the byte to the left, which has its seed already
    if (!row.rightSeeded) Push(byteX, row.y, neighbour);
    row.rightSeeded = true;
  } else {
    PushRuns(free, byteX, row.y, neighbour);
    row.rightSeeded = (free & 0x01) != 0;
  }
}

[[gnu::always_inline]] inline void SeedLeftward(const uint8_t* image, NeighbourRow& row,
                                                int16_t byteX, uint16_t address, uint8_t m) {
  if (!row.exists) return;
  const uint16_t neighbour = static_cast<uint16_t>(address + row.addressStep);
  const uint8_t free = FreeNextToRun(image, neighbour, m);
  if (free == 0) {
    row.leftSeeded = false;
  } else if (free == 0xFF) {
    if (!row.leftSeeded) Push(byteX, row.y, neighbour);
    row.leftSeeded = true;
  } else {
    PushRuns(free, byteX, row.y, neighbour);
    row.leftSeeded = (free & 0x80) != 0;
  }
}

// Fills the horizontal run of clear pixels that holds the popped seed, byte by byte in both
// directions, and seeds the rows above and below along it.
void FillRun(uint8_t* image, const PendingSeed& seed, uint8_t m) {
  const int16_t maxX = display::state.maxX;
  const int stride = (maxX + 1) / 8;
  NeighbourRow below{seed.y < display::state.maxY, static_cast<int16_t>(seed.y + 1), stride, false,
                     false};
  NeighbourRow above{seed.y > 0, static_cast<int16_t>(seed.y - 1), -stride, false, false};
  const int16_t x0 = static_cast<int16_t>(seed.x & ~7);
  const uint16_t a0 = seed.address;

  SeedFirstByte(image, below, seed.x, x0, a0, m);
  SeedFirstByte(image, above, seed.x, x0, a0, m);
  image[a0] |= m;

  int16_t x = x0;
  uint16_t a = a0;
  uint8_t run = m;
  while ((run & 0x01) != 0 && x <= maxX - 8) {
    ++a;
    x = static_cast<int16_t>(x + 8);
    run = runMask[0][image[a]];
    image[a] |= run;
    SeedRightward(image, below, x, a, run);
    SeedRightward(image, above, x, a, run);
  }

  x = x0;
  a = a0;
  run = m;
  while ((run & 0x80) != 0 && x - 8 >= 0) {
    --a;
    x = static_cast<int16_t>(x - 8);
    run = runMask[7][image[a]];
    image[a] |= run;
    SeedLeftward(image, below, x, a, run);
    SeedLeftward(image, above, x, a, run);
  }
}

}  // namespace

void FloodFill(int16_t x, int16_t y) {
  if (x < 0 || x > display::state.maxX || y < 0 || y > display::state.maxY) return;
  // The store starts empty, so the check a fill makes for room before it starts always passes.
  store.count = 0;
  store.refused = false;
  uint8_t* image = display::images.frameImage;
  Push(x, y, static_cast<uint16_t>(display::state.rowOffsets[y] + x / 8));
  while (store.count > 0) {
    const PendingSeed seed = store.entries[--store.count];
    const uint8_t m = runMask[seed.x & 7][image[seed.address]];
    if (m == 0) continue;  // filled meanwhile, or a boundary pixel
    FillRun(image, seed, m);
  }
  if (store.refused) platform::RunError(202);
}

void XorImageData(const uint8_t* source, uint8_t* target) {
  const int size = display::state.imageSize;
  for (int i = 4; i < size; ++i) target[i] ^= source[i];
}

}  // namespace suntime
