// Speed of the night shading on a 640x480 screen: the fill alone, the rectangular shading on
// both paths, and the polar shading with its curve, fill and exclusive-or.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "display/display.h"
#include "maps/projection.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "state/passflags.h"
#include "state/settings.h"
#include "suntime/floodfill.h"
#include "suntime/shading.h"
#include "suntime/trig.h"

namespace {

// A 640x480 screen, the trigonometry tables, and a pass with no key typed.
void PrepareScreen() {
  static bool started = false;
  if (!started) {
    setenv("HELIOMAP_VIDEO", "headless", 1);
    static char name[] = "suntime_bench";
    static char* argv[] = {name, nullptr};
    platform::InitPlatform(1, argv, "suntime_bench");
    started = true;
  }
  display::ResetDisplay();
  display::state.maxX = 639;
  display::state.maxY = 479;
  display::state.imageSize = 480 * 80 + 6;
  display::BuildRowOffsets();
  command::ResetCommandState();
  suntime::BuildTrigTables();
  state::passFlags.keyTailAtStart = platform::KeyboardTail();
  // a map picture with some structure, as the clean background of every cycle
  for (int i = 4; i < display::state.imageSize; ++i) {
    display::images.mapImage[i] = static_cast<uint8_t>((i * 37) ^ (i >> 5));
  }
  std::memcpy(display::images.frameImage, display::images.mapImage, display::state.imageSize);
}

void SetWorldMap() {
  maps::MapProjection& p = maps::projection;
  p = maps::MapProjection{};
  p.northLat = 90;
  p.southLat = -90;
  p.westLong = -180;
  p.eastLong = 180;
  p.longWindowLow = -180;
  p.longWindowHigh = 180;
  p.xPerDegree = 640.0 / 360.0;
  p.yPerDegree = 480.0 / 180.0;
}

void SetNorthPolarMap() {
  maps::MapProjection& p = maps::projection;
  p = maps::MapProjection{};
  p.isPolar = true;
  p.northLat = 90;
  p.southLat = 0;
  p.westLong = -180;
  p.eastLong = 180;
  p.longWindowLow = -180;
  p.longWindowHigh = 180;
  p.xPerDegree = 640.0 / 360.0;
  p.yPerDegree = 480.0 / 90.0;
  p.poleX = 320;
  p.poleY = 240;
  p.polarXPerDegree = 320.0 / 90.0;
  p.polarYPerDegree = 240.0 / 90.0 / 0.75;
  p.polarSweepStart = -1.3 * 90.0 * std::numbers::pi / 180.0;
  p.polarSweepStep = -2.0 * p.polarSweepStart / 100.0;
}

void BM_FloodFillEmpty640x480(benchmark::State& state) {
  PrepareScreen();
  for (auto _ : state) {
    std::memset(display::images.frameImage + 4, 0, display::state.imageSize - 4u);
    suntime::FloodFill(320, 240);
    benchmark::DoNotOptimize(display::images.frameImage[4]);
  }
}
BENCHMARK(BM_FloodFillEmpty640x480)->Unit(benchmark::kMicrosecond);

// The sun at 20 N so that the north cap, the crossing rows and an arc over the map's edge all
// take part. Each run inverts the frame once more; the work is the same either way.
void BM_ShadeRectangular640x480(benchmark::State& state) {
  PrepareScreen();
  SetWorldMap();
  command::commandState.fastShading = state.range(0) != 0;
  double lon = -180.0;
  for (auto _ : state) {
    suntime::ShadeRectangular(20.0, lon);
    lon = lon >= 170.0 ? -180.0 : lon + 10.0;
    benchmark::DoNotOptimize(display::images.frameImage[4]);
  }
  state.SetLabel(state.range(0) != 0 ? "fastShading on" : "fastShading off");
}
BENCHMARK(BM_ShadeRectangular640x480)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ShadePolarNorth640x480(benchmark::State& state) {
  PrepareScreen();
  SetNorthPolarMap();
  double lon = -180.0;
  for (auto _ : state) {
    suntime::ShadePolar(20.0, lon);
    lon = lon >= 170.0 ? -180.0 : lon + 10.0;
    benchmark::DoNotOptimize(display::images.frameImage[4]);
  }
}
BENCHMARK(BM_ShadePolarNorth640x480)->Unit(benchmark::kMicrosecond);

}  // namespace
