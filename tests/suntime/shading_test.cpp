// Night shading of rectangular maps on both paths, of polar maps, and its stop on a typed key.
#include "suntime/shading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "display/display.h"
#include "state/settings.h"
#include "suntime/map_fixture.h"
#include "suntime/transforms.h"

namespace {

using display::state;
using testing_support::Inverted;
constexpr double kDeg = std::numbers::pi / 180.0;

// The inverted columns of row y.
std::vector<bool> InvertedRow(int y) {
  std::vector<bool> row(state.maxX + 1);
  for (int x = 0; x <= state.maxX; ++x) row[x] = Inverted(x, y);
  return row;
}

int Count(const std::vector<bool>& row) {
  int n = 0;
  for (bool b : row) n += b;
  return n;
}

// Runs of inverted columns as [first, last] pairs, left to right.
std::vector<std::pair<int, int>> Runs(const std::vector<bool>& row) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < static_cast<int>(row.size()); ++x) {
    if (!row[x]) continue;
    if (runs.empty() || runs.back().second != x - 1) runs.push_back({x, x});
    runs.back().second = x;
  }
  return runs;
}

// Longitude difference folded into 0..180.
double LonDistance(double a, double b) {
  return std::fabs(std::remainder(a - b, 360.0));
}

class RectangularShadingTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    testing_support::PrepareShading(640, 200);
    testing_support::SetRectangularMap(90, -90, -180, 180);
    testing_support::FillMapWithPattern(11);
    command::commandState.fastShading = GetParam();
  }

  void Shade(double lat, double lon) {
    std::memcpy(display::images.frameImage, display::images.mapImage, state.imageSize);
    suntime::ShadeRectangular(lat, lon);
  }
};

