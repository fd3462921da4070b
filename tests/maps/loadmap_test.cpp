// Map loading: map files, the blank picture for maps that cannot be shown, the projection
// values, the per-map reset, the label and the border.
#include "maps/loadmap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>

#include "display/display.h"
#include "display/screen_fixture.h"
#include "display/text.h"
#include "frame/command/interpreter.h"
#include "maps/map_file_fixture.h"
#include "maps/projection.h"
#include "platform/files.h"
#include "state/settings.h"
#include "support/working_folder.h"

namespace {

using maps::loadState;
using maps::projection;
using testing_support::Bytes;
using testing_support::DescriptorFields;
using testing_support::FramePixel;
using testing_support::Picture;

// A temporary working folder with font files whose glyphs are solid blocks (blank for the
// space), and the display, command and map state of a freshly started program.
class LoadMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The font files are written first, one for every index below kFontCount; then the command,
    // load and projection state return to their start values and the screen becomes a 640 x 200
    // CGA display.
    for (int font = 0; font < display::kFontCount; ++font) WriteFont(font);
    command::ResetCommandState();
    maps::ResetLoadState();
    maps::ResetProjection();
    Screen(640, 200, "CGA");
  }

  // The display state as start-up leaves it: mapImage holds the cleared screen's image. Marked
  // as showing graphics, so presenting does not enter a mode; with no display open the
  // library puts nothing on a screen.
  static void Screen(int width, int height, const char* adapter) {
    testing_support::PrepareScreen(width, height);
    std::strcpy(display::state.adapterName, adapter);
    display::state.graphicsShown = true;
    // Picture with true is the unlit picture, so the clean map starts with no pixel lit.
    const Bytes cleared = Picture(width, height, true);
    std::memcpy(display::images.mapImage, cleared.data(), cleared.size());
  }
  static void WriteFont(int font) {
    const display::FontInfo& info = display::FontOf(font);
    // Each font has 256 glyphs of info.rows bytes each. Every byte is 0xFF, which makes each glyph
    // a solid block, and then the space's rows are zeroed: for an 8-row font that is bytes 256 to
    // 263.
    std::string bytes(static_cast<size_t>(256 * info.rows), static_cast<char>(0xFF));
    for (int row = 0; row < info.rows; ++row) bytes[static_cast<size_t>(' ' * info.rows + row)] = 0;
    std::ofstream(info.fileName, std::ios::binary) << bytes;
  }
  static void WriteBytes(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  static void WriteMap(const std::string& name, const Bytes& picture,
                       const DescriptorFields& fields) {
    // The map file holds the encoded picture stream first and the 128-byte descriptor last, which
    // is the order the short-file test cuts into.
    WriteBytes(name, testing_support::MapFileBytes(picture, testing_support::Descriptor(fields)));
  }
  // LoadMap reads the wanted map from commandState.mapNumber and sets it back to 0 when the map
  // cannot be shown.
  static void Select(int16_t number) { command::commandState.mapNumber = number; }
  static void ShowMapName(bool show) {
    // Both the working and the default settings are set, because a change of map copies the
    // defaults over the working settings and would undo a change made to the working copy alone.
    command::commandState.settings.showMapName = show;
    command::commandState.defaultSettings.showMapName = show;
  }
  static Bytes MapImage() {
    return Bytes(display::images.mapImage, display::images.mapImage + display::state.imageSize);
  }
  static Bytes FrameImage() {
    return Bytes(display::images.frameImage, display::images.frameImage + display::state.imageSize);
  }
  // The picture with the one-pixel screen border lit.
  static Bytes WithBorder(Bytes image) {
    const int width = display::state.maxX + 1;
    const int height = display::state.maxY + 1;
    // Image bytes start after a 4-byte header, each row takes width / 8 bytes, and the leftmost
    // pixel of a byte is its top bit: pixel (9, 1) on a 640-wide screen is byte 4 + 80 + 1 = 85,
    // mask 0x40.
    auto light = [&](int x, int y) {
      image[static_cast<size_t>(4 + y * (width / 8) + x / 8)] |=
          static_cast<uint8_t>(0x80 >> (x % 8));
    };
    for (int x = 0; x < width; ++x) light(x, 0), light(x, height - 1);
    for (int y = 0; y < height; ++y) light(0, y), light(width - 1, y);
    return image;
  }
  // A rectangular map 2 (60N..30S, 20W..100E) loaded, then the state asked for by the test.
  static DescriptorFields Regional() {
    // The extent is 90 degrees of latitude and 120 of longitude, so the scales are 200 / 90 and
    // 640 / 120 pixels per degree on the CGA screen.
    DescriptorFields fields;
    fields.north = "60";
    fields.south = "-30";
    fields.west = "-20";
    fields.east = "100";
    return fields;
  }

  testing_support::WorkingFolder workingFolder_;
};

