// The drawing records DRAWL, DRAWC and DRAWA on rectangular and polar maps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "display/draw.h"
#include "frame/command/interpreter.h"
#include "maps/overlay_fixture.h"
#include "suntime/transforms.h"

namespace {

using testing_support::LitPixels;
using testing_support::OverlayTest;
using Pixels = std::set<std::pair<int, int>>;

class RecordTest : public OverlayTest {
 protected:
  // The map loaded, then an empty frame to draw the record into.
  static void LoadBlankMap() {
    Redraw();
    std::memset(display::images.frameImage + 4, 0, display::state.imageSize - 6u);
  }
  static uint8_t CodeOf(const std::string& line) {
    command::SetParameter(line.c_str());
    return command::InterpretKeyword(false);
  }
  static Pixels Draw(const std::string& line) {
    std::memset(display::images.frameImage + 4, 0, display::state.imageSize - 6u);
    display::state.textColor = 15;
    maps::DrawRecord(line.c_str(), CodeOf(line));
    return LitPixels();
  }
  static Pixels Line(int x1, int y1, int x2, int y2) {
    std::memset(display::images.frameImage + 4, 0, display::state.imageSize - 6u);
    display::DrawLine(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                      static_cast<int16_t>(y2));
    return LitPixels();
  }
};

// Whole-world map on 640 x 200: 16/9 pixels a degree across, 10/9 down; (0, 0) is (320, 100).
TEST_F(RecordTest, RecordsOnAWholeWorldMap) {
  LoadBlankMap();
  const Pixels newYorkToLondon = Line(188, 56, 320, 43);  // (40, -74) to (51.5, 0)
  const Pixels north = Line(320, 100, 320, 89);           // (0, 0) to (9.9999, 0)
  Pixels edges = Line(622, 100, 658, 100);                // 170 to -170 at the equator
  const Pixels right = Line(-18, 100, 18, 100);
  edges.insert(right.begin(), right.end());
  const struct {
    const char* line;
    Pixels pixels;
    int colour;  // 15 when the record leaves it as it was
  } cases[] = {
      {"DRAWL 40 -74 51.5 0 3", newYorkToLondon, 3},
      {"DRAWL 40 -74 51.5 0 17", newYorkToLondon, 5},
      {"DRAWL 40 -74 51.5 0", newYorkToLondon, 5},
      {"drawl/40/-74/51.5/0/x", newYorkToLondon, 5},
      {"DRAWL 40 -74 51.5 0 -1", newYorkToLondon, 5},
      {"DRAWL 40 -74 51.5 0 15", newYorkToLondon, 15},
      {"DRAWL 40 -74 51.5", {}, 15},
      {"DRAWL 40 -74 51,5 0 3", {}, 15},
      {"DRAWL 40 -74 1e999 0 3", {}, 15},
      {"DRAWL 40 -74 51.5 0x 3", {}, 15},
      {"DRAWL 40 -74 51.5 0 99999999999", newYorkToLondon, 5},
      {"DRAWA 0 0 10 0 4 1111.1", north, 4},
      {"DRAWA 0 0 10 0 4 1111.1x", Line(320, 100, 320, 99), 4},  // 100 km
      {"DRAWL 0 170 0 -170 1", edges, 1},
      {"DRAWL 0 -170 0 170 1", edges, 1},
      {"DRAWL 0 530 0 190 1", edges, 1},  // longitudes come into the map's window first
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Draw(c.line), c.pixels) << c.line;
    EXPECT_EQ(display::state.textColor, c.colour) << c.line;
  }
}

TEST_F(RecordTest, EllipsesHaveTheirRadiiInDegrees) {
  LoadBlankMap();
  const Pixels ellipse = Draw("DRAWC 0 0 10 20 1");
  ASSERT_FALSE(ellipse.empty());
  int left = 9999, right = -1, top = 9999, bottom = -1;
  for (const auto& [x, y] : ellipse) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  // 20 degrees across are 35.6 pixels, 10 degrees down 11.1
  EXPECT_EQ(left, 320 - 36);
  EXPECT_EQ(right, 320 + 36);
  EXPECT_EQ(top, 100 - 11);
  EXPECT_EQ(bottom, 100 + 11);
  EXPECT_EQ(display::state.textColor, 1);
}

TEST_F(RecordTest, PolarEllipsesAreCirclesThroughTheShiftedPoint) {
  Screen(testing_support::kMcga);
  testing_support::DescriptorFields polar;
  polar.type = "POLAR";
  polar.south = "0";
  WriteMap("Map1.MCG", polar);
  LoadBlankMap();
  const Pixels circle = Draw("DRAWC 60 0 10 20 1");
  EXPECT_EQ(Draw("DRAWC 60 0 10 99 1"), circle) << "the longitude radius plays no part";
  // centre: 30 degrees below the pole, straight down; latitude 70 lies 20 degrees from the pole
  int16_t cx = 0, cy = 0, px = 0, py = 0;
  suntime::PolarToScreen(60, 0, cx, cy);
  suntime::PolarToScreen(70, 0, px, py);
  const double r = std::abs(py - cy) / 480.0;
  const int ry = static_cast<int>(std::nearbyint(480 * r));
  const int rx = static_cast<int>(std::nearbyint(0.75 * 640 * r));
  EXPECT_TRUE(circle.count({cx, cy - ry}) && circle.count({cx, cy + ry}));
  EXPECT_TRUE(circle.count({cx - rx, cy}) && circle.count({cx + rx, cy}));
  EXPECT_FALSE(circle.count({cx + rx + 1, cy}) || circle.count({cx, cy + ry + 1}));
  // lines on polar maps are never split at a side edge
  int16_t ax = 0, ay = 0, bx = 0, by = 0;
  suntime::PolarToScreen(10, 170, ax, ay);
  suntime::PolarToScreen(10, -170, bx, by);
  EXPECT_EQ(Draw("DRAWL 10 170 10 -170"), Line(ax, ay, bx, by));
}

TEST_F(RecordTest, RecordsInTheOverlayFileAreDrawnOnEveryRedraw) {
  WriteText("hmp1.dat", "DRAWL 40 -74 51.5 0 3\r\nNOLINE\r\n");
  Redraw();
  EXPECT_TRUE(MapPixel(188, 56) && MapPixel(320, 43));
  Redraw();  // no map change: keyword lines only classified, records still drawn
  EXPECT_TRUE(MapPixel(188, 56) && MapPixel(320, 43));
  EXPECT_EQ(display::state.textColor, 15) << "the pass ends with the colour it starts with";
}

}  // namespace
