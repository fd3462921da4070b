// Places: record fields, options and zones, label positions and the overlap rule, the table and
// the slots, the observer, and the redraw without overlay file.
#include "maps/places.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "frame/command/interpreter.h"
#include "maps/overlay_fixture.h"
#include "suntime/transforms.h"

namespace {

using maps::ClockKind;
using maps::PlaceEntry;
using maps::placesState;
using testing_support::OverlayTest;

// New York on the whole-world CGA map: column 188 (106 x 16/9 = 188.4), row 55 (49.3 x 10/9).
constexpr int kNewYorkX = 188;
constexpr int kNewYorkY = 55;

class PlacesTest : public OverlayTest {
 protected:
  // The file as the overlay of a map shown for the first time: its keyword lines apply on top
  // of the defaults.
  void DrawFile(const std::string& text) {
    WriteText("hmp1.dat", text);
    maps::loadState.loadedMapNumber = 0;
    Redraw();
  }
  static std::vector<PlaceEntry> Entries() {
    return std::vector<PlaceEntry>(placesState.placeTable + 1,
                                   placesState.placeTable + 1 + placesState.placeCount);
  }
  static int LitIn(int x1, int y1, int x2, int y2) {
    int lit = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) lit += MapPixel(x, y);
    }
    return lit;
  }
  static bool Marker(int x, int y) {
    return MapPixel(x - 5, y) && MapPixel(x + 5, y) && MapPixel(x, y - 2) && MapPixel(x, y + 2);
  }
  static void ExpectNoLabelsTouch(const char* what) {
    for (int i = 1; i <= placesState.placeCount; ++i) {
      for (int j = i + 1; j <= placesState.placeCount; ++j) {
        const PlaceEntry& a = placesState.placeTable[i];
        const PlaceEntry& b = placesState.placeTable[j];
        const int ha = a.font == 0 ? 14 : 8;
        const int hb = b.font == 0 ? 14 : 8;
        const bool apart = a.labelX + 8 * a.labelLength < b.labelX ||
                           b.labelX + 8 * b.labelLength < a.labelX || a.labelY + ha < b.labelY ||
                           b.labelY + hb < a.labelY;
        EXPECT_TRUE(apart) << what << ": entries " << i << " and " << j;
      }
    }
  }
};

