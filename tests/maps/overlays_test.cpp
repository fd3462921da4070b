// The overlay pass: when keyword lines apply, the INCL stack, the line cache, the home-zone
// line, the early return on a typed key and the attached file.
#include "maps/overlays.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "frame/command/interpreter.h"
#include "maps/overlay_fixture.h"
#include "platform/files.h"

namespace {

using testing_support::OverlayTest;

// Every line the first pass of the map's overlay files gives, with the cache off.
std::vector<std::string> FirstPassLines(uint16_t cacheCapacity = 0) {
  static maps::OverlayReader reader;
  reader = maps::OverlayReader{};
  maps::StartLineCache(reader, cacheCapacity);
  std::vector<std::string> lines;
  if (maps::OpenOverlayFiles(reader)) {
    do {
      maps::ReadOverlayLine(reader);
      lines.push_back(reader.overlayLine);
    } while (reader.level > 0);
  }
  maps::CloseOverlayFiles(reader);
  maps::ReleaseLineCache(reader);
  return lines;
}

TEST_F(OverlayTest, KeywordLinesApplyOnTheFirstRedrawOfAMapAndAfterAZoom) {
  WriteText("hmp1.dat", "LINE 15\r\n");
  WriteText("hmp2.dat", "");
  WriteMap("Map2.CGA", testing_support::DescriptorFields{});
  command::Settings& settings = command::commandState.settings;
  const struct {
    const char* step;
    int16_t map;      // the map selected before the redraw
    bool userLines;   // what the user set at the prompt before it (NOLINE or LINE)
    bool zoomBefore;  // a zoom ran before the redraw
    bool linesAfter;
  } steps[] = {
      {"first redraw of map 1", 1, false, false, true},
      {"NOLINE at the prompt, then a redraw", 1, false, false, false},
      {"another plain redraw", 1, false, false, false},
      {"a redraw after a zoom", 1, false, true, true},
      {"NOLINE again", 1, false, false, false},
      {"map 2 shown", 2, false, false, false},
      {"back to map 1", 1, false, false, true},
  };
  bool first = true;
  for (const auto& s : steps) {
    if (!first) settings.showLines = s.userLines;
    first = false;
    command::commandState.mapNumber = s.map;
    maps::overlayState.reapplyOverlayKeywords = s.zoomBefore;
    Redraw();
    EXPECT_EQ(settings.showLines, s.linesAfter) << s.step;
    EXPECT_FALSE(maps::overlayState.reapplyOverlayKeywords) << s.step;
    EXPECT_TRUE(state::passFlags.mapDrawn) << s.step;
    EXPECT_FALSE(maps::loadState.mapChanged) << s.step;
  }
}

// Each file holds a data line naming itself, then maybe an INCL, then a closing data line.
TEST_F(OverlayTest, IncludedFilesFollowTheirInclLine) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> lines;
  } cases[] = {
      {"missing file", {{"hmp1.dat", "1 a\r\nINCL nothere.dat\r\n2 a\r\n"}}, {"1 a", "2 a"}},
      {"empty file",
       {{"hmp1.dat", "1 a\r\nINCL empty.dat\r\n2 a\r\n"}, {"empty.dat", ""}},
       {"1 a", "2 a"}},
      {"nested",
       {{"hmp1.dat", "1 a\r\nincl b.dat\r\n2 a\r\n"},
        {"b.dat", "1 b\r\nINCL/c.dat\r\n2 b\r\n"},
        {"c.dat", "1 c\r\n"}},
       {"1 a", "1 b", "1 c", "2 b", "2 a"}},
      // the including file, read at its end, gives one empty line before it closes
      {"last line an INCL",
       {{"hmp1.dat", "1 a\r\nINCL b.dat\r\n"}, {"b.dat", "1 b\r\n"}},
       {"1 a", "1 b", ""}},
      {"includes itself", {{"hmp1.dat", "1 a\r\nINCL HMP1.DAT\r\n2 a\r\n"}}, {"1 a", "2 a"}},
      {"a cycle through another file",
       {{"hmp1.dat", "1 a\r\nINCL b.dat\r\n2 a\r\n"}, {"b.dat", "1 b\r\nINCL hmp1.dat\r\n2 b\r\n"}},
       {"1 a", "1 b", "2 b", "2 a"}},
      {"a name with a folder",
       {{"hmp1.dat", "1 a\r\nINCL ..\\hmp1.dat\r\nINCL sub\\b.dat\r\n2 a\r\n"}},
       {"1 a", "2 a"}},
      {"no name", {{"hmp1.dat", "1 a\r\nINCL\r\n2 a\r\n"}}, {"1 a", "2 a"}},
      {"the general file", {{"heliomap.dat", "1 g\r\n"}}, {"1 g"}},
      {"an empty overlay file", {{"hmp1.dat", ""}}, {""}},
      {"a line of 100 characters",
       {{"hmp1.dat", "1 " + std::string(98, 'x') + "\r\n"}},
       {"1 " + std::string(78, 'x')}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("hmp1.dat");
    std::filesystem::remove("heliomap.dat");
    for (const auto& [name, text] : c.files) WriteText(name, text);
    EXPECT_EQ(FirstPassLines(), c.lines) << c.name;
  }
}