TEST_F(LoadMapTest, LoadsTheSelectedMapWithBorderAndShowsIt) {
  const Bytes picture = Picture(640, 200);
  DescriptorFields fields = Regional();
  fields.title[0] = "Europe";
  WriteMap("MAP2.CGA", picture, fields);  // DOS names: Map2.CGA finds it
  Select(2);
  maps::LoadMap();

  EXPECT_EQ(command::commandState.mapNumber, 2);
  // The border is lit into the clean map image itself, not only into the frame.
  EXPECT_EQ(MapImage(), WithBorder(picture));
  EXPECT_EQ(FrameImage(), MapImage()) << "the frame is refilled from the clean map";
  EXPECT_FALSE(projection.isPolar);
  EXPECT_EQ(projection.northLat, 60.0);
  EXPECT_EQ(projection.southLat, -30.0);
  EXPECT_EQ(projection.westLong, -20.0);
  EXPECT_EQ(projection.eastLong, 100.0);
  // The map lies inside -180..180, so the longitude window stays at the whole world.
  EXPECT_EQ(projection.longWindowLow, -180.0);
  EXPECT_EQ(projection.longWindowHigh, 180.0);
  EXPECT_DOUBLE_EQ(projection.xPerDegree, 640.0 / 120.0);
  EXPECT_DOUBLE_EQ(projection.yPerDegree, 200.0 / 90.0);
  EXPECT_EQ(Bytes(loadState.mapDescriptor, loadState.mapDescriptor + 128),
            testing_support::Descriptor(fields));
  EXPECT_EQ(loadState.loadedMapNumber, 2);
  EXPECT_TRUE(loadState.mapChanged);
  EXPECT_FALSE(loadState.firstMapLoad);
  EXPECT_EQ(display::state.textColor, 15);
}

TEST_F(LoadMapTest, PerMapResetRunsOnlyWhenTheNumberChanges) {
  WriteMap("Map2.CGA", Picture(640, 200), Regional());
  WriteMap("Map3.CGA", Picture(640, 200), Regional());
  command::CommandState& commands = command::commandState;
  commands.defaultSettings.showCities = false;

  Select(2);
  commands.settings.showCities = true;
  maps::LoadMap();
  EXPECT_TRUE(loadState.mapChanged);
  EXPECT_FALSE(commands.settings.showCities) << "the working copy returns to the defaults";
  // A change of map leaves "CLINE" as the pending parameter; the reload below clears the parameter
  // first, to see whether a redraw of the same map sets it again.
  EXPECT_STREQ(command::parameter, "CLINE");

  commands.settings.showCities = true;  // as the map's overlay file might
  command::SetParameter("");
  maps::LoadMap();
  EXPECT_FALSE(loadState.mapChanged);
  EXPECT_TRUE(commands.settings.showCities) << "a redraw of the same map keeps the working copy";
  EXPECT_STREQ(command::parameter, "");

  Select(3);
  maps::LoadMap();
  EXPECT_TRUE(loadState.mapChanged);
  EXPECT_FALSE(commands.settings.showCities);
  EXPECT_EQ(loadState.loadedMapNumber, 3);
}

