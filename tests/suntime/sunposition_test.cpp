// The sun: sub-solar point against known values, equinox corrections, azimuth and elevation.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "suntime/clock.h"
#include "suntime/clock_fixture.h"
#include "suntime/trig.h"

namespace {

using suntime::Moment;
using suntime::sunState;
using testing_support::MomentOf;

constexpr double kDegToRad = std::numbers::pi / 180;

class SunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suntime::ResetClock();
    suntime::BuildTrigTables();
  }
  void TearDown() override { suntime::ResetClock(); }

  static double DeclinationAt(Moment gmt) {
    suntime::SunPosition(gmt);
    return sunState.sunLat;
  }
};

TEST_F(SunTest, SunPositionMatchesKnownDeclinationsAndLongitudes) {
  struct Case {
    const char* what;
    Moment gmt;
    double latitude, latitudeTolerance;
    double longitude, longitudeTolerance;
  };
  const Case cases[] = {
      // The longitudes away from noon are 180 + E / 4 - 360 x (time of day) with the equation
      // of time E of almanacs (clock minus sundial): +7.5 minutes on 20 March, +1.7 on
      // 21 June, -1.8 on 21 December, within a fraction of a minute.
      {"2000 March equinox", MomentOf(2000, 3, 20, 7, 35), 0.003, 0.0005, 68.1, 0.2},
      {"2000 June solstice", MomentOf(2000, 6, 21, 1, 48), 23.436, 0.0005, 153.4, 0.2},
      // at noon the longitude is the equation of time: -16.38 minutes = -4.095 degrees
      {"2000-11-03 noon", MomentOf(2000, 11, 3, 12), -15.1, 0.2, -4.095, 0.0005},
      // near the equation of time's largest positive value the midnight sun is over 183.55 E,
      // which is 176.45 W
      {"2000-02-12 midnight", MomentOf(2000, 2, 12), -13.8, 0.2, -176.45, 0.05},
      {"2000 December solstice", MomentOf(2000, 12, 21, 13, 37), -23.44, 0.01, -24.7, 0.2},
  };
  for (const Case& c : cases) {
    suntime::SunPosition(c.gmt);
    EXPECT_NEAR(sunState.sunLat, c.latitude, c.latitudeTolerance) << c.what;
    EXPECT_NEAR(sunState.sunLon, c.longitude, c.longitudeTolerance) << c.what;
  }
  suntime::SunPosition(MomentOf(2000, 11, 3, 12));
  EXPECT_NEAR(4 * sunState.sunLon, -16.38, 0.005) << "equation of time in minutes";
}

TEST_F(SunTest, SunLongitudeStaysWithinHalfATurn) {
  for (Moment t = MomentOf(1999, 1, 1); t < MomentOf(2001, 1, 1); t += 0.37) {
    suntime::SunPosition(t);
    ASSERT_LE(sunState.sunLon, 180) << t;
    ASSERT_GE(sunState.sunLon, -180) << t;
    ASSERT_LE(std::fabs(sunState.sunLat), 23.45) << t;
  }
}

TEST_F(SunTest, AnEquinoxCorrectionZeroesTheDeclinationAndFadesOverThirtyDays) {
  const Moment equinox = MomentOf(2000, 3, 20, 6);  // an hour and a half before the true one
  const double uncorrected = DeclinationAt(equinox);
  ASSERT_GT(std::fabs(uncorrected), 0.01);

  suntime::AddEquinox(equinox);

  EXPECT_EQ(sunState.equinoxCount, 1);
  EXPECT_NEAR(DeclinationAt(equinox), 0, 1e-12);
  struct Case {
    double days;
    double correctionShare;
  };
  const Case cases[] = {{-45, 0},  {-30, 0},       {-15, 0.5}, {-3, 0.9},
                        {15, 0.5}, {29, 1 / 30.0}, {30, 0},    {60, 0}};
  for (const Case& c : cases) {
    const Moment t = equinox + c.days;
    sunState.equinoxCount = 0;
    const double plain = DeclinationAt(t);
    sunState.equinoxCount = 1;
    EXPECT_NEAR(DeclinationAt(t), plain - c.correctionShare * uncorrected, 1e-12)
        << c.days << " days from the correction";
  }
}