TEST_F(PlacesTest, RecordsWithOptionsAndZones) {
  command::DefineZone("ZONE EST EST -5 EDT -4 26/03/08/07 26/11/01/06");
  const int right = kNewYorkX + 7;
  const struct {
    const char* record;
    int labelX, labelY, length, colour, font;
    ClockKind clock;
    int clockX;
    const char* slotName;
  } cases[] = {
      {"40.7 -74 New York", right, kNewYorkY - 4, 8, 7, 2, ClockKind::None, 0, "New York"},
      {"40.7/-74 New/York", right, kNewYorkY - 4, 8, 7, 2, ClockKind::None, 0, "New/York"},
      {"40.7 -74 New York !L3E", kNewYorkX - 7 - 64, kNewYorkY - 7, 8, 3, 0, ClockKind::None, 0,
       "New York"},
      {"40.7 -74 New York !B", kNewYorkX - 32, kNewYorkY + 2 + 2, 8, 7, 2, ClockKind::None, 0,
       "New York"},
      {"40.7 -74 New York !A", kNewYorkX - 32, kNewYorkY - 2 - 8 - 2, 8, 7, 2, ClockKind::None, 0,
       "New York"},
      {"40.7 -74 New York !WY4x", right, kNewYorkY - 4, 8, 4, 2, ClockKind::None, 0, "New York"},
      {"40.7 -74 New York !ED", right, kNewYorkY - 7, 8, 7, 2, ClockKind::None, 0, "New York"},
      {"40.7 -74 New York !lb8", right, kNewYorkY - 4, 8, 7, 2, ClockKind::None, 0, "New York"},
      {"40.7 -74 New York ! EST", right, kNewYorkY - 4, 14, 7, 2, ClockKind::Clock,
       right + 8 * 14 - 40, "New York      "},
      {"40.7 -74 New York ! *EST", right, kNewYorkY - 4, 18, 7, 2, ClockKind::ClockAndLabel,
       right + 8 * 14 - 40, "New York       EST"},
      {"40.7 -74 New York ! NOSUCH", right, kNewYorkY - 4, 14, 7, 2, ClockKind::Clock,
       right + 8 * 14 - 40, "New York      "},
      // a zone name without options before it is a word of the name
      {"40.7 -74 New York EST", right, kNewYorkY - 4, 12, 7, 2, ClockKind::None, 0, "New York EST"},
  };
  for (const auto& c : cases) {
    DrawFile(std::string("CITY\r\nMARK\r\n") + c.record + "\r\n");
    ASSERT_EQ(placesState.placeCount, 1) << c.record;
    const PlaceEntry& e = placesState.placeTable[1];
    EXPECT_EQ(e.labelX, c.labelX) << c.record;
    EXPECT_EQ(e.labelY, c.labelY) << c.record;
    EXPECT_EQ(e.labelLength, c.length) << c.record;
    EXPECT_EQ(e.colour, c.colour) << c.record;
    EXPECT_EQ(e.font, c.font) << c.record;
    EXPECT_EQ(e.clockKind, c.clock) << c.record;
    if (c.clock != ClockKind::None) {
      EXPECT_EQ(e.clockX, c.clockX) << c.record;
      EXPECT_EQ(e.zoneIndex, std::strstr(c.record, "EST") ? 1 : 0) << c.record;
    }
    EXPECT_EQ(placesState.clocksPresent, c.clock != ClockKind::None) << c.record;
    EXPECT_STREQ(placesState.placeSlots[1].name, c.slotName) << c.record;
    EXPECT_TRUE(Marker(kNewYorkX, kNewYorkY)) << c.record;
    EXPECT_GT(LitIn(e.labelX, e.labelY, e.labelX + 7, e.labelY + 7), 40) << c.record;
  }
}

TEST_F(PlacesTest, MarksAndLabelsFollowTheirKeywords) {
  const struct {
    const char* keywords;
    bool marker, label;
  } cases[] = {
      {"CITY\r\nMARK\r\n", true, true},
      {"NOCITY\r\nMARK\r\n", true, false},
      {"CITY\r\nNOMARK\r\n", false, true},
      {"", false, false},
  };
  for (const auto& c : cases) {
    DrawFile(std::string(c.keywords) + "40.7 -74 New York\r\n");
    EXPECT_EQ(Marker(kNewYorkX, kNewYorkY), c.marker) << c.keywords;
    EXPECT_EQ(LitIn(kNewYorkX + 7, kNewYorkY - 4, kNewYorkX + 7 + 63, kNewYorkY + 3) > 0, c.label)
        << c.keywords;
    EXPECT_EQ(placesState.placeCount, 1) << c.keywords;
  }
}

// On the MCGA screen markers are 5 rows high each way, so labels below and above stand clear
// of those at the sides (on the CGA screen, 2 rows, they touch them).
TEST_F(PlacesTest, FivePlacesAtOnePointTakeTheFourPositions) {
  Screen(testing_support::kMcga);
  WriteMap("Map1.MCG", testing_support::DescriptorFields{});
  DrawFile("CITY\r\nMARK\r\n0 0 P1\r\n0 0 P2\r\n0 0 P3\r\n0 0 P4\r\n0 0 P5\r\n");
  ASSERT_EQ(placesState.placeCount, 4);
  // (0, 0) is (320, 240); labels of two characters, 16 pixels
  const int expected[4][2] = {{327, 236}, {297, 236}, {312, 247}, {312, 225}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(placesState.placeTable[i + 1].labelX, expected[i][0]) << i;
    EXPECT_EQ(placesState.placeTable[i + 1].labelY, expected[i][1]) << i;
  }
  ExpectNoLabelsTouch("five at one point");
  // on the CGA screen the labels below and above would touch those at the sides
  Screen(testing_support::kCga);
  DrawFile("CITY\r\nMARK\r\n0 0 P1\r\n0 0 P2\r\n0 0 P3\r\n0 0 P4\r\n0 0 P5\r\n");
  EXPECT_EQ(placesState.placeCount, 2);
}

