// Any bytes as the overlay files of a map: the whole overlay pass, three times (the first
// redraw of the map, a plain redraw, a redraw after a zoom). The first byte picks the screen
// and the map; the rest, split at each pair of zero bytes, is hmp1.dat, then a, b and c, which
// INCL lines may name. Checks that nothing is written outside the screen image and that every
// label stands inside the map area with a pixel free between any two.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command_fuzz_support.h"
#include "display/display.h"
#include "display/text.h"
#include "frame/command/interpreter.h"
#include "frame/command/zones.h"
#include "frame/heliomap.h"
#include "fuzz_files.h"
#include "maps/grid.h"
#include "maps/loadmap.h"
#include "maps/map_file_fixture.h"
#include "maps/overlays.h"
#include "maps/places.h"
#include "maps/projection.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "state/keywordcodes.h"
#include "state/passflags.h"
#include "state/settings.h"
#include "suntime/trig.h"

namespace {

struct Screen {
  const char* adapter;
  int width, height;
  int16_t markerHalfWidth, markerHalfHeight, markerOuterHalfWidth, statusAreaTop, statusLineTop;
};
constexpr Screen kScreens[] = {
    {"CGA", 640, 200, 5, 2, 7, 183, 191}, {"MCG", 640, 480, 5, 5, 7, 451, 465},
    {"HGC", 720, 348, 5, 3, 7, 319, 333}, {"ATT", 640, 400, 5, 4, 7, 371, 385},
    {"327", 720, 350, 5, 3, 7, 321, 335},
};

struct MapKind {
  const char* type;
  const char *north, *south, *west, *east;
};
constexpr MapKind kMaps[] = {
    {"RECT", "90", "-90", "-180", "180"},
    {"RECT", "60", "-20", "120", "250"},  // across the 180th meridian
    {"POLAR", "90", "0", "-180", "180"},
    {"POLAR", "0", "-90", "-180", "180"},
};

constexpr uint8_t kCanary = 0xA5;

void WriteMaps() {
  for (const Screen& s : kScreens) {
    for (size_t m = 0; m < sizeof kMaps / sizeof kMaps[0]; ++m) {
      testing_support::DescriptorFields fields;
      fields.type = kMaps[m].type;
      fields.north = kMaps[m].north;
      fields.south = kMaps[m].south;
      fields.west = kMaps[m].west;
      fields.east = kMaps[m].east;
      const testing_support::Bytes file = testing_support::MapFileBytes(
          testing_support::Picture(s.width, s.height, true), testing_support::Descriptor(fields));
      fuzz_files::WriteFile("Map" + std::to_string(m + 1) + "." + s.adapter, file.data(),
                            file.size());
    }
  }
}

void PrepareDisplay(const Screen& screen) {
  display::ResetDisplay();
  display::DisplayState& state = display::state;
  std::strcpy(state.adapterName, screen.adapter);
  state.maxX = static_cast<int16_t>(screen.width - 1);
  state.maxY = static_cast<int16_t>(screen.height - 1);
  state.imageSize = static_cast<uint16_t>(screen.height * (screen.width / 8) + 6);
  state.markerHalfWidth = screen.markerHalfWidth;
  state.markerHalfHeight = screen.markerHalfHeight;
  state.markerOuterHalfWidth = screen.markerOuterHalfWidth;
  state.statusAreaTop = screen.statusAreaTop;
  state.statusLineTop = screen.statusLineTop;
  state.graphicsShown = true;  // present without entering a mode
  display::BuildRowOffsets();
  std::memset(display::images.mapImage, kCanary, sizeof display::images.mapImage);
  std::memset(display::images.frameImage, kCanary, sizeof display::images.frameImage);
}

// Lines that would stop the run or wait for keys: QUIT, help and the map list.
void Disarm(std::string& text) {
  command_fuzz::DisarmQuit(text);
  for (size_t i = 0; i < text.size(); ++i) {
    const bool lineStart = i == 0 || text[i - 1] == '\n' || text[i - 1] == '\r';
    if (!lineStart) continue;
    if (text[i] == '?') text[i] = '!';
    if ((text[i] | 0x20) == 'h' && i + 3 < text.size() && (text[i + 1] | 0x20) == 'e' &&
        (text[i + 2] | 0x20) == 'l' && (text[i + 3] | 0x20) == 'p') {
      text[i] = 'X';
    }
    if ((text[i] | 0x20) == 'm' && i + 2 < text.size() && (text[i + 1] | 0x20) == 'a' &&
        (text[i + 2] | 0x20) == 'p') {
      text[i] = 'X';
    }
  }
}

void CheckImage(const uint8_t* image) {
  const display::DisplayState& s = display::state;
  for (size_t i = s.imageSize; i < sizeof display::images.mapImage; ++i) {
    command_fuzz::Require(image[i] == kCanary);
  }
  command_fuzz::Require((image[0] | image[1] << 8) == s.maxX &&
                        (image[2] | image[3] << 8) == s.maxY);
  command_fuzz::Require(image[s.imageSize - 2] == 0 && image[s.imageSize - 1] == 0);
}

// Every label drawn in the pass: inside the map area, a pixel free between any two.
void CheckLabels() {
  const maps::PlacesState& p = maps::placesState;
  command_fuzz::Require(p.placeCount >= 0 && p.placeCount < maps::kMaxPlaces);
  command_fuzz::Require(p.labelCount >= 0 && p.labelCount <= maps::kMaxLabels);
  for (int i = 0; i < p.labelCount; ++i) {
    const maps::LabelBox& a = p.labels[i];
    command_fuzz::Require(a.x > 0 && a.y > 0 && a.x + a.width < display::state.maxX &&
                          a.y + a.height < p.labelBottom && a.width >= 8 && a.height >= 8);
    for (int j = i + 1; j < p.labelCount; ++j) {
      const maps::LabelBox& b = p.labels[j];
      command_fuzz::Require(a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y ||
                            b.y + b.height < a.y);
    }
  }
  // the clocks the cycle draws stand on labels of the table
  for (int i = 1; i <= p.placeCount; ++i) {
    const maps::PlaceEntry& e = p.placeTable[i];
    command_fuzz::Require(e.labelX > 0 && e.labelY > 0 &&
                          e.labelX + 8 * e.labelLength < display::state.maxX);
    if (e.clockKind != maps::ClockKind::None) {
      command_fuzz::Require(e.clockX >= e.labelX && e.clockX + 40 <= e.labelX + 8 * e.labelLength);
    }
  }
}

void Redraw() {
  state::passFlags.keyTailAtStart = platform::KeyboardTail();
  state::passFlags.mapDrawn = false;
  maps::DrawOverlays();
  command_fuzz::Require(state::passFlags.mapDrawn);
  CheckImage(display::images.mapImage);
  CheckImage(display::images.frameImage);
  CheckLabels();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/heliomap-fuzz-overlay-XXXXXX";
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
  setenv("HELIOMAP_VIDEO", "headless", 1);
  unsetenv("HELIOMAP_SCRIPT");
  unsetenv("HELIOMAP_OUT");
  unsetenv("HELIOMAP_SNAPSHOT");
  static char name[] = "fuzz_overlay";
  static char* argv[] = {name, nullptr};
  platform::InitPlatform(1, argv, "fuzz_overlay");
  fuzz_files::WriteFonts();
  WriteMaps();
  suntime::BuildTrigTables();
  command::InstallKeywordLineInterpreter(command::InterpretKeywordText);
  command::InstallZoneFinder(command::FindZone);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Screen& screen = kScreens[(data[0] & 0x0F) % 5];
  const int map = 1 + ((data[0] >> 4) & 3);
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  Disarm(rest);
  const char* names[] = {"hmp1.dat", "a", "b", "c"};
  for (const char* n : names) std::remove(n);
  // every part exists, empty when the input ends early: the attached file "c" was there when it
  // was attached, and a file that disappears after that ends the program by design
  size_t start = 0;
  for (const char* n : names) {
    size_t end = start <= rest.size() ? rest.find(std::string("\0\0", 2), start) : rest.size();
    if (end == std::string::npos) end = rest.size();
    if (start > rest.size()) start = rest.size();
    fuzz_files::WriteFile(n, rest.data() + start, end - start);
    start = end + 2;
  }
  // the map's overlay file is hmp1.dat whatever map is shown
  if (map != 1) std::rename("hmp1.dat", ("hmp" + std::to_string(map) + ".dat").c_str());

  command_fuzz::ResetCommand();
  command::commandState.mapNumber = static_cast<int16_t>(map);
  frame::ResetFrame();
  maps::ResetLoadState();
  maps::ResetProjection();
  maps::ResetPlaces();
  maps::ResetOverlays();
  maps::ResetGrid();
  PrepareDisplay(screen);
  if ((data[0] & 0x40) != 0) {
    maps::overlayState.extraOverlayMap = static_cast<int16_t>(map);
    std::strcpy(maps::overlayState.extraOverlayFile, "c");
  }
  Redraw();
  Redraw();
  maps::overlayState.reapplyOverlayKeywords = true;
  Redraw();
  if (map != 1) std::remove(("hmp" + std::to_string(map) + ".dat").c_str());
  return 0;
}
