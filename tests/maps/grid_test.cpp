// Latitude and longitude lines: spacings, the 40-line limit, the edge margins, special lines
// and polar grids.
#include "maps/grid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/command/interpreter.h"
#include "maps/overlay_fixture.h"
#include "suntime/transforms.h"

namespace {

using testing_support::FramePixel;
using testing_support::OverlayTest;

class GridTest : public OverlayTest {
 protected:
  static void Keyword(const char* text) {
    command::SetParameter(text);
    command::InterpretKeyword(true);
  }
  static void DrawOnEmptyFrame() {
    std::memset(display::images.frameImage + 4, 0, display::state.imageSize - 6u);
    maps::DrawGrid();
  }
  // Rows lit across the whole screen, and columns lit from top to bottom.
  static std::vector<int> FullRows() {
    std::vector<int> rows;
    for (int y = 0; y <= display::state.maxY; ++y) {
      bool full = true;
      for (int x = 0; x <= display::state.maxX && full; ++x) full = FramePixel(x, y);
      if (full) rows.push_back(y);
    }
    return rows;
  }
  static std::vector<int> FullColumns() {
    std::vector<int> columns;
    for (int x = 0; x <= display::state.maxX; ++x) {
      bool full = true;
      for (int y = 0; y <= display::state.maxY && full; ++y) full = FramePixel(x, y);
      if (full) columns.push_back(x);
    }
    return columns;
  }
  static std::vector<int> RowsOf(std::vector<double> lats) {
    std::vector<int> rows;
    for (double lat : lats) rows.push_back(suntime::LatToRow(lat));
    return rows;
  }
  static std::vector<int> ColumnsOf(std::vector<double> lons) {
    std::vector<int> columns;
    for (double lon : lons) columns.push_back(suntime::LonToColumn(lon));
    return columns;
  }
  static std::vector<double> Steps(double from, double to, double step) {
    std::vector<double> values;
    for (double v = from; step > 0 ? v <= to : v >= to; v += step) values.push_back(v);
    return values;
  }
};

TEST_F(GridTest, SpacingsOnTheWholeWorldMap) {
  Redraw();
  const struct {
    const char* keyword;
    std::vector<double> latitudes, longitudes;
  } cases[] = {
      {"NOLINE", {}, {}},
      {"LINE 4", {}, {}},                                      // 45 and 90 lines: none
      {"LINE 5", Steps(85, -85, -5), {}},                      // 36 latitude lines, 72 longitude
      {"LINE 10", Steps(80, -80, -10), Steps(-170, 170, 10)},  // 18 and 36
      {"LINE 9", Steps(81, -81, -9), {}},                      // 40 longitude lines: none
      // from (trunc(-180 / 9.5) - 1) x 9.5 = -180.5 on: -171 and 171 fall in the edge margins
      {"GLINC 9.5", Steps(81, -81, -9), Steps(-161.5, 161.5, 9.5)},
      {"TLINC -10", {}, Steps(-161.5, 161.5, 9.5)},
  };
  for (const auto& c : cases) {
    Keyword(c.keyword);
    DrawOnEmptyFrame();
    EXPECT_EQ(FullRows(), RowsOf(c.latitudes)) << c.keyword;
    EXPECT_EQ(FullColumns(), ColumnsOf(c.longitudes)) << c.keyword;
  }
}

TEST_F(GridTest, SpecialLines) {
  Redraw();
  const struct {
    std::vector<const char*> keywords;
    std::vector<int> rows, columns;
  } cases[] = {
      {{"TLSPE 45"}, {50}, {}},  // switches the lines on; the spacings stay -10
      {{"TLSPE 45", "GLSPE -90", "GLSPE 0"}, {50}, {160, 320}},
      {{"TLSPE 88", "TLSPE -88", "GLSPE -175", "GLSPE 175"}, {}, {}},  // next to the edges
      {{"TLSPE 86", "TLSPE -86", "TLSPE -85", "GLSPE -170", "GLSPE 170"}, {4, 194}, {18, 622}},
      {{"GLSPE 400"}, {}, {}},  // not brought into the window: beyond the right edge
      {{"TLSPE 45", "CLINE"}, {}, {}},
      {{"TLSPE 45", "NOLINE"}, {}, {}},
  };
  for (const auto& c : cases) {
    Keyword("CLINE");
    Keyword("NOLINE");
    for (const char* keyword : c.keywords) Keyword(keyword);
    DrawOnEmptyFrame();
    EXPECT_EQ(FullRows(), c.rows) << c.keywords[0];
    EXPECT_EQ(FullColumns(), c.columns) << c.keywords[0];
  }
}

TEST_F(GridTest, ASpecialLineIsNotBroughtIntoTheMapsWindow) {
  testing_support::DescriptorFields pacific;
  pacific.west = "150";
  pacific.east = "510";
  WriteMap("Map1.CGA", pacific);
  Redraw();
  Keyword("GLSPE -75");
  DrawOnEmptyFrame();
  EXPECT_EQ(FullColumns(), std::vector<int>{});
  Keyword("GLSPE 285");  // the same meridian inside the window
  DrawOnEmptyFrame();
  EXPECT_EQ(FullColumns(), std::vector<int>{suntime::LonToColumn(285)});
}

TEST_F(GridTest, APolarGridHasCirclesAndRays) {
  Screen(testing_support::kMcga);
  testing_support::DescriptorFields polar;
  polar.type = "POLAR";
  polar.south = "0";
  WriteMap("Map1.MCG", polar);
  Redraw();
  Keyword("TLINC 30");
  Keyword("GLINC 45");
  DrawOnEmptyFrame();
  EXPECT_DOUBLE_EQ(maps::gridState.meridianEndLat, -27);
  // the pole is at (320, 240); latitude 60 lies 30 degrees from it: rx = 639 x 30 / 90 / 2 =
  // 106.5, to the even 106, ry = 480 x 1.333333 x 106 / 640 = 105.99995, so 106
  // (column 320 itself is the ray of longitude 180)
  EXPECT_TRUE(FramePixel(321, 240 - 106));
  EXPECT_FALSE(FramePixel(321, 240 - 107));
  EXPECT_FALSE(FramePixel(321, 240 - 105));
  // latitude 30: rx = 213, ry = 212.99986, so 213
  EXPECT_TRUE(FramePixel(321, 240 - 213));
  EXPECT_FALSE(FramePixel(321, 240 - 214));
  // rays: longitude 0 straight down, 180 straight up, 90 to the right, 45 diagonally
  for (int y = 241; y <= 479; ++y) ASSERT_TRUE(FramePixel(320, y)) << y;
  for (int y = 0; y < 240; ++y) ASSERT_TRUE(FramePixel(320, y)) << y;
  for (int x = 321; x <= 639; ++x) ASSERT_TRUE(FramePixel(x, 240)) << x;
  int16_t x45 = 0, y45 = 0;
  suntime::PolarToScreen(-27, 45, x45, y45);
  const int yAt100 = 240 + 100 * (y45 - 240) / (x45 - 320);
  EXPECT_TRUE(FramePixel(420, yAt100 - 1) || FramePixel(420, yAt100) ||
              FramePixel(420, yAt100 + 1));
  // the spacings alone: no rays at 22.5 degrees
  int16_t x22 = 0, y22 = 0;
  suntime::PolarToScreen(0, 22.5, x22, y22);
  EXPECT_FALSE(FramePixel((320 + x22) / 2, (240 + y22) / 2));
}

}  // namespace