TEST_F(PlacesTest, APlaceWhoseLabelFitsNowhereGetsNoMarker) {
  Screen(testing_support::kMcga);
  WriteMap("Map1.MCG", testing_support::DescriptorFields{});
  // four labels around (0, 0) leave no room for a place one pixel to the right
  DrawFile("CITY\r\nMARK\r\n0 0 P1\r\n0 0 P2\r\n0 0 P3\r\n0 0 P4\r\n0 0.6 X\r\n");
  EXPECT_EQ(placesState.placeCount, 4);
  EXPECT_TRUE(MapPixel(325, 240));
  EXPECT_FALSE(MapPixel(326, 240)) << "a marker for X was drawn";
}

TEST_F(PlacesTest, LabelsNeverTouch) {
  // a crowd of places a few pixels apart, with labels of every font
  std::string file = "CITY\r\nMARK\r\n";
  for (int i = 0; i < 400; ++i) {
    const double lat = -60 + (i * 37 % 120);
    const double lon = -170 + (i * 53 % 340);
    file += std::to_string(lat) + " " + std::to_string(lon) + " P" + std::to_string(i) +
            (i % 3 == 0 ? " !E" : (i % 3 == 1 ? " !DE" : "")) + "\r\n";
  }
  DrawFile(file);
  EXPECT_GT(placesState.placeCount, 50);
  ExpectNoLabelsTouch("crowd");
  // without labels every place on the screen takes its first position
  DrawFile("NOCITY\r\nMARK\r\n0 0 P1\r\n0 0 P2\r\n0 0 P3\r\n0 0 P4\r\n0 0 P5\r\n");
  EXPECT_EQ(placesState.placeCount, 5);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(placesState.placeTable[i].labelX, 327);
  EXPECT_EQ(LitIn(327, 96, 345, 103), 0) << "a label was drawn with NOCITY";
  EXPECT_TRUE(Marker(320, 100));
}

// A 14-row label and an 8-row one below it: their rows overlap though the top rows are apart
// by more than 8, so the second must move.
TEST_F(PlacesTest, TallLabelsAreTestedAtTheirOwnHeight) {
  DrawFile("CITY\r\n0 0 AAAA !RE\r\n-10 0 BBBB\r\n");
  ASSERT_EQ(placesState.placeCount, 2);
  const PlaceEntry& tall = placesState.placeTable[1];
  const PlaceEntry& low = placesState.placeTable[2];
  EXPECT_EQ(tall.labelY, 93);
  EXPECT_NE(low.labelX, tall.labelX) << "placed on the tall label";
}

TEST_F(PlacesTest, TheTableKeeps299PlacesAndReusesItsLastEntry) {
  std::string file = "NOCITY\r\n";
  for (int i = 0; i < 320; ++i) {
    file += std::to_string(-50 + (i / 40) * 10) + " " + std::to_string(-160 + (i % 40) * 8) + " A" +
            std::to_string(i) + "\r\n";
  }
  DrawFile(file);
  EXPECT_EQ(placesState.placeCount, 299);
  // entry 300 holds the last place: latitude 20, longitude -160 + 39 x 8 = 152
  const int x = suntime::LonToColumn(152);
  EXPECT_EQ(placesState.placeTable[300].labelX, x + 7);
  EXPECT_EQ(placesState.placeTable[300].labelLength, 4);
}

