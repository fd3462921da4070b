// The pointing modes run headless: measuring with mouse clicks, the status area presented on
// its own with pointer and markers, and zooming through the maps that contain a place.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "maps/map_file_fixture.h"

namespace e2e {
namespace {

void WriteMap(const TempFolder& folder, int number, const char* north, const char* south,
              const char* west, const char* east, const char* title) {
  testing_support::DescriptorFields fields;
  fields.north = north;
  fields.south = south;
  fields.west = west;
  fields.east = east;
  fields.title[0] = title;
  const testing_support::Bytes file = testing_support::MapFileBytes(
      testing_support::Picture(640, 200, true), testing_support::Descriptor(fields));
  folder.Write("MAP" + std::to_string(number) + ".CGA", std::string(file.begin(), file.end()));
}

std::vector<std::string> FrameTexts(const TempFolder& folder) {
  std::vector<std::string> frames;
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "out/frame-%04d.txt", n);
    if (!folder.Exists(name)) break;
    frames.push_back(folder.Read(name));
  }
  return frames;
}

// The pointer reads what came before these lines at least once: the second key is typed only
// after the pointer has read the first and waited.
const std::string kGate = "key z\nkey z\n";

std::string Click(const char* button) {
  return std::string("press ") + button + "\n" + kGate + "release " + button + "\n";
}

TEST(Measure, PointsSetByClicksShowDistancesThenBearings) {
  TempFolder folder;
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
  WriteMap(folder, 1, "90", "-90", "-180", "180", "World");
  // (320, 100) is latitude 0, longitude 0; (480, 100) longitude 90; (400, 50) 45N 45E
  std::string script = "frame 3\nkey D\n" + kGate + "mouse 320 100\n" + Click("left") +
                       "mouse 480 100\n" + Click("right") + "mouse 400 50\n";
  for (int i = 0; i < 3; ++i) script += kGate;
  script += "key a\n";
  for (int i = 0; i < 3; ++i) script += kGate;
  script += "key .\n";
  for (int i = 0; i < 3; ++i) script += kGate;
  script += "key Esc\n";
  const RunResult run = RunHeadless(folder, script, {}, {"HELIOMAP_MAX_FRAMES=60"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;

  const std::vector<std::string> frames = FrameTexts(folder);
  // the first status presentation carries every point and the pair line of points 1 and 2
  const std::string points =
      "12 191 2 1: \n"
      "36 191 2    0 00 00N\n"
      "124 191 2    0 00 00E\n"
      "222 191 2 2: \n"
      "246 191 2    0 00 00N\n"
      "334 191 2   90 00 00E\n"
      "432 191 2 3: \n"
      "456 191 2   45 00 00N\n"
      "544 191 2   45 00 00E\n";
  size_t first = 0;
  while (first < frames.size() && frames[first].find("1-n:") == std::string::npos) ++first;
  ASSERT_LT(first, frames.size());
  EXPECT_EQ(frames[first], points +
                               "12 183 2 1-n:10007.9 km/\n"
                               "132 183 2  6218.6 mi\n"
                               "28 183 2 2\n");
  EXPECT_EQ(frames[first + 1], "222 183 2 1-n: 6671.9 km/\n342 183 2  4145.7 mi\n238 183 2 3\n");
  std::string all;
  for (const std::string& f : frames) all += f;
  const std::string degree(1, static_cast<char>(248));
  EXPECT_NE(all.find("12 183 2 1-n: 90.0" + degree + "/\n100 183 2 270.0" + degree +
                     "/10007km\n28 183 2 2\n"),
            std::string::npos);
  EXPECT_NE(all.find("36 191 2    0.0000N \n124 191 2    0.0000E \n"), std::string::npos);
  EXPECT_NE(all.find("334 191 2   90.0000E \n"), std::string::npos);

  // the status frame shows the markers of points 1 and 2 over the bare map, with the centre
  // pixel left clear
  char name[32];
  std::snprintf(name, sizeof name, "out/frame-%04zu.pbm", first + 1);
  Frame status;
  ASSERT_TRUE(ReadFrame(folder.File(name), status));
  for (int x : {316, 317, 318, 319, 321, 322, 323, 324}) EXPECT_TRUE(status.Lit(x, 100)) << x;
  EXPECT_FALSE(status.Lit(320, 100));
  EXPECT_TRUE(status.Lit(477, 100));
  // the status area is lit where no text stands, the outer columns stay
  EXPECT_TRUE(status.Lit(5, 190));
}

TEST(Zoom, ClicksCycleThroughTheMapsThatContainThePlaceBothWays) {
  TempFolder folder;
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
  WriteMap(folder, 1, "90", "-90", "-180", "180", "World");
  WriteMap(folder, 2, "60", "30", "-10", "40", "Europe");
  WriteMap(folder, 3, "70", "20", "-20", "60", "Mid");
  WriteMap(folder, 4, "10", "-10", "100", "120", "Far");
  // (338, 50) on the world map is 45N 10.125E
  std::string script = "frame 3\nkey Z\n" + kGate + "mouse 338 50\n" + kGate;
  // the keys "9" and "3" act as left and right clicks, each exactly once
  script += "key 9\nkey 9\nkey 9\nkey 3\nkey 3\nkey Esc\n";
  const RunResult run = RunHeadless(folder, script, {"SHOWMN"}, {"HELIOMAP_MAX_FRAMES=20"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  std::vector<std::string> labels;
  for (const std::string& frame : FrameTexts(folder)) {
    for (const char* title : {" 1 World\n", " 2 Europe\n", " 3 Mid\n", " 4 Far\n"}) {
      if (frame.find(title) != std::string::npos) labels.push_back(title);
    }
  }
  EXPECT_EQ(labels,
            (std::vector<std::string>{" 1 World\n", " 1 World\n", " 3 Mid\n", " 2 Europe\n",
                                      " 1 World\n", " 2 Europe\n", " 3 Mid\n", " 3 Mid\n"}));
}

}  // namespace
}  // namespace e2e
