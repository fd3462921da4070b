// HELIOMAP's first picture, run headless on every adapter: the map file of map 1 with the
// screen border, the unlit picture when the map cannot be shown, the I/O error for a short file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "maps/map_file_fixture.h"

namespace e2e {
namespace {

using testing_support::Bytes;
using testing_support::Picture;

// Each instance runs on one adapter case. It names the map file Map1. with the adapter's name as
// extension and writes that adapter's configuration.
class LoadMapRun : public ::testing::TestWithParam<AdapterCase> {
 protected:
  std::string MapName() const { return std::string("Map1.") + GetParam().adapter; }
  void WriteConfig(const TempFolder& folder) const {
    folder.Write("HMCONFIG.DAT", ConfigFor(GetParam().adapter));
  }
  static void WriteBytes(const TempFolder& folder, const std::string& name, const Bytes& bytes) {
    folder.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  // Only the first title line is set; the picture bytes are wrapped with that descriptor into a
  // map file.
  static Bytes MapFile(const Bytes& picture) {
    testing_support::DescriptorFields fields;
    fields.title[0] = "Test";
    return testing_support::MapFileBytes(picture, testing_support::Descriptor(fields));
  }
  // Each pixel of the frame that map loading presents (after start-up's blank one) against
  // the picture with its border lit.
  void ExpectMapFrame(const TempFolder& folder, const Bytes& picture) const {
    Frame frame;
    ASSERT_TRUE(ReadFrame(folder.File("out/frame-0002.pbm"), frame));
    const int width = GetParam().width;
    const int height = GetParam().height;
    ASSERT_EQ(frame.width, width);
    ASSERT_EQ(frame.height, height);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
        // The picture holds one bit per pixel after a 4-byte header, width/8 bytes per row, with
        // the leftmost pixel in the high bit. On a 640-wide screen, pixel 10,1 is byte 4 + 80 + 1
        // = 85 with mask 0x20.
        const uint8_t byte = picture[static_cast<size_t>(4 + y * (width / 8) + x / 8)];
        const bool lit = border || (byte & (0x80 >> (x % 8))) != 0;
        // Only the first five wrong pixels are reported one by one; the total count is checked
        // below.
        if (frame.Lit(x, y) != lit && ++wrong <= 5) {
          ADD_FAILURE() << "pixel " << x << "," << y << " should be " << (lit ? "lit" : "unlit");
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_P(LoadMapRun, MapIsShownWithItsBorderAfterTheBlankStartUpFrame) {
  TempFolder folder;
  WriteConfig(folder);
  const Bytes picture = Picture(GetParam().width, GetParam().height);
  WriteBytes(folder, MapName(), MapFile(picture));
  const RunResult run = RunHeadless(folder, "frame 2\nkey Esc\n");
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  Frame blank;
  ASSERT_TRUE(ReadFrame(folder.File("out/frame-0001.pbm"), blank));
  // The start-up frame must have no lit pixel at all.
  EXPECT_EQ(std::count(blank.pixels.begin(), blank.pixels.end(), 1), 0);
  ExpectMapFrame(folder, picture);
}

TEST_P(LoadMapRun, MapThatCannotBeShownGivesTheUnlitPictureWithBorder) {
  const int width = GetParam().width;
  const int height = GetParam().height;
  Bytes foreignHeader = Picture(width, height);
  // The first two bytes of the picture header are set to 0xFF; the rest of the map file is built
  // as usual.
  foreignHeader[0] = foreignHeader[1] = 0xFF;
  const struct {
    const char* name;
    Bytes file;  // empty: no map file
  } cases[] = {
      {"missing map file", {}},
      {"stream of another decoded size", MapFile(Picture(width, height - 1))},
      {"picture for a wider screen", MapFile(foreignHeader)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteConfig(folder);
    if (!c.file.empty()) WriteBytes(folder, MapName(), c.file);
    const RunResult run = RunHeadless(folder, "frame 2\nkey Esc\n");
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    // Every case, the one with no file included, expects the same frame: the picture that Picture
    // gives with true as its third argument, plus the border.
    ExpectMapFrame(folder, Picture(width, height, true));
  }
}

TEST_P(LoadMapRun, TruncatedMapFileEndsWithTheReadError) {
  const Bytes file = MapFile(Picture(GetParam().width, GetParam().height));
  // One cut falls 300 bytes into the file, the other 100 bytes short of its end.
  for (size_t cut : {size_t{300}, file.size() - 100}) {
    TempFolder folder;
    WriteConfig(folder);
    WriteBytes(folder, MapName(),
               Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)));
    const RunResult run = RunHeadless(folder, "frame 2\nkey Esc\n");
    EXPECT_EQ(run.exitCode, 100) << cut;
    EXPECT_NE(run.output.find("Abnormal end to Heliomap, Error 100, Disk read error\n"),
              std::string::npos)
        << cut << ": " << run.output;
    // The read error ends the run before any map frame is written.
    EXPECT_FALSE(folder.Exists("out/frame-0002.pbm")) << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(AllAdapters, LoadMapRun, ::testing::ValuesIn(kAdapterCases),
                         AdapterCaseName);

}  // namespace
}  // namespace e2e