// Outside input in place of a file: the INCL is skipped like that of a missing file.
TEST_F(OverlayTest, AnInclOfAFifoOrADeviceIsSkipped) {
  ASSERT_EQ(mkfifo("pipe.dat", 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", "zero.dat"), 0);
  WriteText("hmp1.dat", "1 a\r\nINCL pipe.dat\r\nINCL zero.dat\r\nINCL .\r\n2 a\r\n");
  EXPECT_EQ(FirstPassLines(), (std::vector<std::string>{"1 a", "2 a"}));
}

TEST_F(OverlayTest, TheStackHoldsTenFiles) {
  // hmp1.dat includes f1.dat, which includes f2.dat, and so on to f14.dat
  WriteText("hmp1.dat", "1 map\r\nINCL f1.dat\r\n");
  for (int i = 1; i <= 14; ++i) {
    WriteText("f" + std::to_string(i) + ".dat", "1 f" + std::to_string(i) + "\r\nINCL f" +
                                                    std::to_string(i + 1) + ".dat\r\n2 f" +
                                                    std::to_string(i) + "\r\n");
  }
  std::vector<std::string> expected = {"1 map"};
  for (int i = 1; i <= 9; ++i) expected.push_back("1 f" + std::to_string(i));
  for (int i = 9; i >= 1; --i) expected.push_back("2 f" + std::to_string(i));
  expected.push_back("");  // hmp1.dat, read at its end after its INCL line
  EXPECT_EQ(FirstPassLines(), expected);
  // the same with a file attached: one level less for the INCLs
  maps::overlayState.extraOverlayMap = 1;
  std::snprintf(maps::overlayState.extraOverlayFile, sizeof maps::overlayState.extraOverlayFile,
                "%s", "extra.dat");
  WriteText("extra.dat", "1 extra\r\n");
  expected.erase(expected.begin() + 9);
  expected.erase(expected.begin() + 9);
  expected.push_back("1 extra");
  EXPECT_EQ(FirstPassLines(), expected);
}

TEST_F(OverlayTest, CacheCapacityFollowsTheLargestFreeBlock) {
  const struct {
    int32_t bytes;
    uint16_t lines;
  } cases[] = {{600000, 802}, {65001, 802}, {65000, 802}, {64961, 801},
               {2000, 24},    {1999, 0},    {0, 0},       {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(maps::CacheCapacityFor(c.bytes), c.lines) << c.bytes;
}

// The second pass gives the data lines of the first, from the cache when they all fitted and
// from the files again when they did not.
TEST_F(OverlayTest, SecondPassReplaysTheCacheOrReadsTheFilesAgain) {
  WriteText("hmp1.dat", "1 a\r\nCITY\r\n2 a\r\nINCL b.dat\r\n3 a\r\n");
  WriteText("b.dat", "1 b\r\nDRAWL 1 2 3 4\r\n");
  const std::vector<std::string> data = {"1 a", "2 a", "1 b", "3 a"};
  const struct {
    uint16_t capacity;
    maps::CacheMode secondPass;
  } cases[] = {{0, maps::CacheMode::Off},
               {3, maps::CacheMode::Off},
               {4, maps::CacheMode::Replaying},
               {802, maps::CacheMode::Replaying}};
  for (const auto& c : cases) {
    static maps::OverlayReader reader;
    reader = maps::OverlayReader{};
    maps::StartLineCache(reader, c.capacity);
    ASSERT_TRUE(maps::OpenOverlayFiles(reader));
    do maps::ReadOverlayLine(reader);
    while (reader.level > 0);
    maps::StartSecondPass(reader);
    EXPECT_EQ(reader.cacheMode, c.secondPass) << c.capacity;
    std::vector<std::string> second;
    while (reader.level >= 1) {
      maps::ReadOverlayLine(reader);
      const char first = reader.overlayLine[0];
      if (first != '\0' && first <= '9') second.push_back(reader.overlayLine);
    }
    EXPECT_EQ(second, data) << c.capacity;
    maps::CloseOverlayFiles(reader);
    maps::ReleaseLineCache(reader);
  }
}

// More data lines than the cache holds: the second pass reads the file again, and its keyword
// lines, applied once on this first redraw of the map, are not applied a second time.
TEST_F(OverlayTest, ASecondPassFromTheFilesAppliesNoKeywords) {
  std::string file = "TLSPE 10\r\n";
  for (int i = 0; i < maps::kMaxCacheLines + 5; ++i) file += "; remark\r\n";
  WriteText("hmp1.dat", file + "TLSPE 20\r\n10 10 Place\r\n");
  Redraw();
  int lines = 0;
  for (const command::SpecialLine& line : command::commandState.specialLines) {
    lines += line.kind == command::SpecialLineKind::Latitude;
  }
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(maps::placesState.placeCount, 1);
}

TEST_F(OverlayTest, AFirstLineNamingAZoneShowsTimesInIt) {
  const struct {
    const char* file;
    const char* displayZone;
  } cases[] = {
      {"EST\r\n1 2 x\r\n", "EST"}, {"EST x\r\n", "GMT"},  // a second field: not a zone line
      {"1 2 x\r\nEST\r\n", "GMT"},                        // not the first line
      {"est\r\n", "GMT"},  // names are compared as stored, upper case
      {"NOSUCH\r\n", "GMT"},       {"REM first\r\nEST\r\n", "GMT"},
  };
  for (const auto& c : cases) {
    command::ResetZones();
    command::SetUpGmtZone();
    command::DefineZone("ZONE EST EST -5");
    WriteText("hmp1.dat", c.file);
    Redraw();
    EXPECT_STREQ(command::zoneTable.displayZone.zoneName, c.displayZone) << c.file;
  }
  // a map without overlay file keeps the display zone of the previous redraw
  WriteText("hmp1.dat", "EST\r\n");
  Redraw();
  std::filesystem::remove("hmp1.dat");
  Redraw();
  EXPECT_STREQ(command::zoneTable.displayZone.zoneName, "EST");
}

TEST_F(OverlayTest, AKeyTypedWhileTheMapLoadsLeavesThePictureUnfinished) {
  WriteText("hmp1.dat", "CITY\r\n10 10 Somewhere\r\n");
  testing_support::TypeKeyDuringPass();
  state::passFlags.mapDrawn = false;
  maps::DrawOverlays();
  EXPECT_FALSE(state::passFlags.mapDrawn);
  EXPECT_TRUE(maps::loadState.mapChanged);
  EXPECT_FALSE(command::commandState.settings.showCities) << "keyword lines were read";
  EXPECT_EQ(maps::placesState.placeCount, 0);
  Redraw();
  EXPECT_TRUE(state::passFlags.mapDrawn);
  EXPECT_TRUE(command::commandState.settings.showCities) << "the map change was lost";
  EXPECT_EQ(maps::placesState.placeCount, 1);
}

TEST_F(OverlayTest, AnAttachedFileIsReadAfterTheMapsOwnAndLeavesNothingOpen) {
  maps::overlayState.extraOverlayMap = 1;
  std::snprintf(maps::overlayState.extraOverlayFile, sizeof maps::overlayState.extraOverlayFile,
                "%s", "extra.dat");
  WriteText("extra.dat", "1 extra\r\n");
  WriteText("hmp1.dat", "1 own\r\n");
  EXPECT_EQ(FirstPassLines(), (std::vector<std::string>{"1 own", "1 extra"}));
  // attached to another map: not read
  maps::overlayState.extraOverlayMap = 2;
  EXPECT_EQ(FirstPassLines(), (std::vector<std::string>{"1 own"}));
  // without an overlay file of the map the attached file is not read either, and redraws do not
  // leave it open
  maps::overlayState.extraOverlayMap = 1;
  std::filesystem::remove("hmp1.dat");
  EXPECT_EQ(FirstPassLines(), (std::vector<std::string>{}));
  for (int i = 0; i < platform::kMaxOpenFiles + 2; ++i) Redraw();
  platform::File files[platform::kMaxOpenFiles];
  for (platform::File& file : files) EXPECT_EQ(platform::OpenTextFile(file, "extra.dat"), 0);
  platform::CloseAllFiles();
}

}  // namespace