TEST_F(PlacesTest, TheFirstValidRecordSetsTheObserverEvenOffTheMap) {
  testing_support::DescriptorFields europe;
  europe.north = "70";
  europe.south = "30";
  europe.west = "-20";
  europe.east = "40";
  WriteMap("Map1.CGA", europe);
  DrawFile(
      "CITY\r\n; remark\r\n40,7 -74 Bad\r\n-33.87 151.21 Sydney Harbour Bridge Side\r\n"
      "51.5 -0.12 London\r\n");
  EXPECT_STREQ(placesState.homePlaceName, "Sydney Harbour Bridg");
  EXPECT_DOUBLE_EQ(suntime::sunState.observerLat, -33.87 * std::numbers::pi / 180);
  EXPECT_DOUBLE_EQ(suntime::sunState.observerLon, 151.21 * std::numbers::pi / 180);
  EXPECT_EQ(placesState.placeCount, 1);
}

TEST_F(PlacesTest, SlotsHoldTheFirstPlacesOnTheScreen) {
  const struct {
    const char* name;
    std::string file;
    int slotIndex;
    std::vector<std::string> names;
    std::vector<double> latitudes;
  } cases[] = {
      {"three on the map, then more",
       "-95 0 Off\r\n10 10 A\r\n20 20 B\r\n30 30 C\r\n40 40 D\r\n50 50 E\r\n",
       4,
       {"A", "B", "C", "E"},
       {10, 20, 30, 50}},
      {"a comma in the last latitude", "10 10 A\r\n40,7 -74 Bad\r\n", 2, {"A", ""}, {10, 0}},
      {"a skipped record before the next", "40,7 -74 Bad\r\n10 20 A\r\n", 2, {"A", ""}, {10, 0}},
  };
  for (const auto& c : cases) {
    maps::ResetPlaces();
    DrawFile(c.file);
    EXPECT_EQ(placesState.slotIndex, c.slotIndex) << c.name;
    for (size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(placesState.placeSlots[i + 1].name, c.names[i]) << c.name << " " << i;
      EXPECT_EQ(placesState.placeSlots[i + 1].latitude, c.latitudes[i]) << c.name << " " << i;
    }
  }
}

TEST_F(PlacesTest, PlacesNearTheEdgesAndTheInformationLine) {
  Screen(testing_support::kPc3270);
  WriteMap("Map1.327", testing_support::DescriptorFields{});
  // row 330 on the 350-row screen: latitude 90 - 330 x 180 / 350
  const double lat330 = 90 - 330.0 * 180 / 350 + 0.01;
  const std::string record = std::to_string(lat330) + " 0 Low\r\n";
  const struct {
    const char* mode;
    int count;
  } cases[] = {{"FULL", 0}, {"SUN", 1}, {"NONE", 1}};
  for (const auto& c : cases) {
    DrawFile(std::string("CITY\r\n") + c.mode + "\r\n" + record);
    EXPECT_EQ(placesState.placeCount, c.count) << c.mode;
  }
  // within markerHalfWidth of the left edge: an entry, but no marker and no label
  DrawFile("CITY\r\nMARK\r\n0 -179.5 Edge\r\n");
  EXPECT_EQ(placesState.placeCount, 1);
  EXPECT_EQ(LitIn(1, 160, 60, 190), 0);
}

TEST_F(PlacesTest, AMapWithoutOverlayFileShowsNoClocksOfAnEarlierMap) {
  command::DefineZone("ZONE JST JST 9");
  DrawFile("CITY\r\n35.7 139.7 Tokyo ! JST\r\n");
  ASSERT_EQ(placesState.placeCount, 1);
  ASSERT_TRUE(placesState.clocksPresent);
  EXPECT_STREQ(placesState.homePlaceName, "Tokyo");
  std::filesystem::remove("hmp1.dat");
  suntime::clockState.pcZoneOffsetDays = 0.5;
  Redraw();
  EXPECT_EQ(placesState.placeCount, 0);
  EXPECT_FALSE(placesState.clocksPresent);
  EXPECT_STREQ(placesState.homePlaceName, "nowhere");
  EXPECT_EQ(suntime::clockState.pcZoneOffsetDays, 0);
  EXPECT_EQ(placesState.placeSlots[1].latitude, 0);
  EXPECT_EQ(placesState.placeSlots[1].longitude, 0);
}

}  // namespace
