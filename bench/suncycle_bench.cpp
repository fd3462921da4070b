// One whole sun cycle on the shipped world and North polar maps at 640x480, with the integer
// and the real shading paths. The presentation itself does nothing here (no graphics mode),
// so the figure is the cycle's own work: clock, sun, shading, marker, text, refill.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "converter/convert.h"
#include "converter/mapadapt.h"
#include "display/display.h"
#include "display/mapstream.h"
#include "frame/heliomap.h"
#include "maps/loadmap.h"
#include "maps/projection.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "shipped_map.h"
#include "state/passflags.h"
#include "state/settings.h"
#include "suntime/clock.h"
#include "suntime/suncycle.h"
#include "suntime/trig.h"

namespace {

// The program's state after start-up on an MCGA screen, with map number loaded.
bool Prepare(int number) {
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  setenv("HELIOMAP_VIDEO", "headless", 1);
  setenv("HELIOMAP_CLOCK", "2026-06-21 15:00:00", 1);
  platform::InitPlatform(1, argv, "bench");
  const std::string folder = (std::filesystem::temp_directory_path() / "heliomap-bench").string();
  std::filesystem::create_directories(folder);
  if (!bench::WriteMcgaMap(folder, number)) return false;
  std::filesystem::current_path(folder);
  display::ResetDisplay();
  display::state.maxX = 639;
  display::state.maxY = 479;
  display::state.imageSize = 38406;
  display::state.statusAreaTop = 451;
  display::state.statusLineTop = 465;
  display::state.graphicsShown = true;  // presenting then needs no mode change
  display::BuildRowOffsets();
  for (const char* font : {"14x9.fon", "8x8.fon"}) {
    std::filesystem::copy_file(std::string(HELIOMAP_SOURCE_DIR "/data/") + font, font,
                               std::filesystem::copy_options::overwrite_existing);
  }
  command::ResetCommandState();
  command::commandState.mapNumber = static_cast<int16_t>(number);
  suntime::ResetClock();
  suntime::ResetSunCycle();
  suntime::BuildTrigTables();
  maps::ResetLoadState();
  maps::LoadMap();
  frame::ResetFrame();
  state::passFlags.keyTailAtStart = platform::KeyboardTail();
  return maps::projection.northLat != maps::projection.southLat;
}

void BM_SunCycle(benchmark::State& state) {
  const int number = static_cast<int>(state.range(0));
  if (!Prepare(number)) {
    state.SkipWithError("the shipped map could not be prepared");
    return;
  }
  command::commandState.fastShading = state.range(1) != 0;
  state.SetLabel(std::string(number == 1 ? "world" : "north polar") +
                 (command::commandState.fastShading ? ", fast shading" : ", real shading"));
  for (auto _ : state) {
    suntime::SunCycle();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SunCycle)->ArgsProduct({{1, 2}, {1, 0}})->Unit(benchmark::kMicrosecond);

}  // namespace