// Every way a map cannot be shown gives the unlit picture with its border and map 0; the
// extent is the whole world on the very first load and the previous map's later.
TEST_F(LoadMapTest, MapThatCannotBeShownGivesBlankPictureWithBorder) {
  const struct {
    const char* name;
    int16_t number;
    std::function<void()> prepare;
  } cases[] = {
      {"NOMAP", 0, [] { WriteMap("Map0.CGA", Picture(640, 200), Regional()); }},
      {"missing file", 5, [] {}},
      {"map of another adapter only", 5,
       [] { WriteMap("Map5.MCG", Picture(640, 480), Regional()); }},
      {"stream of another decoded size", 5,
       [] { WriteMap("Map5.CGA", Picture(640, 199), Regional()); }},
      {"picture whose header words are not the screen's", 5,
       [] {
         Bytes picture = Picture(640, 200);
         // The first four bytes of the picture are its header words; 0xFF in all of them matches
         // no 640 x 200 screen.
         picture[0] = picture[1] = picture[2] = picture[3] = 0xFF;
         WriteMap("Map5.CGA", picture, Regional());
       }},
      {"north equals south", 5,
       [] {
         DescriptorFields fields = Regional();
         fields.north = "45";
         // The two texts differ but both read as 45, so the extent has no height.
         fields.south = "45.0";
         WriteMap("Map5.CGA", Picture(640, 200), fields);
       }},
      {"west equals east", 5,
       [] {
         DescriptorFields fields = Regional();
         // "1E1" reads as 10, the same value as the east edge.
         fields.west = "1E1";
         fields.east = "10";
         WriteMap("Map5.CGA", Picture(640, 200), fields);
       }},
      {"north and south not numbers", 5,
       [] {
         DescriptorFields fields = Regional();
         // Letters read as 0 for both edges, so north equals south.
         fields.north = "N";
         fields.south = "S";
         WriteMap("Map5.CGA", Picture(640, 200), fields);
       }},
      {"latitude span beyond the range of reals", 5,
       [] {
         DescriptorFields fields = Regional();
         // Each edge is a valid real, but north minus south, 2E308, lies beyond the largest
         // double, about 1.8E308.
         fields.north = "1E308";
         fields.south = "-1E308";
         WriteMap("Map5.CGA", Picture(640, 200), fields);
       }},
  };
  const Bytes blank = WithBorder(Picture(640, 200, true));
  for (const auto& c : cases) {
    // Each case runs twice. On a fresh start the blank map takes the whole-world extent, with 200
    // / 180 pixels per degree. After a polar map of 90N..10N the blank map keeps that map's extent
    // and polar flag, giving 200 / 80 pixels per degree.
    for (const bool afterPolarMap : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (afterPolarMap ? ", after a polar map" : ", first load"));
      // The fixture is restarted for every run, so the state is reset, the fonts are written again
      // and the 640 x 200 screen is prepared again.
      TearDown();
      SetUp();
      if (afterPolarMap) {
        DescriptorFields polar;
        polar.type = "POLAR";
        polar.north = "90";
        polar.south = "10";
        WriteMap("Map2.CGA", Picture(640, 200), polar);
        Select(2);
        maps::LoadMap();
        ASSERT_EQ(command::commandState.mapNumber, 2);
      }
      c.prepare();
      Select(c.number);
      maps::LoadMap();

      EXPECT_EQ(command::commandState.mapNumber, 0);
      EXPECT_EQ(MapImage(), blank);
      EXPECT_EQ(FrameImage(), blank);
      EXPECT_EQ(projection.isPolar, afterPolarMap);
      EXPECT_EQ(projection.northLat, 90.0);
      EXPECT_EQ(projection.southLat, afterPolarMap ? 10.0 : -90.0);
      EXPECT_EQ(projection.westLong, -180.0);
      EXPECT_EQ(projection.eastLong, 180.0);
      EXPECT_DOUBLE_EQ(projection.yPerDegree, afterPolarMap ? 200.0 / 80.0 : 200.0 / 180.0);
      EXPECT_EQ(loadState.loadedMapNumber, c.number) << "keeps the number that failed";
      EXPECT_FALSE(loadState.firstMapLoad);

      // the next load sees map 0 as a change once more, then stays at map 0
      maps::LoadMap();
      // The failed number, 5, differs from the now selected 0, and that counts as a change; after
      // NOMAP both numbers are already 0.
      EXPECT_EQ(loadState.mapChanged, c.number != 0);
      EXPECT_EQ(loadState.loadedMapNumber, 0);
      maps::LoadMap();
      EXPECT_FALSE(loadState.mapChanged);
      EXPECT_EQ(MapImage(), blank);
    }
  }
}

