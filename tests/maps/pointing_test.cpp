// The pieces of the pointing modes that need no screen: degrees, minutes and seconds, and
// which catalog maps contain a place.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "maps/catalog.h"
#include "maps/measure.h"
#include "maps/zoom.h"

namespace {

// Degrees, minutes and seconds are cut, never rounded: 12.3456 gives 20.736 minutes, then 0.736 ×
// 60 = 44.16 seconds, so 12 20 44, and -179.9999 stays at 179 59 59. Values past 180 are brought
// back into range first, so 190 reads 170 W. Both 1e300 and NaN come out as zero with the first
// letter.
TEST(FormatDegMin, WholeDegreesMinutesSecondsAndTheHemisphere) {
  const struct {
    double value;
    const char* letters;
    const char* text;
  } cases[] = {
      {45.5, "NS", "  45 30 00N"},
      {-0.25, "EW", "   0 15 00W"},
      {0, "NS", "   0 00 00N"},
      {90, "EW", "  90 00 00E"},
      {190, "EW", " 170 00 00W"},
      {-179.9999, "EW", " 179 59 59W"},
      {12.3456, "NS", "  12 20 44N"},
      {1e300, "EW", "   0 00 00E"},
      {std::numeric_limits<double>::quiet_NaN(), "NS", "   0 00 00N"},
  };
  for (const auto& c : cases) {
    // Eleven characters and the terminating NUL, the width of every expected text.
    char text[12];
    maps::FormatDegMin(c.value, c.letters, text);
    EXPECT_STREQ(text, c.text) << c.value;
  }
}

// East runs from 170 to 250, so -175 (185) and the edge -110 (250) are inside but -109 (251) is
// not. 175 + 3600 comes back by whole turns. The polar copy tests latitude only.
TEST(ZoomContainment, LatitudeAlwaysLongitudeOnRectangularMapsOnly) {
  maps::MapCatalogEntry pacific{};
  pacific.north = 30;
  pacific.south = -30;
  pacific.west = 170;
  pacific.east = 250;  // across the 180th meridian
  maps::MapCatalogEntry polar = pacific;
  polar.polar = 1;
  polar.north = 90;
  polar.south = 40;
  const struct {
    const maps::MapCatalogEntry* entry;
    double latitude, longitude;
    bool contained;
  } cases[] = {
      {&pacific, 0, -175, true},       {&pacific, 0, 175, true},
      {&pacific, 0, 170, true},        {&pacific, 0, -110, true},
      {&pacific, 0, -109, false},      {&pacific, 31, 180, false},
      {&pacific, 0, 175 + 3600, true}, {&pacific, 0, std::nan(""), false},
      {&polar, 50, -3, true},          {&polar, 39, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(maps::EntryContains(*c.entry, c.latitude, c.longitude), c.contained)
        << c.latitude << " " << c.longitude;
  }
}

}  // namespace
