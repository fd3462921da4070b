// The whole overlay pass (map loading, drawing records, grid, places) on the shipped world map
// at 640x480: with a place file of capitals and large cities with clocks, with a file of 800
// places, with the shipped data/hmp1.dat, and with no overlay file (the map loading alone, for
// comparison). Every
// iteration is a redraw after a map change, so the keyword lines are applied each time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "converter/convert.h"
#include "converter/mapadapt.h"
#include "display/display.h"
#include "display/mapstream.h"
#include "frame/command/interpreter.h"
#include "frame/command/zones.h"
#include "frame/heliomap.h"
#include "maps/grid.h"
#include "maps/loadmap.h"
#include "maps/overlays.h"
#include "maps/places.h"
#include "maps/projection.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "shipped_map.h"
#include "state/keywordcodes.h"
#include "state/passflags.h"
#include "state/settings.h"
#include "state/zonetable.h"
#include "suntime/clock.h"
#include "suntime/trig.h"

namespace {

// Zone lines written ahead of the places in both generated place files, so that every zone name
// after a place's "!" is defined; a zone with a single offset has no daylight part, and IST shows
// that a fractional offset is written as it stands.
constexpr const char* kZones =
    "ZONE UK GMT 0 BST 1 26/03/29/01 26/10/25/01\r\n"
    "ZONE CET CET 1 CEST 2 26/03/29/01 26/10/25/01\r\n"
    "ZONE EET EET 2 EEST 3 26/03/29/01 26/10/25/01\r\n"
    "ZONE MSK MSK 3\r\n"
    "ZONE EST EST -5 EDT -4 26/03/08/07 26/11/01/06\r\n"
    "ZONE CST CST -6 CDT -5 26/03/08/08 26/11/01/07\r\n"
    "ZONE MST MST -7 MDT -6 26/03/08/09 26/11/01/08\r\n"
    "ZONE PST PST -8 PDT -7 26/03/08/10 26/11/01/09\r\n"
    "ZONE BRT -03 -3\r\n"
    "ZONE WAT WAT 1\r\n"
    "ZONE EAT EAT 3\r\n"
    "ZONE SAST SAST 2\r\n"
    "ZONE GST +04 4\r\n"
    "ZONE IST IST 5.5\r\n"
    "ZONE ICT +07 7\r\n"
    "ZONE CHN CST 8\r\n"
    "ZONE JST JST 9\r\n"
    "ZONE AEST AEST 10 AEDT 11 26/10/03/16 26/04/04/16\r\n"
    "ZONE NZST NZST 12 NZDT 13 26/09/26/14 26/04/04/14\r\n";

// Capitals and large cities with their zones: a place file as an installation carries one.
constexpr const char* kCities[] = {
    "51.51 -0.13 London ! *UK",
    "48.86 2.35 Paris ! CET",
    "52.52 13.40 Berlin ! CET",
    "40.42 -3.70 Madrid ! CET",
    "41.90 12.50 Rome ! CET",
    "59.33 18.07 Stockholm ! CET",
    "37.98 23.73 Athens ! EET",
    "55.76 37.62 Moscow ! MSK",
    "41.01 28.98 Istanbul ! MSK",
    "30.04 31.24 Cairo ! EET",
    "6.52 3.38 Lagos ! WAT",
    "-1.29 36.82 Nairobi ! EAT",
    "-26.20 28.05 Johannesburg ! SAST",
    "-4.32 15.31 Kinshasa ! WAT",
    "9.03 38.74 Addis Ababa ! EAT",
    "33.57 -7.59 Casablanca ! UK",
    "25.20 55.27 Dubai ! GST",
    "24.71 46.68 Riyadh ! MSK",
    "28.61 77.21 Delhi ! IST",
    "19.08 72.88 Mumbai ! IST",
    "13.76 100.50 Bangkok ! ICT",
    "-6.21 106.85 Jakarta ! ICT",
    "1.35 103.82 Singapore ! CHN",
    "39.90 116.40 Beijing ! CHN",
    "31.23 121.47 Shanghai ! CHN",
    "22.32 114.17 Hong Kong ! CHN",
    "35.68 139.69 Tokyo ! JST",
    "37.57 126.98 Seoul ! JST",
    "14.60 120.98 Manila ! CHN",
    "-33.87 151.21 Sydney ! *AEST",
    "-37.81 144.96 Melbourne ! AEST",
    "-36.85 174.76 Auckland ! NZST",
    "40.71 -74.01 New York ! *EST",
    "41.88 -87.63 Chicago ! CST",
    "39.74 -104.99 Denver ! MST",
    "34.05 -118.24 Los Angeles ! PST",
    "49.28 -123.12 Vancouver ! PST",
    "43.65 -79.38 Toronto ! EST",
    "19.43 -99.13 Mexico City ! CST",
    "4.71 -74.07 Bogota ! EST",
    "-12.05 -77.04 Lima ! EST",
    "-33.45 -70.67 Santiago ! BRT",
    "-34.60 -58.38 Buenos Aires ! BRT",
    "-23.55 -46.63 Sao Paulo ! BRT",
    "-22.91 -43.17 Rio de Janeiro ! BRT",
    "10.49 -66.88 Caracas ! EST",
    "23.11 -82.37 Havana ! EST",
    "21.31 -157.86 Honolulu ! PST",
    "61.22 -149.90 Anchorage ! PST",
    "64.15 -21.94 Reykjavik ! UK",
};

// Working folder for the overlay benchmark; Prepare makes it the current directory, so every
// relative name used later (world.dat, many.dat, hmp1.dat, the fonts) resolves inside it.
std::string Folder() {
  return (std::filesystem::temp_directory_path() / "heliomap-bench-overlay").string();
}

// Builds the folder once per process and caches the outcome in the statics, so each benchmark
// argument reuses the same files; a failure is cached too, and every later argument then skips.
bool Prepare() {
  static bool prepared = false;
  static bool ok = false;
  if (prepared) return ok;
  // Marked before the work is done, so a failure part way through is not retried on the next call.
  prepared = true;
  static char name[] = "bench";
  // A one-entry argument list ending in a null pointer, kept static so the pointers stay valid
  // after Prepare returns.
  static char* argv[] = {name, nullptr};
  // Both variables are set before platform start-up, so they are already in place when it runs.
  setenv("HELIOMAP_VIDEO", "headless", 1);
  setenv("HELIOMAP_CLOCK", "2026-06-21 15:00:00", 1);
  platform::InitPlatform(1, argv, "bench");
  const std::string folder = Folder();
  std::filesystem::create_directories(folder);
  // The map is converted before the current directory changes; on failure ok is still false.
  if (!bench::WriteMcgaMap(folder, 1)) return false;
  std::filesystem::current_path(folder);
  for (const char* font : {"14x9.fon", "8x8.fon"}) {
    std::filesystem::copy_file(std::string(HELIOMAP_SOURCE_DIR "/data/") + font, font,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The keyword lines come first, then the zones, then the 50 city lines, all ending in CR LF; the
  // file is complete only when the stream is destroyed at the end of Prepare, which happens before
  // any pass copies it.
  std::ofstream world("world.dat", std::ios::binary);
  world << "UK\r\nCITY\r\nMARK\r\nLINE 30\r\n" << kZones;
  for (const char* city : kCities) world << city << "\r\n";
  // Kept under another name because hmp1.dat is the name the pass reads, and it is replaced for
  // each argument.
  std::filesystem::copy_file(HELIOMAP_SOURCE_DIR "/data/hmp1.dat", "shipped.dat",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream many("many.dat", std::ios::binary);
  many << "CITY\r\nMARK\r\n" << kZones;
  for (int i = 0; i < 800; ++i) {
    // spread over the map by a fixed scatter, every place with a clock
    const double lat = -60 + std::fmod(i * 37.17, 130.0);
    const double lon = -179 + std::fmod(i * 101.37, 358.0);
    // Written with the stream's default six significant digits; all 800 places use CET.
    many << lat << " " << lon << " Place " << i << " ! CET\r\n";
  }
  ok = true;
  return ok;
}

// Puts the program into the state start-up would leave on a 640x480 MCGA screen; the image size
// 38406 is 480 rows of 80 bytes plus 6, the same figure the sun-time benchmark computes as 480 *
// 80 + 6.
void ResetProgram() {
  display::ResetDisplay();
  std::snprintf(display::state.adapterName, sizeof display::state.adapterName, "%s", "MCG");
  display::state.maxX = 639;
  display::state.maxY = 479;
  display::state.imageSize = 38406;
  display::state.markerHalfWidth = 5;
  display::state.markerHalfHeight = 5;
  display::state.markerOuterHalfWidth = 7;
  display::state.statusAreaTop = 451;
  display::state.statusLineTop = 465;
  display::state.graphicsShown = true;
  // Called only after the sizes above are set.
  display::BuildRowOffsets();
  command::ResetCommandState();
  command::ResetZones();
  suntime::ResetClock();
  // The GMT zone is set up after the zone table is reset, the same order the command fuzz targets
  // use.
  command::SetUpGmtZone();
  suntime::BuildTrigTables();
  command::InstallKeywordLineInterpreter(command::InterpretKeywordText);
  command::InstallZoneFinder(command::FindZone);
  // Map 1 matches the Map1.MCG that Prepare wrote.
  command::commandState.mapNumber = 1;
  frame::ResetFrame();
  maps::ResetLoadState();
  maps::ResetProjection();
  maps::ResetPlaces();
  maps::ResetOverlays();
  maps::ResetGrid();
}

void BM_OverlayPass(benchmark::State& state) {
  if (!Prepare()) {
    state.SkipWithError("the shipped world map could not be prepared");
    return;
  }
  // Argument 0 runs the pass with no hmp1.dat at all; arguments 1 to 3 copy the named file into
  // place.
  const char* sources[] = {nullptr, "world.dat", "many.dat", "shipped.dat"};
  const char* source = sources[state.range(0)];
  // Removed first, because copy_file with default options reports an error when the target already
  // exists.
  std::filesystem::remove("hmp1.dat");
  if (source != nullptr) std::filesystem::copy_file(source, "hmp1.dat");
  // Reset once per argument, outside the timed loop.
  ResetProgram();
  int places = 0;
  for (auto _ : state) {
    maps::loadState.loadedMapNumber = 0;  // a map change: the keyword lines apply
    state::passFlags.keyTailAtStart = platform::KeyboardTail();
    // Cleared on each iteration, so after the loop it reports only whether the last pass finished.
    state::passFlags.mapDrawn = false;
    maps::DrawOverlays();
    benchmark::ClobberMemory();
    // Only the count from the last iteration reaches the label.
    places = maps::placesState.placeCount;
  }
  if (!state::passFlags.mapDrawn) state.SkipWithError("the pass was given up");
  state.SetLabel(std::string(source == nullptr ? "no overlay file" : source) + ", " +
                 std::to_string(places) + " places drawn");
}
BENCHMARK(BM_OverlayPass)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