INSTANTIATE_TEST_SUITE_P(BothPaths, RectangularShadingTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Integer" : "Real"; });

// At an equinox the daylight arc of every row is 90 degrees either side of the sun. The
// sub-solar longitudes fall on column edges so that the expected columns are exact.
TEST_P(RectangularShadingTest, EquinoxInvertsNinetyDegreesEitherSideOnEveryRow) {
  for (double sunLon : {0.0, 45.0, 135.0, -135.0, 180.0, -180.0, -90.0, 33.75}) {
    Shade(0.0, sunLon);
    for (int y = 1; y <= state.maxY; ++y) {  // row 0 begins at the pole itself
      for (int x = 0; x <= state.maxX; ++x) {
        const double columnLon = x * 360.0 / 640.0 - 180.0;
        ASSERT_EQ(Inverted(x, y), LonDistance(columnLon, sunLon) <= 90.0 + 1e-9)
            << "sun at " << sunLon << ", pixel " << x << "," << y;
      }
    }
  }
}

// lat +20: the rows north of latitude 70 are all day, the rows south of -70 all night, and a
// row in between is day over its sunset hour angle either side of the sun.
TEST_P(RectangularShadingTest, SummerSunLightsTheNorthCapAndDarkensTheSouthCap) {
  for (double lat : {20.0, -20.0}) {
    Shade(lat, 10.0);
    const double rowHeight = 180.0 / 200.0;
    for (int y = 0; y <= state.maxY; ++y) {
      const double top = 90.0 - y * rowHeight;
      const double bottom = top - rowHeight;
      const double capLat = 90.0 - std::fabs(lat);
      const bool inLitCap = lat > 0 ? bottom >= capLat : top <= -capLat;
      const bool inDarkCap = lat > 0 ? top <= -capLat : bottom >= capLat;
      const int count = Count(InvertedRow(y));
      if (inLitCap) {
        EXPECT_EQ(count, 640) << lat << ": row " << y;
      }
      if (inDarkCap) {
        EXPECT_EQ(count, 0) << lat << ": row " << y;
      }
      if (std::fabs(top) < 60.0) {
        const double h = std::acos(-std::tan(top * kDeg) * std::tan(lat * kDeg)) / kDeg;
        EXPECT_NEAR(count, 2.0 * h * 640.0 / 360.0 + 1.0, 1.5) << lat << ": row " << y;
      }
    }
  }
}

TEST_P(RectangularShadingTest, ArcOverTheMapEdgeGivesTwoSpans) {
  const struct {
    double sunLon;
    int westEnd, eastEnd;  // LonToColumn of sun - 90 and sun + 90, wrapped
  } cases[] = {{150, 427, 107}, {-150, 533, 213}, {179, 478, 158}};
  for (const auto& c : cases) {
    Shade(0.0, c.sunLon);
    for (int y : {1, 50, 100, 199}) {
      const auto runs = Runs(InvertedRow(y));
      ASSERT_EQ(runs.size(), 2u) << c.sunLon << ": row " << y;
      EXPECT_EQ(runs[0], std::make_pair(0, c.eastEnd)) << c.sunLon << ": row " << y;
      EXPECT_EQ(runs[1], std::make_pair(c.westEnd, 639)) << c.sunLon << ": row " << y;
    }
  }
}

// Rows that are all daylight by the sunset formula, reached through the crossing rows while the
// sun stands away from the map's middle, stay whole: no column is inverted twice.
TEST_P(RectangularShadingTest, AllDayRowsStayWholeWhereverTheSunStands) {
  for (double sunLon : {10.0, -170.0, 95.5}) {
    Shade(23.44, sunLon);
    const int firstCrossingRow = suntime::LatToRow(90.0 - 23.44);
    EXPECT_EQ(Count(InvertedRow(firstCrossingRow)), 640) << sunLon;
  }
}

TEST_P(RectangularShadingTest, ReversedShadingShadesTheAntipode) {
  Shade(-10.0, -150.0);
  const std::vector<uint8_t> normal(display::images.frameImage,
                                    display::images.frameImage + state.imageSize);
  command::commandState.settings.sunShift = 180.0;
  Shade(10.0, 30.0);
  EXPECT_TRUE(std::equal(normal.begin(), normal.end(), display::images.frameImage));
}

TEST_P(RectangularShadingTest, MapPastTheDateLineShadesInItsOwnWindow) {
  testing_support::SetRectangularMap(80, -10, 100, 280);  // 100 E to 80 W over the Pacific
  testing_support::FillMapWithPattern(3);
  Shade(0.0, -150.0);  // lies at 210 in the map's window
  for (int y = 1; y <= state.maxY; ++y) {
    for (int x = 0; x <= state.maxX; ++x) {
      const double columnLon = 100.0 + x * 180.0 / 640.0;
      const double distance = LonDistance(columnLon, -150.0);
      if (distance < 89.5) {
        ASSERT_TRUE(Inverted(x, y)) << x << "," << y;
      }
      if (distance > 90.5) {
        ASSERT_FALSE(Inverted(x, y)) << x << "," << y;
      }
    }
  }
}

TEST_P(RectangularShadingTest, TypedKeyLeavesTheFrameAsItWas) {
  testing_support::TypeKeyDuringPass();
  Shade(20.0, 10.0);
  EXPECT_EQ(std::memcmp(display::images.frameImage, display::images.mapImage, state.imageSize), 0);
}

TEST_P(RectangularShadingTest, DrawModeIsReplaceAfterwards) {
  Shade(15.0, 60.0);
  EXPECT_EQ(state.drawMode, display::DrawMode::Replace);
}

// The longest run of columns in which two rows differ, the rows taken as rings since the arcs
// wrap round the map's edge: how far apart the span ends of the two rows lie.
int LongestDifference(const std::vector<bool>& a, const std::vector<bool>& b) {
  const int n = static_cast<int>(a.size());
  int longest = 0, run = 0;
  for (int i = 0; i < 2 * n; ++i) {
    run = a[i % n] != b[i % n] ? run + 1 : 0;
    longest = std::max(longest, std::min(run, n));
  }
  return longest;
}

// The span ends of the two paths lie within a pixel of each other, except on rows within a
// degree of the terminator's turning latitude (90 - |sun latitude|): there the arc's half-width
// changes so fast with latitude that the table sine's error (about one Q14 unit) moves the ends
// by up to 1.5 pixels, so up to two columns may differ.
TEST(RectangularShadingPathsTest, IntegerAndRealPathsAgreeOverAYear) {
  testing_support::PrepareShading(640, 200);
  testing_support::SetRectangularMap(90, -90, -180, 180);
  std::memset(display::images.mapImage, 0, state.imageSize);
  int comparedRows = 0, differentRows = 0, rowsNearTurning = 0;
  for (int k = 0; k <= 16; ++k) {
    const double sunLat = -23.44 + k * 46.88 / 16;
    for (double sunLon = -180.0; sunLon < 180.0; sunLon += 13.7) {
      std::vector<std::vector<bool>> rows[2];
      for (int path = 0; path < 2; ++path) {
        command::commandState.fastShading = path == 0;
        std::memset(display::images.frameImage, 0, state.imageSize);
        suntime::ShadeRectangular(sunLat, sunLon);
        for (int y = 0; y <= state.maxY; ++y) rows[path].push_back(InvertedRow(y));
      }
      for (int y = 1; y <= state.maxY; ++y) {  // row 0 begins at the pole itself
        const double top = 90.0 - y * 0.9;
        const bool nearTurning = std::fabs(90.0 - std::fabs(sunLat) - std::fabs(top)) < 1.0;
        const int difference = LongestDifference(rows[0][y], rows[1][y]);
        ++comparedRows;
        differentRows += difference > 0;
        rowsNearTurning += nearTurning;
        ASSERT_LE(difference, nearTurning ? 2 : 1)
            << "sun " << sunLat << "," << sunLon << ": row " << y << " (latitude " << top << ")";
      }
    }
  }
  EXPECT_GT(differentRows, 0);  // the paths are not the same computation
  EXPECT_GT(rowsNearTurning, 0);
  EXPECT_GT(comparedRows, 10000);
}

class PolarShadingTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::PrepareShading(640, 480); }

  // Every eighth pixel whose point lies more than 4 degrees from the terminator: inverted exactly
  // when the point is on the same side as the (possibly reversed) sub-solar point.
  void ExpectDaySideInverted(double sunLat, double sunLon, bool reversed) {
    const double sinSun = std::sin(sunLat * kDeg), cosSun = std::cos(sunLat * kDeg);
    int checked = 0;
    for (int y = 2; y < state.maxY - 1; y += 8) {
      for (int x = 2; x < state.maxX - 1; x += 8) {
        double lat, lon;
        suntime::ScreenToPolar(static_cast<int16_t>(x), static_cast<int16_t>(y), lat, lon);
        const double cosDistance = std::sin(lat * kDeg) * sinSun +
                                   std::cos(lat * kDeg) * cosSun * std::cos((lon - sunLon) * kDeg);
        if (std::fabs(cosDistance) < std::sin(4.0 * kDeg)) continue;
        ++checked;
        ASSERT_EQ(Inverted(x, y), (cosDistance > 0) != reversed)
            << "sun " << sunLat << "," << sunLon << ": pixel " << x << "," << y << " at " << lat
            << "," << lon;
      }
    }
    EXPECT_GT(checked, 3000);
  }
};

