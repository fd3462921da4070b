// Longitude wrapping, the rectangular transforms with their limits, and the polar transforms.
#include "suntime/transforms.h"

#include <gtest/gtest.h>

#include <cmath>

#include "maps/projection.h"
#include "suntime/map_fixture.h"

namespace {

using maps::projection;
using testing_support::SetPolarMap;
using testing_support::SetRectangularMap;

// Each test starts on a 640 by 200 screen with a world map from latitude 90 down to -90 and
// longitude -180 to 180. That gives 640 / 360 pixels a degree across and 200 / 180 down. The trig
// tables are rebuilt first because the transforms use them.
class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::PrepareScreen(640, 200);
    suntime::BuildTrigTables();
    SetRectangularMap(90, -90, -180, 180);
  }
};

// Both window edges count as inside. A longitude moves by whole turns only until it lands in the
// window. So -540 stops at -180 and 540 stops at 180, and neither goes on to 0. 725 loses two
// turns and becomes 5.
TEST_F(TransformTest, WrapLongitudeIntoTheWorldWindow) {
  const struct {
    double lon, expected;
  } cases[] = {{180, 180}, {-180, -180}, {190, -170}, {-540, -180},
               {540, 180}, {-190, 170},  {0, 0},      {725, 5}};
  for (const auto& c : cases) {
    double lon = c.lon;
    suntime::WrapLongitude(lon);
    EXPECT_EQ(lon, c.expected) << c.lon;
  }
}

// The window here runs from -170 to 190. 185 is already inside, so it stays. -175 moves up a turn
// to 185. -531 moves up one turn to -171, which is still outside, and a second turn brings it to
// 189.
TEST_F(TransformTest, WrapLongitudeIntoAWindowPastTheDateLine) {
  SetRectangularMap(70, -10, -170, 190);
  ASSERT_EQ(projection.longWindowLow, -170);
  ASSERT_EQ(projection.longWindowHigh, 190);
  const struct {
    double lon, expected;
  } cases[] = {{185, 185},  {190, 190},   {-170, -170}, {191, -169},
               {-175, 185}, {-530, -170}, {-531, 189}};
  for (const auto& c : cases) {
    double lon = c.lon;
    suntime::WrapLongitude(lon);
    EXPECT_EQ(lon, c.expected) << c.lon;
  }
}

// NormalizeLongitude always uses -180..180, even when the map window runs past the date line. That
// is why 185 becomes -175 here, while WrapLongitude keeps 185.
TEST_F(TransformTest, NormalizeLongitudeIgnoresTheMapWindow) {
  SetRectangularMap(70, -10, -170, 190);
  const struct {
    double lon, expected;
  } cases[] = {{185, -175}, {180, 180}, {-180, -180}, {-190, 170}, {900, 180}, {-900, -180}};
  for (const auto& c : cases) {
    double lon = c.lon;
    suntime::NormalizeLongitude(lon);
    EXPECT_EQ(lon, c.expected) << c.lon;
  }
}

// LonToX and LatToY are not clipped: 180 gives x = 640, one past the last column, and -181 gives
// -1.78, which rounds to -2. LonToColumn and LatToRow clamp to the screen, 0..639 and 0..199.
TEST_F(TransformTest, WorldMapEdges) {
  EXPECT_EQ(suntime::LonToX(-180), 0);
  EXPECT_EQ(suntime::LonToX(180), 640);
  EXPECT_EQ(suntime::LonToColumn(180), 639);
  EXPECT_EQ(suntime::LonToColumn(-181), 0);
  EXPECT_EQ(suntime::LonToX(-181), -2);
  EXPECT_EQ(suntime::LatToY(90), 0);
  EXPECT_EQ(suntime::LatToY(-90), 200);
  EXPECT_EQ(suntime::LatToRow(-90), 199);
  EXPECT_EQ(suntime::LatToRow(95), 0);
  EXPECT_EQ(suntime::LatToY(95), -6);
  EXPECT_EQ(suntime::LonToX(0), 320);
  EXPECT_EQ(suntime::LatToY(0), 100);
}

