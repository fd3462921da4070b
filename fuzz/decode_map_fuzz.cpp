// Any bytes as a map file, loaded the way a redraw loads it: stream decoding, descriptor
// reading, projection set-up and label. The first byte picks the adapter and the label; the
// rest is the file. A file shorter than what its stream asks for ends the program with the
// read error by design, so short inputs are padded with zeros up to what can be read.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/text.h"
#include "fuzz_files.h"
#include "maps/loadmap.h"
#include "maps/projection.h"
#include "state/settings.h"

namespace {

struct Screen {
  const char* adapter;
  int width, height;
};
constexpr Screen kScreens[] = {
    {"CGA", 640, 200}, {"MCG", 640, 480}, {"HGC", 720, 348}, {"ATT", 640, 400}, {"327", 720, 350},
};

void PrepareDisplay(const Screen& screen) {
  display::ResetDisplay();
  display::DisplayState& state = display::state;
  std::strcpy(state.adapterName, screen.adapter);
  state.maxX = static_cast<int16_t>(screen.width - 1);
  state.maxY = static_cast<int16_t>(screen.height - 1);
  state.imageSize = static_cast<uint16_t>(screen.height * (screen.width / 8) + 6);
  state.fontIndex = screen.height <= 321 ? 2 : 0;
  state.graphicsShown = true;  // present without entering a mode; no display is open
  display::BuildRowOffsets();
  uint8_t* image = display::images.mapImage;
  image[0] = static_cast<uint8_t>(state.maxX & 0xFF);
  image[1] = static_cast<uint8_t>(state.maxX >> 8);
  image[2] = static_cast<uint8_t>(state.maxY & 0xFF);
  image[3] = static_cast<uint8_t>(state.maxY >> 8);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/heliomap-fuzz-map-XXXXXX";
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
  fuzz_files::WriteFonts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Screen& screen = kScreens[(data[0] & 0x7F) % 5];
  const bool showMapName = (data[0] & 0x80) != 0;
  PrepareDisplay(screen);
  command::ResetCommandState();
  command::commandState.settings.showMapName = showMapName;
  command::commandState.defaultSettings.showMapName = showMapName;
  maps::ResetLoadState();
  maps::ResetProjection();

  // at most imageSize bytes of stream records and the descriptor record are ever read
  std::vector<uint8_t> file(data + 1, data + size);
  const size_t readable = display::state.imageSize + 128u;
  if (file.size() < readable) file.resize(readable, 0);
  const std::string name = std::string("MAP1.") + screen.adapter;
  fuzz_files::WriteFile(name.c_str(), file.data(), file.size());

  maps::LoadMap();

  // What every later drawing step relies on.
  const uint8_t* image = display::images.mapImage;
  const int width = image[0] | image[1] << 8;
  const int height = image[2] | image[3] << 8;
  if (width != display::state.maxX || height != display::state.maxY) __builtin_trap();
  const maps::MapProjection& p = maps::projection;
  if (!std::isfinite(p.xPerDegree) || p.xPerDegree == 0.0) __builtin_trap();
  if (!std::isfinite(p.yPerDegree) || p.yPerDegree == 0.0) __builtin_trap();
  const int16_t number = command::commandState.mapNumber;
  if (number != 0 && number != 1) __builtin_trap();
  return 0;
}