TEST_F(PolarShadingTest, SideWithTheSubSolarPointIsInverted) {
  const struct { double north, south; } maps[] = {{90, 0}, {0, -90}};
  for (const auto& m : maps) {
    testing_support::SetPolarMap(m.north, m.south);
    for (double sunLat : {-23.44, -10.0, 0.0, 5.0, 23.44}) {
      for (double sunLon : {-170.0, -60.0, 0.0, 30.0, 120.0}) {
        testing_support::FillMapWithPattern(static_cast<uint32_t>(sunLon + 1000));
        suntime::ShadePolar(sunLat, sunLon);
        ExpectDaySideInverted(sunLat, sunLon, false);
        EXPECT_EQ(state.drawMode, display::DrawMode::Replace);
      }
    }
  }
}

TEST_F(PolarShadingTest, ReversedShadingInvertsTheNightSide) {
  testing_support::SetPolarMap(90, 0);
  command::commandState.settings.sunShift = 180.0;
  for (double sunLon : {-100.0, 45.0}) {
    testing_support::FillMapWithPattern(21);
    suntime::ShadePolar(15.0, sunLon);
    ExpectDaySideInverted(15.0, sunLon, true);
  }
}

// Whether the point of pixel (x, y) sees the sun, worked out from the azimuthal equidistant
// projection itself (distance from the pole proportional to the angle, direction the
// longitude) and the sun's elevation, without the program's transforms: the cosine of the
// point's angular distance from the sub-solar point; 0 on the terminator.
double SunCosineAtPixel(int x, int y, double sunLat, double sunLon) {
  const maps::MapProjection& p = maps::projection;
  const double u = (x - p.poleX) / p.polarXPerDegree;
  const double v = (y - p.poleY) / p.polarYPerDegree;
  const bool north = p.northLat > 85;
  const double fromPole = std::hypot(u, v);
  const double lat = north ? p.northLat - fromPole : p.southLat + fromPole;
  // north-centred: longitude 0 points down, 90 east right; south-centred: 0 up, 90 east right
  const double lon = std::atan2(u, north ? v : -v) / kDeg;
  return std::sin(lat * kDeg) * std::sin(sunLat * kDeg) +
         std::cos(lat * kDeg) * std::cos(sunLat * kDeg) * std::cos((lon - sunLon) * kDeg);
}