// Even a value like 1e300 gives a coordinate held at plus or minus 16000, so it fits in int16_t.
// The column and row versions still clamp to the screen edge.
TEST_F(TransformTest, FarPointsAreHeldAt16000) {
  const struct {
    double value;
    int16_t x, y;
  } cases[] = {{1.0e9, 16000, -16000},
               {-1.0e9, -16000, 16000},
               {1.0e300, 16000, -16000},
               {-1.0e300, -16000, 16000}};
  for (const auto& c : cases) {
    EXPECT_EQ(suntime::LonToX(c.value), c.x) << c.value;
    EXPECT_EQ(suntime::LatToY(c.value), c.y) << c.value;
  }
  EXPECT_EQ(suntime::LonToColumn(1.0e9), 639);
  EXPECT_EQ(suntime::LatToRow(1.0e9), 0);
}

// Longitude -160..160 over 640 pixels gives exactly 2 pixels a degree. An offset of 0.25 lands on
// 0.5 and rounds to 0. Offset 0.75 gives 1.5, which rounds to 2. Offset 1.25 gives 2.5, which also
// rounds to 2. Offset -0.75 gives -1.5, which rounds to -2.
TEST_F(TransformTest, HalfPixelsRoundToEven) {
  // 2 pixels a degree in both directions, so the halves are exact
  SetRectangularMap(50, -50, -160, 160);
  ASSERT_EQ(projection.xPerDegree, 2.0);
  const struct {
    double offset;  // degrees from the west edge / below the north edge
    int16_t expected;
  } cases[] = {{0.25, 0}, {0.75, 2}, {1.25, 2}, {1.75, 4}, {-0.25, 0}, {-0.75, -2}};
  for (const auto& c : cases) {
    EXPECT_EQ(suntime::LonToX(-160 + c.offset), c.expected) << c.offset;
  }
  // Latitude 50..0 over 200 rows is 4 pixels a degree. Halving the offset therefore reproduces the
  // same half-pixel positions as the longitude cases.
  SetRectangularMap(50, 0, -160, 160);
  ASSERT_EQ(projection.yPerDegree, 4.0);
  for (const auto& c : cases) {
    EXPECT_EQ(suntime::LatToY(50 - c.offset / 2), c.expected) << c.offset;
  }
}

// One pixel is 360 / 640 of a degree, so x = -64 is 36 degrees west of -180. That gives -216,
// because the inverse never wraps. The round trips show that the forward transform maps a pixel's
// corner back to that same pixel, including pixels off the screen.
TEST_F(TransformTest, InverseTransformsGiveTheTopLeftCornerOfAPixel) {
  EXPECT_EQ(suntime::XToLon(0), -180);
  EXPECT_EQ(suntime::YToLat(0), 90);
  EXPECT_DOUBLE_EQ(suntime::XToLon(640), 180);
  EXPECT_DOUBLE_EQ(suntime::YToLat(200), -90);
  EXPECT_DOUBLE_EQ(suntime::XToLon(-64), -216);  // no wrapping
  for (int x = -50; x < 700; x += 7) {
    EXPECT_EQ(suntime::LonToX(suntime::XToLon(static_cast<int16_t>(x))), x);
  }
  for (int y = -50; y < 260; y += 3) {
    EXPECT_EQ(suntime::LatToY(suntime::YToLat(static_cast<int16_t>(y))), y);
  }
}

// A north polar map puts the pole at the screen centre. Distance from the pole is scaled
// differently across and down. At 45 degrees from the pole, a point lies 160 pixels to the side
// but only 67 pixels up or down. Unlike the rectangular transforms, nothing is held at 16000, as
// the -12000 case shows.
TEST_F(TransformTest, NorthPolarPointsFallAroundThePole) {
  SetPolarMap(90, 0);
  ASSERT_EQ(projection.poleX, 320);
  ASSERT_EQ(projection.poleY, 100);
  const struct {
    double lat, lon;
    int16_t x, y;
  } cases[] = {
      {90, 37, 320, 100},   // the pole
      {45, 0, 320, 167},    // longitude 0 points down
      {45, 90, 480, 100},   // 90 east points right
      {45, 180, 320, 33},   // 180 points up
      {45, -90, 160, 100},  // 90 west points left
      {0, 0, 320, 233},     // off the screen, not held back
      {-12000, 0, 320, 18011},
  };
  for (const auto& c : cases) {
    int16_t x, y;
    suntime::PolarToScreen(c.lat, c.lon, x, y);
    EXPECT_EQ(x, c.x) << c.lat << "," << c.lon;
    EXPECT_EQ(y, c.y) << c.lat << "," << c.lon;
  }
}