TEST_F(SunTest, TheTwentyFirstEquinoxCorrectionReplacesTheTwentieth) {
  const Moment first = MomentOf(1990, 3, 21, 12);
  auto momentOf = [&](int i) { return first + 200.0 * (i - 1); };  // far enough apart
  for (int i = 1; i <= 21; ++i) suntime::AddEquinox(momentOf(i));

  EXPECT_EQ(sunState.equinoxCount, suntime::kMaxEquinoxes);
  for (int i = 1; i <= 19; ++i) {
    EXPECT_EQ(sunState.equinoxMoment[i], momentOf(i)) << i;
    EXPECT_NEAR(DeclinationAt(momentOf(i)), 0, 1e-12) << i;
  }
  EXPECT_EQ(sunState.equinoxMoment[20], momentOf(21));
  EXPECT_NEAR(DeclinationAt(momentOf(21)), 0, 1e-12);
  EXPECT_GT(std::fabs(DeclinationAt(momentOf(20))), 1) << "the 20th correction is gone";
}

struct Place {
  double latitude, longitude;  // degrees
};

void PutObserver(Place place) {
  sunState.observerLat = place.latitude * kDegToRad;
  sunState.observerLon = place.longitude * kDegToRad;
}

TEST_F(SunTest, AzimuthAndElevationPointToTheSun) {
  struct Case {
    const char* what;
    Place observer, sun;
    double azimuth, elevation;
  };
  const Case cases[] = {
      {"sun north of the zenith", {0, 0}, {23.44, 0}, 0, 66.56},
      {"sun south of the zenith", {0, 0}, {-23.44, 0}, 180, 66.56},
      {"sunrise in the east", {0, 0}, {0, 90}, 90, 0},
      {"sunset in the west", {0, 0}, {0, -90}, 270, 0},
      {"noon in London at an equinox", {51.5, 0}, {0, 0}, 180, 38.5},
      {"midnight in London at an equinox", {51.5, 0}, {0, 180}, 0, -38.5},
      // two hours after local noon: west-north-west, high
      {"afternoon in Sydney", {-33.87, 151.21}, {-20, 121.21}, 289.84, 60.03},
  };
  for (const Case& c : cases) {
    PutObserver(c.observer);
    suntime::SunAzimuthElevation(c.sun.latitude, c.sun.longitude);
    EXPECT_NEAR(sunState.sunAzimuth, c.azimuth, 0.1) << c.what;
    EXPECT_NEAR(sunState.sunElevation, c.elevation, 0.1) << c.what;
  }
}

// Straight under the sun the sine of the elevation comes out a unit past 1 at some latitudes
// (those near -87.5, -82 and -74.6 among them); the elevation must still be 90, and -90 at the
// antipode, never 270.
TEST_F(SunTest, ElevationIsNinetyUnderTheSunAndMinusNinetyAtTheAntipode) {
  for (const double latitude : {-87.5, -82.0, -74.6, -30.0, 0.0, 23.44, 45.7, 89.0}) {
    for (const double longitude : {0.0, 135.0, -170.0}) {
      PutObserver({latitude, longitude});
      suntime::SunAzimuthElevation(latitude, longitude);
      EXPECT_NEAR(sunState.sunElevation, 90, 1e-5) << latitude << " " << longitude;

      PutObserver({-latitude, longitude + 180});
      suntime::SunAzimuthElevation(latitude, longitude);
      EXPECT_NEAR(sunState.sunElevation, -90, 1e-5) << latitude << " " << longitude;
      EXPECT_GE(sunState.sunAzimuth, 0);
      EXPECT_LT(sunState.sunAzimuth, 360);
    }
  }
}

}  // namespace