TEST_F(PolarShadingTest, EveryPixelOffTheTerminatorLineIsExact) {
  // Screen distances on this projection are never shorter than the angle times the smaller
  // scale, so a pixel more than one pixel's worth of angle from the terminator lies off the
  // drawn curve (its points rounded to pixels, joined by straight lines) and must be on the
  // right side of it: inverted exactly when it sees the sun. Only the pixels along the line
  // itself, where rounding decides, are left out.
  const struct {
    double north, south, sunLat, sunLon;
  } cases[] = {
      {90, 0, 23.44, 30.0},   {90, 0, -10.0, -120.0}, {90, 0, 0.0, 179.0},
      {0, -90, -23.44, 75.0}, {0, -90, 12.0, -45.0},
  };
  for (const auto& c : cases) {
    testing_support::SetPolarMap(c.north, c.south);
    testing_support::FillMapWithPattern(3);
    suntime::ShadePolar(c.sunLat, c.sunLon);
    const double scale =
        std::fmin(maps::projection.polarXPerDegree, maps::projection.polarYPerDegree);
    const double band = std::sin(1.0 / scale * kDeg);
    int wrong = 0, checked = 0;
    for (int y = 0; y <= state.maxY; ++y) {
      for (int x = 0; x <= state.maxX; ++x) {
        const double cosine = SunCosineAtPixel(x, y, c.sunLat, c.sunLon);
        if (std::fabs(cosine) <= band) continue;
        ++checked;
        if (Inverted(x, y) != (cosine > 0) && ++wrong <= 5) {
          ADD_FAILURE() << "sun " << c.sunLat << "," << c.sunLon << ": pixel " << x << "," << y
                        << (cosine > 0 ? " sees the sun" : " is in the night");
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "sun " << c.sunLat << "," << c.sunLon;
    EXPECT_GT(checked, 640 * 480 * 98 / 100) << "the band along the curve stays narrow";
  }
}

TEST_F(PolarShadingTest, TypedKeyDuringTheCurveLeavesNoFillAndNoMap) {
  testing_support::SetPolarMap(90, 0);
  testing_support::FillMapWithPattern(8);
  testing_support::TypeKeyDuringPass();
  suntime::ShadePolar(20.0, 40.0);
  for (int i = 4; i < state.imageSize; ++i) ASSERT_EQ(display::images.frameImage[i], 0) << i;
}

}  // namespace
