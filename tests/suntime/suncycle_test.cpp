// Sunrise and sunset texts, centring, and the information line of a cycle.
#include "suntime/suncycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "display/display.h"
#include "state/settings.h"
#include "suntime/clock.h"
#include "suntime/map_fixture.h"
#include "suntime/trig.h"

namespace {

using command::commandState;

class RiseSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suntime::BuildTrigTables();
    suntime::ResetClock();
    command::ResetCommandState();
    testing_support::PrepareScreen(640, 200);
  }
  static std::string RiseSet(double dayFraction, double sunLat, double sunLon) {
    char text[suntime::kInfoTextLength + 1];
    suntime::RiseSetText(dayFraction, sunLat, sunLon, text);
    return text;
  }
  static void Observer(double latDegrees, double lonDegrees) {
    suntime::sunState.observerLat = latDegrees * suntime::trig.degToRad;
    suntime::sunState.observerLon = lonDegrees * suntime::trig.degToRad;
  }
};

TEST_F(RiseSetTest, PolarDayAndNight) {
  Observer(80, 0);
  EXPECT_EQ(RiseSet(0.5, 23.4, 0), "Light all day");
  EXPECT_EQ(RiseSet(0.5, -23.4, 0), "Dark all day");
  Observer(-80, 0);
  EXPECT_EQ(RiseSet(0.5, 23.4, 0), "Dark all day");
  Observer(90, 0);  // at the pole itself the hemispheres decide
  EXPECT_EQ(RiseSet(0.5, 5, 0), "Light all day");
}

TEST_F(RiseSetTest, EquatorAtAnEquinox) {
  Observer(0, 0);
  commandState.settings.sunAltitudeSine = 0;
  // sun overhead at noon: half-day arc 90 degrees, rise 06:00, set 18:00
  EXPECT_EQ(RiseSet(0.5, 0, 0), "Sun rise/set=06:00/18:00");
  commandState.settings.sunAltitudeSine = command::kDefaultSunAltitudeSine;
  // the default altitude adds about 0.83 degrees each side: 3.3 minutes
  EXPECT_EQ(RiseSet(0.5, 0, 0), "Sun rise/set=05:57/18:03");
}

TEST_F(RiseSetTest, TimesWrapIntoTheDisplayDay) {
  Observer(0, 0);
  commandState.settings.sunAltitudeSine = 0;
  // sub-solar point 90 degrees east of the observer at 12:00: rise at 12:00, set wraps to 00:00
  EXPECT_EQ(RiseSet(0.5, 0, 90), "Sun rise/set=12:00/00:00");
  // a set 1450 minutes into the day shows as 00:10
  EXPECT_EQ(RiseSet(1450.0 / 1440 - 0.25, 0, 0).substr(19, 5), "00:10");
}

TEST_F(RiseSetTest, CentreXRoundsHalvesToEven) {
  EXPECT_EQ(suntime::CentreX(""), 320);                          // 639 / 2 = 319.5 goes to 320
  EXPECT_EQ(suntime::CentreX("ab"), 312);                        // 311.5 goes to 312
  EXPECT_EQ(suntime::CentreX("abc"), 308);                       // 307.5 goes to 308
  EXPECT_EQ(suntime::CentreX(std::string(80, 'x').c_str()), 0);  // -0.5 goes to 0
  testing_support::PrepareScreen(720, 350);
  EXPECT_EQ(suntime::CentreX("a"), 356);  // 355.5 goes to 356
}

}  // namespace
