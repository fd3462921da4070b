// The map list (shown by the word MAP0 at start-up), run headless: the list screen, moving the
// highlight, sorting, and the map it chooses drawn next.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "maps/map_file_fixture.h"

namespace e2e {
namespace {

void WriteMap(const TempFolder& folder, const std::string& name, const char* north,
              const char* south, const char* title) {
  testing_support::DescriptorFields fields;
  fields.north = north;
  fields.south = south;
  fields.title[0] = title;
  const testing_support::Bytes file = testing_support::MapFileBytes(
      testing_support::Picture(640, 200), testing_support::Descriptor(fields));
  folder.Write(name, std::string(file.begin(), file.end()));
}

void Prepare(const TempFolder& folder) {
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
  WriteMap(folder, "MAP1.CGA", "90", "-90", "World");
  WriteMap(folder, "MAP2.CGA", "60", "30", "Europe");
  WriteMap(folder, "MAP12.CGA", "80", "0", "North");
}

// Every text drawn into any frame.
std::string FrameTexts(const TempFolder& folder) {
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(folder.File("out"))) {
    if (entry.path().extension() == ".txt" &&
        entry.path().filename().string().rfind("frame-", 0) == 0) {
      all += folder.Read("out/" + entry.path().filename().string());
    }
  }
  return all;
}

TEST(MapList, QuickKeysActAsTheLastAndEscChoosesTheHighlightedMap) {
  TempFolder folder;
  Prepare(folder);
  // End highlights map 2 (the smallest span comes last); of Up Up Down typed at once only the
  // Down acts, which the end of the list holds in place.
  const RunResult run = RunHeadless(folder, "key End\nkey Up Up Down\nkey Esc\n",
                                    {"SHOWMN", "MAP0"}, {"HELIOMAP_MAX_FRAMES=8"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  const std::vector<std::string> screens = TextScreens(folder);
  ASSERT_GE(screens.size(), 1u);
  const std::string& list = screens.back();
  EXPECT_EQ(
      ScreenRow(list, 1),
      "  Map       Title               N-S Dist     Type            Center" + std::string(13, ' '));
  EXPECT_EQ(ScreenRow(list, 2).substr(0, 71),
            "    1   World                   20016 km  rectangular    0.00N    0.00E");
  EXPECT_EQ(ScreenRow(list, 3).substr(0, 29), "   12   North                ");
  EXPECT_EQ(ScreenRow(list, 4).substr(0, 29), "    2   Europe               ");
  const std::string texts = FrameTexts(folder);
  EXPECT_NE(texts.find(" 2 Europe\n"), std::string::npos) << texts;
  EXPECT_EQ(folder.Read("selecCGA.fil").size(), 3u * 103);
}

TEST(MapList, SortingKeepsTheHighlightOnItsMap) {
  TempFolder folder;
  Prepare(folder);
  const RunResult run = RunHeadless(folder, "key Down\nkey t\nkey Enter\n", {"SHOWMN", "MAP0"},
                                    {"HELIOMAP_MAX_FRAMES=8"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  const std::vector<std::string> screens = TextScreens(folder);
  ASSERT_GE(screens.size(), 3u);
  const std::string& sorted = screens.back();
  EXPECT_EQ(ScreenRow(sorted, 2).substr(0, 14), "    2   Europe");
  EXPECT_EQ(ScreenRow(sorted, 3).substr(0, 13), "   12   North");
  EXPECT_EQ(ScreenRow(sorted, 4).substr(0, 13), "    1   World");
  EXPECT_NE(FrameTexts(folder).find(" 12 North\n"), std::string::npos);
}

}  // namespace
}  // namespace e2e
