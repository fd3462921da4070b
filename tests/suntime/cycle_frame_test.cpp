// Whole sun cycles on the headless screen: what a cycle that a key ended early leaves for the
// next one, and the texts of the information line at the hemisphere boundaries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "platform/graphics.h"
#include "state/settings.h"
#include "suntime/clock.h"
#include "suntime/map_fixture.h"
#include "suntime/suncycle.h"

namespace {

using Screen = std::vector<uint8_t>;

class CycleFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("HELIOMAP_CLOCK", "2000-03-20 07:35:00", 1);
    testing_support::PrepareShading(640, 200);
    unsetenv("HELIOMAP_CLOCK");
    suntime::ResetClock();
    suntime::ResetSunCycle();
    display::state.graphDriver = 1;
    display::state.graphMode = 4;
    platform::InitGraph(1, 4);  // CGA, 640x200: the headless screen
    ASSERT_EQ(platform::GraphResult(), 0);
    display::state.graphicsShown = true;
    testing_support::SetRectangularMap(90, -90, -180, 180);
    // the picture's header (its width and height) as the graphics library gives it, so that
    // putting the frame on the screen presents it
    platform::GetImage(0, 0, display::state.maxX, display::state.maxY, display::images.mapImage);
    testing_support::FillMapWithPattern(5);
    // no texts: they need the font files; the marker and the shading are what is checked
    command::commandState.settings.infoMode = command::InfoMode::None;
  }

  // The screen as the last presentation left it.
  static Screen Presented() {
    Screen image(display::state.imageSize);
    platform::GetImage(0, 0, display::state.maxX, display::state.maxY, image.data());
    return image;
  }

  static Screen FullCycle() {
    testing_support::BeginPass();
    suntime::SunCycle();
    return Presented();
  }
};

TEST_F(CycleFrameTest, ACycleEndedByAKeyLeavesNothingForTheNext) {
  for (bool fast : {false, true}) {
    command::commandState.fastShading = fast;
    const int presented = platform::PresentedFrameCount();
    const Screen reference = FullCycle();
    ASSERT_EQ(platform::PresentedFrameCount(), presented + 1) << "the cycle presents its frame";
    // A key typed during the pass ends the cycle after the shading has stopped, with the
    // marker and the frame border drawn but not presented.
    testing_support::TypeKeyDuringPass();
    suntime::SunCycle();
    const Screen next = FullCycle();
    EXPECT_EQ(next, reference) << "fast " << fast
                               << ": the next frame must not carry the unfinished cycle";
  }
}

TEST_F(CycleFrameTest, TheHemisphereLettersAtTheBoundaries) {
  command::commandState.settings.infoMode = command::InfoMode::Full;
  std::snprintf(suntime::sunCycleState.momentText, sizeof suntime::sunCycleState.momentText,
                "00/03/20 12:00:00 GMT");
  const struct {
    double lat, lon;
    const char* line;
  } cases[] = {
      // a latitude that rounds to 0.00 still says which side of the equator the sun is on;
      // longitude 0 itself counts as east
      {-0.004, 0.0, " Sun Lat/Long=   0.00S   0.00E   00/03/20 12:00:00 GMT "},
      {0.0, -0.004, " Sun Lat/Long=   0.00N   0.00W   00/03/20 12:00:00 GMT "},
      {0.0, 0.0, " Sun Lat/Long=   0.00N   0.00E   00/03/20 12:00:00 GMT "},
      {-23.44, 180.0, " Sun Lat/Long=  23.44S 180.00E   00/03/20 12:00:00 GMT "},
      {23.44, -180.0, " Sun Lat/Long=  23.44N 180.00W   00/03/20 12:00:00 GMT "},
  };
  for (const auto& c : cases) {
    suntime::sunState.sunLat = c.lat;
    suntime::sunState.sunLon = c.lon;
    char statusLine[suntime::kInfoTextLength + 1];
    char areaLine[suntime::kInfoTextLength + 1];
    suntime::InfoLines(statusLine, areaLine);
    EXPECT_EQ(std::string(statusLine), c.line) << c.lat << "," << c.lon;
  }
}

}  // namespace