// On a south polar map longitude 0 points up and 180 points down. 90 east still points right.
TEST_F(TransformTest, SouthPolarPointsFallAroundThePole) {
  SetPolarMap(0, -90);
  const struct {
    double lat, lon;
    int16_t x, y;
  } cases[] = {
      {-90, 37, 320, 100},
      {-45, 0, 320, 33},
      {-45, 90, 480, 100},
      {-45, 180, 320, 167},
  };
  for (const auto& c : cases) {
    int16_t x, y;
    suntime::PolarToScreen(c.lat, c.lon, x, y);
    EXPECT_EQ(x, c.x) << c.lat << "," << c.lon;
    EXPECT_EQ(y, c.y) << c.lat << "," << c.lon;
  }
}

// The pole's own pixel has no direction from the pole, yet ScreenToPolar reports longitude 90
// there on both kinds of map.
TEST_F(TransformTest, ThePolesOwnPixelHasLongitude90) {
  SetPolarMap(90, 0);
  double lat, lon;
  suntime::ScreenToPolar(320, 100, lat, lon);
  EXPECT_EQ(lat, 90);
  EXPECT_DOUBLE_EQ(lon, 90);
  SetPolarMap(0, -90);
  suntime::ScreenToPolar(320, 100, lat, lon);
  EXPECT_EQ(lat, -90);
  EXPECT_DOUBLE_EQ(lon, 90);
}

// North polar maps return longitudes in 0..360, so straight up comes back as 180 and not -180.
TEST_F(TransformTest, StraightUpFromTheNorthPoleIsLongitude180) {
  SetPolarMap(90, 0);
  int16_t x, y;
  suntime::PolarToScreen(30, 180, x, y);
  EXPECT_EQ(x, projection.poleX);
  EXPECT_LT(y, projection.poleY);
  double lat, lon;
  suntime::ScreenToPolar(x, y, lat, lon);
  EXPECT_DOUBLE_EQ(lon, 180);
}

// Both polar transforms invert each other up to a pixel, with the longitude in the range of
// the map's kind.
TEST_F(TransformTest, PolarTransformsInvertEachOther) {
  // The maps are a full north polar map, a full south polar map, and a north map cut off at 30.
  // The third still has its pole at 90.
  const struct {
    double north, south;
    double lonLow, lonHigh;  // the range ScreenToPolar returns
  } maps[] = {{90, 0, 0, 360}, {0, -90, -180, 180}, {90, 30, 0, 360}};
  for (const auto& m : maps) {
    testing_support::PrepareScreen(640, 480);
    SetPolarMap(m.north, m.south);
    // An edge above 85 marks a north polar map; any other map takes its pole from the south edge.
    const double pole = m.north > 85 ? m.north : m.south;
    const double degreesPerPixel = 1.0 / projection.polarXPerDegree;
    // Test points start 5 degrees from the pole and step out by 11 degrees while they stay inside
    // the map's latitude span.
    for (double distance = 5; distance < std::fabs(m.north - m.south); distance += 11) {
      for (double lon = -175; lon < 180; lon += 23) {
        const double lat = m.north > 85 ? pole - distance : pole + distance;
        int16_t x, y;
        suntime::PolarToScreen(lat, lon, x, y);
        double backLat, backLon;
        suntime::ScreenToPolar(x, y, backLat, backLon);
        EXPECT_NEAR(backLat, lat, degreesPerPixel) << m.north << ": " << lat << "," << lon;
        // a pixel subtends more longitude the nearer it lies to the pole
        EXPECT_NEAR(std::remainder(backLon - lon, 360.0), 0.0,
                    2.0 * degreesPerPixel / distance * 57.3)
            << m.north << ": " << lat << "," << lon;
        EXPECT_GE(backLon, m.lonLow);
        EXPECT_LE(backLon, m.lonHigh);
      }
    }
  }
}

}  // namespace
