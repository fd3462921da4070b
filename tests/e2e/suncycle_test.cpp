// The moving day/night map run headless at fixed moments on a blank world map.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/harness.h"
#include "maps/map_file_fixture.h"

namespace e2e {
namespace {

std::vector<std::string> TextLines(const TempFolder& folder, const std::string& name) {
  std::istringstream in(folder.Read(name));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// frame-0001 is start-up's blank frame, frame-0002 the bare map, frame-0003 the finished
// picture of the overlay pass, frame-0004 the first cycle.
constexpr const char* kFirstCycle = "out/frame-0004";

TEST(SunCycle, InformationLineHoldsSunAndMoment) {
  TempFolder folder;
  WriteBlankWorld(folder);
  const RunResult run =
      RunHeadless(folder, "frame 4\nkey Esc\n", {}, {"HELIOMAP_CLOCK=2000-03-20 07:35:00"});
  ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
  const std::vector<std::string> texts = TextLines(folder, std::string(kFirstCycle) + ".txt");
  ASSERT_EQ(texts.size(), 2u);
  // x y font text: centred, font 2 on a CGA screen, the sun line on the last text row; without
  // an overlay file the observer is nowhere in particular (latitude and longitude 0)
  EXPECT_EQ(texts[0], "100 191 2  Sun Lat/Long=   0.00N  68.13E   00/03/20 07:35:00 GMT ");
  EXPECT_EQ(texts[1], "80 183 2  nowhere Sun rise/set=06:04/18:11  Sun Az/El=  90.00  21.87 ");
}

TEST(SunCycle, TimeAndNoneKeywordsChooseTheText) {
  const struct {
    const char* keyword;
    std::vector<std::string> texts;
  } cases[] = {
      {"TIME", {"236 191 2 00/06/21 12:00:00 GMT"}},
      {"TIMEB", {"236 191 2 00/06/21 12:00:00 GMT"}},
      {"NONE", {}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    WriteBlankWorld(folder);
    const RunResult run = RunHeadless(folder, "frame 4\nkey Esc\n", {c.keyword},
                                      {"HELIOMAP_CLOCK=2000-06-21 12:00:00"});
    ASSERT_EQ(run.exitCode, 0) << c.keyword;
    EXPECT_EQ(TextLines(folder, std::string(kFirstCycle) + ".txt"), c.texts) << c.keyword;
  }
}

// heliomap.dat is also the overlay file of a map without one of its own, and an overlay file's
// keywords apply when its map is first drawn; so the map here has its own overlay file, and
// the last case shows heliomap.dat's keywords taking effect again as the map's overlay.
TEST(SunCycle, CommandLineWordsOverrideHeliomapDat) {
  const struct {
    const char* file;
    std::vector<std::string> words;
    bool ownOverlay;
    size_t texts;
  } cases[] = {
      {"NONE\r\n", {}, true, 0},        {"NONE\r\n", {"TIME"}, true, 1},
      {"TIME\r\n", {"FULL"}, true, 2},  {"TIME\r\nFULL\r\n", {"NONE"}, true, 0},
      {"NONE\r\n", {"TIME"}, false, 0},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    WriteBlankWorld(folder);
    folder.Write("heliomap.dat", c.file);
    if (c.ownOverlay) folder.Write("hmp1.dat", "");
    const RunResult run = RunHeadless(folder, "frame 4\nkey Esc\n", c.words);
    ASSERT_EQ(run.exitCode, 0) << c.file;
    EXPECT_EQ(TextLines(folder, std::string(kFirstCycle) + ".txt").size(), c.texts) << c.file;
  }
}

// Pixels of the first cycle against the bare map, away from the sun marker and the text rows.
struct Shading {
  Frame bare, cycle;
  bool Inverted(int x, int y) const { return bare.Lit(x, y) != cycle.Lit(x, y); }
};

Shading RunShading(const std::string& clock, const std::vector<std::string>& keywords) {
  TempFolder folder;
  WriteBlankWorld(folder);
  std::vector<std::string> args = keywords;
  args.push_back("NONE");
  const RunResult run =
      RunHeadless(folder, "frame 4\nkey Esc\n", args, {"HELIOMAP_CLOCK=" + clock});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  Shading s;
  EXPECT_TRUE(ReadFrame(folder.File("out/frame-0002.pbm"), s.bare));
  EXPECT_TRUE(ReadFrame(folder.File(std::string(kFirstCycle) + ".pbm"), s.cycle));
  return s;
}

TEST(SunCycle, AtTheEquinoxTheDaylightHalfIsInverted) {
  // 2000-03-20 07:35 GMT: declination 0.003, sub-solar longitude 68.13 east
  const Shading s = RunShading("2000-03-20 07:35:00", {});
  const double sunX = (68.13 + 180) * 640 / 360;
  int wrong = 0;
  for (int y = 2; y < 198; ++y) {
    if (std::abs(y - 100) <= 7) continue;  // the sun marker's rows
    for (int x = 1; x < 639; ++x) {
      const double centre = x + 0.5;
      double distance = std::fabs(centre - sunX);
      if (distance > 320) distance = 640 - distance;
      if (std::fabs(distance - 160) <= 1.5) continue;  // the terminator's own columns
      if (s.Inverted(x, y) != (distance < 160) && ++wrong <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << (distance < 160 ? " should" : " should not")
                      << " be inverted";
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(SunCycle, ReverseShadesTheNightHalf) {
  const Shading normal = RunShading("2000-03-20 07:35:00", {});
  const Shading reverse = RunShading("2000-03-20 07:35:00", {"REV"});
  int differing = 0;
  int compared = 0;
  for (int y = 20; y < 180; ++y) {
    if (std::abs(y - 100) <= 7) continue;
    for (int x = 1; x < 639; ++x) {
      ++compared;
      differing += normal.Inverted(x, y) != reverse.Inverted(x, y);
    }
  }
  EXPECT_GT(differing, compared * 95 / 100) << "reversed shading inverts the other half";
}

// The pixels the sun marker changed in a box around (x0, y0) where the shading is the same
// everywhere: those that differ from the shaded ground.
std::set<std::pair<int, int>> MarkerPixels(const Shading& s, int x0, int y0, bool groundInverted) {
  std::set<std::pair<int, int>> marked;
  for (int y = y0 - 10; y <= y0 + 10; ++y) {
    for (int x = x0 - 14; x <= x0 + 14; ++x) {
      if (s.Inverted(x, y) != groundInverted) marked.insert({x - x0, y - y0});
    }
  }
  return marked;
}

TEST(SunCycle, TheMarkerStandsAtTheRealSunInNormalAndReversedShading) {
  // 2000-03-20 07:35 GMT: the sun over 68.13 east, 0.003 north, so the marker's centre is
  // column Round(248.13 x 640 / 360) = 441 and row Round(89.997 x 200 / 180) = 100; its
  // antipode is column 121. Both boxes lie far from the terminator columns 281 and 601.
  const Shading normal = RunShading("2000-03-20 07:35:00", {});
  const Shading reverse = RunShading("2000-03-20 07:35:00", {"REV"});
  const auto atSun = MarkerPixels(normal, 441, 100, true);
  EXPECT_EQ(MarkerPixels(reverse, 441, 100, false), atSun) << "the same marker in both";
  EXPECT_TRUE(MarkerPixels(normal, 121, 100, false).empty()) << "nothing at the antipode";
  EXPECT_TRUE(MarkerPixels(reverse, 121, 100, true).empty()) << "nothing at the antipode";
  // Drawn by exclusive-or, the two strokes cancel where they cross and where they meet the
  // outer ellipse; the pixels that one stroke alone passes are changed.
  for (const std::pair<int, int>& p :
       {std::pair{0, -5}, {0, 5}, {-8, 0}, {8, 0}, {0, -2}, {3, 0}}) {
    EXPECT_TRUE(atSun.count(p)) << p.first << "," << p.second;
  }
  for (const std::pair<int, int>& p : {std::pair{0, 0}, {0, -6}, {0, 6}, {-9, 0}, {9, 0}}) {
    EXPECT_FALSE(atSun.count(p)) << p.first << "," << p.second;
  }
  for (const auto& [x, y] : atSun) {
    EXPECT_TRUE(std::abs(x) <= 9 && std::abs(y) <= 6) << x << "," << y << " outside the marker";
  }
}

TEST(SunCycle, NorthernSummerInvertsThePolarCapFullWidth) {
  const Shading s = RunShading("2000-06-21 12:00:00", {});
  for (int y : {3, 6, 9}) {  // latitudes above 80 north: daylight all round
    for (int x = 1; x < 639; ++x) ASSERT_TRUE(s.Inverted(x, y)) << x << "," << y;
  }
  for (int y : {190, 194, 196}) {  // latitudes below 80 south: night all round
    for (int x = 1; x < 639; ++x) ASSERT_FALSE(s.Inverted(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace e2e
