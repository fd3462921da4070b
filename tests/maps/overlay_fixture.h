// A freshly started program in a temporary working folder, with a blank map on a chosen screen
// and font files whose glyphs are solid blocks (blank for the space), ready for overlay passes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "display/display.h"
#include "display/screen_fixture.h"
#include "display/text.h"
#include "frame/command/zones.h"
#include "frame/heliomap.h"
#include "maps/grid.h"
#include "maps/loadmap.h"
#include "maps/map_file_fixture.h"
#include "maps/overlays.h"
#include "maps/places.h"
#include "maps/projection.h"
#include "state/passflags.h"
#include "state/settings.h"
#include "state/zonetable.h"
#include "suntime/clock.h"
#include "suntime/map_fixture.h"
#include "suntime/trig.h"
#include "support/working_folder.h"

namespace testing_support {

// A screen as the display configuration of an adapter gives it.
struct ScreenCase {
  const char* adapter;
  int width, height;
  int16_t markerHalfWidth, markerHalfHeight, markerOuterHalfWidth;
  int16_t statusAreaTop, statusLineTop;
};
inline constexpr ScreenCase kCga = {"CGA", 640, 200, 5, 2, 7, 183, 191};
inline constexpr ScreenCase kMcga = {"MCG", 640, 480, 5, 5, 7, 451, 465};
inline constexpr ScreenCase kPc3270 = {"327", 720, 350, 5, 3, 7, 321, 335};

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadlessPlatform();
    for (int font = 0; font < display::kFontCount; ++font) WriteFont(font);
    suntime::BuildTrigTables();
    command::ResetCommandState();
    command::ResetZones();
    suntime::ResetClock();
    command::SetUpGmtZone();
    command::commandState.mapNumber = 1;
    frame::ResetFrame();
    maps::ResetLoadState();
    maps::ResetProjection();
    maps::ResetPlaces();
    maps::ResetOverlays();
    maps::ResetGrid();
    Screen(kCga);
    WriteMap("Map1.CGA", DescriptorFields{});
  }

  void Screen(const ScreenCase& screen) {
    PrepareScreen(screen.width, screen.height);
    display::DisplayState& s = display::state;
    std::strcpy(s.adapterName, screen.adapter);
    s.markerHalfWidth = screen.markerHalfWidth;
    s.markerHalfHeight = screen.markerHalfHeight;
    s.markerOuterHalfWidth = screen.markerOuterHalfWidth;
    s.statusAreaTop = screen.statusAreaTop;
    s.statusLineTop = screen.statusLineTop;
    s.graphicsShown = true;  // present without entering a mode; no display is open
    width_ = screen.width;
    height_ = screen.height;
  }

  // A blank map of the screen's size with the given extent.
  void WriteMap(const std::string& name, const DescriptorFields& fields) const {
    WriteFile(name, MapFileBytes(Picture(width_, height_, true), Descriptor(fields)));
  }

  static void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  static void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  static void WriteFont(int font) {
    const display::FontInfo& info = display::FontOf(font);
    std::string bytes(static_cast<size_t>(256 * info.rows), static_cast<char>(0xFF));
    for (int row = 0; row < info.rows; ++row) bytes[static_cast<size_t>(' ' * info.rows + row)] = 0;
    std::ofstream(info.fileName, std::ios::binary) << bytes;
  }

  // One redraw as the main loop runs it, with no key typed.
  static void Redraw() {
    BeginPass();
    state::passFlags.mapDrawn = false;
    maps::DrawOverlays();
  }

  // The picture the last redraw left as the clean background.
  static bool MapPixel(int x, int y) {
    const uint8_t byte = display::images.mapImage[display::state.rowOffsets[y] + x / 8];
    return (byte & (0x80 >> (x % 8))) != 0;
  }

  int width_ = 640;
  int height_ = 200;

 private:
  WorkingFolder folder_;
};

}  // namespace testing_support