TEST_F(LoadMapTest, MapFailingAfterARegionalMapKeepsItsExtent) {
  WriteMap("Map2.CGA", Picture(640, 200), Regional());
  Select(2);
  maps::LoadMap();
  // Map 9 has no file, so the load fails and the blank map keeps map 2's extent and scale.
  Select(9);
  maps::LoadMap();
  EXPECT_EQ(command::commandState.mapNumber, 0);
  EXPECT_EQ(projection.northLat, 60.0);
  EXPECT_EQ(projection.southLat, -30.0);
  EXPECT_EQ(projection.westLong, -20.0);
  EXPECT_EQ(projection.eastLong, 100.0);
  EXPECT_DOUBLE_EQ(projection.xPerDegree, 640.0 / 120.0);
}

TEST_F(LoadMapTest, LongitudeWindowFollowsMapsThatCrossTheDateLine) {
  const struct {
    const char* west;
    const char* east;
    double low, high;
  } cases[] = {
      {"-170", "190", -170.0, 190.0},
      {"-180", "180", -180.0, 180.0},
      {"100", "180.5", 100.0, 460.0},
      {"0", "180", -180.0, 180.0},
  };
  // Each case uses a new number, so every load is a change of map. An east edge beyond 180 gives a
  // window from west to west + 360, so 100..180.5 gives 100..460. An east edge of 180 or less
  // leaves the window at -180..180.
  int16_t number = 1;
  for (const auto& c : cases) {
    DescriptorFields fields;
    fields.west = c.west;
    fields.east = c.east;
    WriteMap("Map" + std::to_string(number) + ".CGA", Picture(640, 200), fields);
    Select(number++);
    maps::LoadMap();
    EXPECT_EQ(projection.longWindowLow, c.low) << c.west << ".." << c.east;
    EXPECT_EQ(projection.longWindowHigh, c.high) << c.west << ".." << c.east;
  }
}

TEST_F(LoadMapTest, PolarMapsSetPoleScalesAndSweep) {
  // The sweep is -1.3 x 90 degrees in radians, about -2.042; a south polar map starts half a turn
  // later.
  const double sweep = -1.3 * 90.0 * std::numbers::pi / 180.0;
  const struct {
    const char* name;
    std::string type;
    int typeLengthByte;
    const char* north;
    const char* south;
    bool polar;
    double sweepStart;
  } cases[] = {
      {"north polar", "POLAR", -1, "90", "0", true, sweep},
      {"south polar", "POLAR", -1, "0", "-90", true, sweep + std::numbers::pi},
      {"lower case", "polar", -1, "90", "0", false, 0.0},
      {"POLAR with a trailing blank", "POLAR ", -1, "90", "0", false, 0.0},
      {"length byte beyond the field", "POLAR", 9, "90", "0", false, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The projection is reset for each case, so the poleX check in a rectangular case sees 0
    // rather than a value left by an earlier polar case.
    maps::ResetProjection();
    DescriptorFields fields;
    fields.north = c.north;
    fields.south = c.south;
    Bytes descriptor = testing_support::Descriptor(fields);
    // The type field at offset 0 is written with its length byte. A length byte of 9 claims more
    // than the field's 7 characters, and that case is not polar; neither is lower case nor a
    // trailing blank, so only the exact "POLAR" counts.
    testing_support::PutField(descriptor, 0, c.type, c.typeLengthByte);
    WriteBytes("Map4.CGA", testing_support::MapFileBytes(Picture(640, 200), descriptor));
    Select(4);
    maps::LoadMap();
    ASSERT_EQ(command::commandState.mapNumber, 4);
    EXPECT_EQ(projection.isPolar, c.polar);
    // Every case spans 90 degrees of latitude, so the rectangular scale is 200 / 90 whether or not
    // the map is polar.
    EXPECT_DOUBLE_EQ(projection.yPerDegree, 200.0 / 90.0);
    if (!c.polar) {
      EXPECT_EQ(projection.poleX, 0) << "polar values are not touched";
      continue;
    }
    // The pole sits at the screen centre, (320, 100); 320 / 90 spreads half the screen width
    // across 90 degrees, and the vertical polar scale, 100 / 90, is divided by 0.75.
    EXPECT_EQ(projection.poleX, 320);
    EXPECT_EQ(projection.poleY, 100);
    EXPECT_DOUBLE_EQ(projection.polarXPerDegree, 320.0 / 90.0);
    EXPECT_DOUBLE_EQ(projection.polarYPerDegree, 100.0 / 90.0 / 0.75);
    EXPECT_DOUBLE_EQ(projection.polarSweepStart, c.sweepStart);
    EXPECT_NEAR(projection.polarSweepStep, 0.04084, 0.00001);
  }
  EXPECT_NEAR(sweep, -2.042, 0.001);
  EXPECT_NEAR(sweep + std::numbers::pi, 1.100, 0.001);
}

TEST_F(LoadMapTest, RectangularMapAfterPolarKeepsThePolarValues) {
  DescriptorFields polar;
  polar.type = "POLAR";
  polar.north = "90";
  polar.south = "0";
  WriteMap("Map1.CGA", Picture(640, 200), polar);
  WriteMap("Map2.CGA", Picture(640, 200), Regional());
  Select(1);
  maps::LoadMap();
  // A copy is taken after the polar load, so the polar fields can be compared once the rectangular
  // map is in.
  const maps::MapProjection afterPolar = projection;
  Select(2);
  maps::LoadMap();
  EXPECT_FALSE(projection.isPolar);
  EXPECT_EQ(projection.poleX, afterPolar.poleX);
  EXPECT_EQ(projection.polarYPerDegree, afterPolar.polarYPerDegree);
  EXPECT_EQ(projection.polarSweepStart, afterPolar.polarSweepStart);
  EXPECT_DOUBLE_EQ(projection.yPerDegree, 200.0 / 90.0);
}

TEST_F(LoadMapTest, DescriptorNumbersUseTheDecimalRealConversion) {
  const struct {
    std::string text;
    int lengthByte;
    double value;
  } cases[] = {
      {"  45.5", -1, 45.5},       {"+1E1", -1, 10.0}, {"-.5", -1, -0.5}, {"5.", -1, 5.0},
      {"abc", -1, 0.0},           {"", -1, 0.0},      {"12 ", -1, 0.0},  {"1234567", 3, 123.0},
      {"1234567", 12, 1234567.0},  // a length byte beyond the field reads its 7 characters only
  };
  for (const auto& c : cases) {
    Bytes record(128, 0);
    // The number field starts at offset 8 with a length byte and then its characters. Leading
    // blanks and signs are read, but a trailing blank or letters give 0, and a length byte of 3
    // reads only "123".
    testing_support::PutField(record, 8, c.text, c.lengthByte);
    record[16] = '9';  // the next field's length byte, a digit if it were read
    EXPECT_EQ(maps::DescriptorNumber(record.data(), 8), c.value) << '"' << c.text << '"';
  }
}

// The label on a blank map: the lit pixels of the rows in the middle of the glyphs, border
// columns left out, against the cells of the label's non-blank characters.
TEST_F(LoadMapTest, LabelIsRightAlignedAtTheTop) {
  // The label begins at x = width - 1 - 8 x characters - 2: "12 World" on 640 gives 639 - 64 - 2 =
  // 573, and "3 Asia" on 720 gives 719 - 48 - 2 = 669. Map 0 shows "0 ", and a title part with a
  // length byte of 8 leaves only the number.
  const struct {
    const char* name;
    int width, height;
    const char* adapter;
    int16_t number;
    bool show;
    std::string title[3];
    int titleLengthByte[3];
    const char* label;
    int x;
  } cases[] = {
      {"map 12 World", 640, 200, "CGA", 12, true, {"World", "", ""}, {-1, -1, -1}, "12 World", 573},
      {"no map", 640, 200, "CGA", 0, true, {}, {-1, -1, -1}, "0 ", 621},
      {"title part with length byte 8",
       640,
       200,
       "CGA",
       12,
       true,
       {"World", "A", ""},
       {-1, 8, -1},
       "12",
       621},
      {"three full title parts",
       640,
       200,
       "CGA",
       12,
       true,
       {"ABCDEFG", "HIJKLMN", "OPQRSTU"},
       {-1, -1, -1},
       "12 ABCDEFGHIJKLMNOPQRSTU",
       639 - 8 * 24 - 2},
      {"720 wide, 14-row font",
       720,
       348,
       "HGC",
       3,
       true,
       {"Asia", "", ""},
       {-1, -1, -1},
       "3 Asia",
       669},
      {"label hidden", 640, 200, "CGA", 12, false, {"World", "", ""}, {-1, -1, -1}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Screen(c.width, c.height, c.adapter);
    ShowMapName(c.show);
    // Map 0 needs no file; for the other maps the three title parts go at offsets 104, 112 and 120
    // of the descriptor, over an unlit picture.
    if (c.number > 0) {
      Bytes descriptor = testing_support::Descriptor(DescriptorFields{});
      for (int i = 0; i < 3; ++i) {
        testing_support::PutField(descriptor, 104 + 8 * i, c.title[i], c.titleLengthByte[i]);
      }
      WriteBytes("Map" + std::to_string(c.number) + "." + c.adapter,
                 testing_support::MapFileBytes(Picture(c.width, c.height, true), descriptor));
    }
    Select(c.number);
    maps::LoadMap();
    ASSERT_EQ(command::commandState.mapNumber, c.number);

    const int rows = display::FontOf(display::state.fontIndex).rows;
    // Rows 1, the middle and the last glyph row lie inside the label, which begins at row 1, under
    // the border. A pixel is lit only in the cell of a non-blank label character, since every
    // glyph except the space is solid.
    for (int y : {1, rows / 2, rows}) {
      for (int x = 1; x < c.width - 1; ++x) {
        const int cell = (x - c.x) / 8;
        const bool inLabel = x >= c.x && cell < static_cast<int>(std::strlen(c.label));
        const bool expected = inLabel && c.label[cell] != ' ';
        ASSERT_EQ(FramePixel(x, y), expected) << "pixel " << x << "," << y;
      }
    }
    for (int x = 1; x < c.width - 1; ++x) ASSERT_FALSE(FramePixel(x, rows + 1)) << x;
    EXPECT_EQ(MapImage(), FrameImage()) << "the label belongs to the clean map";
  }
}

// A map file that ends inside its stream or its descriptor record stops with the I/O error.
TEST_F(LoadMapTest, ShortMapFileStopsWithReadError) {
  const Bytes file =
      testing_support::MapFileBytes(Picture(640, 200), testing_support::Descriptor({}));
  // The file is cut after 200 bytes, inside the picture stream; at size - 128, with the whole
  // descriptor missing; and one byte short of the end. EXPECT_EXIT runs each load in a child
  // process, which must exit with code 100.
  for (size_t cut : {size_t{200}, file.size() - 128, file.size() - 1}) {
    WriteBytes("Map1.CGA", Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)));
    Select(1);
    EXPECT_EXIT(maps::LoadMap(), ::testing::ExitedWithCode(100), "") << cut;
  }
}

}  // namespace
