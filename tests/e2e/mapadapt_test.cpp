// MAPADAPT run as a user runs it, without a display: usage, adapter check, HMCONFIG.DAT,
// clean-up, and map conversion read back with HELIOMAP's own unpacker.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/ega_fixture.h"
#include "display/mapstream.h"
#include "e2e/harness.h"

namespace e2e {
namespace {

using testing_support::Bytes;
using testing_support::ColourPicture;

struct Adapter {
  const char* name;
  int width;
  int height;
  // Bytes of an unpacked picture: one bit per pixel, width/8 bytes per row, plus 6 more. The
  // conversion test reads the first four as width-1 and height-1 and expects the last two to be
  // zero. CGA gives 200*80+6 = 16006.
  int ImageSize() const { return height * (width / 8) + 6; }
};

// The conversion tests run once per entry. HGC and 327 are the two 720-pixel-wide adapters, on
// which column 3 shows as two pixels.
const Adapter kAdapters[] = {
    {"CGA", 640, 200}, {"MCG", 640, 480}, {"HGC", 720, 348}, {"ATT", 640, 400}, {"327", 720, 350},
};

// Compared whole against the standard output of a run with no parameters, so every blank and line
// break counts.
const char kUsage[] =
    "\n"
    " MAPADAPT\n"
    "MAPADAPT converts the standard HELIOMAP EGA/VGA files to support\n"
    "  other display systems.  It is invoked by:\n"
    " MAPADAPT <adapter> [map spec] [/switch ...]\n"
    "\n"
    " <adapter> is required and should be\n"
    "   CGA  if you have a color or B&W CGA system\n"
    "   HGC  if you have a Hercules monochrome system\n"
    "   MCG  if you have an MCGA monochrome system\n"
    "   327  if you have a PC3270 system\n"
    "   ATT  if you have a 640x400 AT&T monochrome system\n"
    "\n"
    " [map spec] is an optional pattern naming the map files to\n"
    "   be converted.  If omitted, MAP*.EGA is used.  To omit map\n"
    "   conversion, simply use a spec which results in no matches\n"
    "\n"
    "  [/switch...] is one or more of the following switches:\n"
    "  /D deletes the files not required to run HELIOMAP with the\n"
    "    specified adapter\n"
    "  /C only converts map files\n";

// Printed, with exit code 2, for any first parameter that names no adapter.
const char kBadAdapter[] = "MAPADAPT <Board Type>\nBoard type must be CGA,MCG,HGC,ATT, or 327\n";

// The line a run prints once HMCONFIG.DAT is in place. In the outputs these tests list, it comes
// after the echoed carried lines and deletions and before any conversion lines.
std::string Written(const std::string& adapter) {
  return "HMCONFIG.DAT written for board type " + adapter + "\n";
}

// Names in the folder, sorted so that comparisons do not depend on directory order; names starting
// with a dot are left out.
std::vector<std::string> Files(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name[0] != '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A picture with a lit band (rows 100..149), a single lit row (300), a lit column (3, the
// pixel a 720-pixel row doubles) and some colours the plain rule leaves dark.
ColourPicture SyntheticPicture() {
  // Colours 5 and 9 alternate in blocks 40 pixels wide and 50 rows high. The conversion test
  // expects neither colour to show.
  ColourPicture picture;
  for (int y = 0; y < testing_support::kEgaHeight; ++y) {
    for (int x = 0; x < testing_support::kEgaWidth; ++x)
      picture.Set(x, y, (x / 40 + y / 50) % 2 ? 5 : 9);
    // Column 3 is set after its row's blocks, so it stays colour 7 on every row except those the
    // later fills overwrite.
    picture.Set(3, y, 7);
  }
  // Filled after the columns, so rows 100 to 149 and row 300 are whole rows of colour 4 and 14,
  // with no gap at column 3.
  for (int y = 100; y < 150; ++y) picture.FillRow(y, 4);
  picture.FillRow(300, 14);
  return picture;
}

// The map file's picture unpacked as HELIOMAP unpacks it; empty when it does not decode to a
// whole image of the adapter's size.
struct MapFile {
  // Header, packed rows and trailing bytes of the unpacked picture, ImageSize() bytes long; left
  // empty when the file is refused.
  Bytes image;
  // The last 128 bytes of the file.
  Bytes descriptor;
  // Taken from bytes 2 and 3 of the file, low byte first; the progress line prints it.
  int streamLength = 0;
};
// Refuses a file shorter than the length field, a file whose size is not the stream rounded up to
// 128-byte records plus one more record, and a file that UnpackStream cannot unpack into the
// adapter's image size.
MapFile ReadMapFile(const std::string& bytes, const Adapter& adapter) {
  MapFile map;
  if (bytes.size() < 4) return map;
  const Bytes data(bytes.begin(), bytes.end());
  map.streamLength = data[2] | data[3] << 8;
  // A stream of 1000 bytes fills 8 records of 128, so the file must then be 8*128+128 = 1152
  // bytes.
  const size_t records = (static_cast<size_t>(map.streamLength) + 127) / 128;
  if (data.size() != records * 128 + 128) return map;
  Bytes image(static_cast<size_t>(adapter.ImageSize()));
  // The unpacker is handed every stream record from the start of the file, padding included, and
  // writes into a buffer of exactly ImageSize() bytes.
  if (!display::UnpackStream(data.data(), static_cast<uint32_t>(records * 128), image.data(),
                             static_cast<uint32_t>(image.size()))) {
    return map;
  }
  map.image = image;
  // The descriptor is the record after the stream.
  map.descriptor.assign(data.end() - 128, data.end());
  return map;
}

// Expected standard-output line for one converted map. It holds the source and output names, a
// fixed run of progress marks, one dot per started 4096 bytes of image, then the stream length and
// a c.
std::string ProgressLine(const std::string& source, const std::string& output,
                         const Adapter& adapter, int streamLength) {
  // The division rounds up: CGA's 16006 bytes give 4 dots and MCG's 38406 give 10, as the
  // too-detailed test also spells out.
  const std::string dots(static_cast<size_t>((adapter.ImageSize() + 4095) / 4096), '.');
  return "Converting " + source + " to " + output + "   oc.....p" + dots +
         std::to_string(streamLength) + "c\n";
}

// With no parameters the program prints the usage text, ends with 0 and writes nothing, not even
// HMCONFIG.DAT.
TEST(MapadaptCommandLine, NoParametersPrintTheUsageText) {
  TempFolder folder;
  const RunResult run = RunMapadapt(folder, {});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, kUsage);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(Files(folder).empty());
}

TEST(MapadaptCommandLine, UnknownAdapterEndsWith2AndTouchesNothing) {
  // Cases are unknown names in either case, a name too short, a switch given before the adapter,
  // and a blank inside the name.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"EGA"}, {"vga", "/D"}, {"cg"}, {"/D", "cga"}, {"C GA"}}) {
    TempFolder folder;
    folder.Write("HMCONFIG.DAT", ConfigFor("ATT"));
    folder.Write("4X6.FON", "font");
    folder.Write("MAP1.EGA", "not even a map");
    const RunResult run = RunMapadapt(folder, args);
    EXPECT_EQ(run.exitCode, 2) << args[0];
    EXPECT_EQ(run.output, kBadAdapter) << args[0];
    // A refused adapter leaves the folder as it was: no backup, no deletion, no conversion and the
    // old configuration unchanged.
    EXPECT_EQ(Files(folder), (std::vector<std::string>{"4X6.FON", "HMCONFIG.DAT", "MAP1.EGA"}));
    EXPECT_EQ(folder.Read("HMCONFIG.DAT"), ConfigFor("ATT"));
  }
}

TEST(MapadaptConfiguration, WritesTheTableRowOfEachAdapter) {
  // The cases show that the first three characters decide and that case is ignored, so CGAX,
  // hgcfoo and 3270 are accepted.
  const struct {
    const char* typed;
    const char* adapter;
  } cases[] = {{"cga", "CGA"},    {"CGAX", "CGA"}, {"mcg", "MCG"}, {"Hgc", "HGC"},
               {"hgcfoo", "HGC"}, {"att", "ATT"},  {"327", "327"}, {"3270", "327"}};
  for (const auto& c : cases) {
    TempFolder folder;
    const RunResult run = RunMapadapt(folder, {c.typed});
    EXPECT_EQ(run.exitCode, 0) << c.typed;
    EXPECT_EQ(run.output, Written(c.adapter)) << c.typed;
    EXPECT_EQ(folder.Read("HMCONFIG.DAT"), ConfigFor(c.adapter)) << c.typed;
    // Without /D or a map to convert, the configuration is the only file written.
    EXPECT_EQ(Files(folder), std::vector<std::string>{"HMCONFIG.DAT"}) << c.typed;
  }
}

TEST(MapadaptConfiguration, KeepsThePreviousFileAndCarriesItsKeywordLines) {
  TempFolder folder;
  // Longer than the 100 characters kept of a carried line.
  const std::string longLine(120, 'W');
  // After the adapter's own lines come one line of each kind: a keyword, an indented line, an
  // empty line, a digit-led line, a zone line and the long line.
  const std::string previous = ConfigFor("CGA") +
                               "REV\r\n 12 indented\r\n\r\n5 digits\r\nzone EST -5\r\n" + longLine +
                               "\r\n";
  folder.Write("HMCONFIG.DAT", previous);

  RunResult run = RunMapadapt(folder, {"cga"});
  EXPECT_EQ(run.exitCode, 0);
  // Only lines starting with a letter are carried, and the long one is cut to 100 characters. On
  // screen they end with a line feed, in the file with carriage return and line feed.
  const std::string carried = "REV\r\nzone EST -5\r\n" + longLine.substr(0, 100) + "\r\n";
  EXPECT_EQ(run.output, "Previous HMCONFIG file saved\nREV\nzone EST -5\n" +
                            longLine.substr(0, 100) + "\n" + Written("CGA"));
  // The previous file is kept byte for byte as HMCONFIG.BAK.
  EXPECT_EQ(folder.Read("HMCONFIG.BAK"), previous);
  EXPECT_EQ(folder.Read("HMCONFIG.DAT"), ConfigFor("CGA") + carried);

  // a different adapter: the old adapter line starts with a letter and is carried too
  run = RunMapadapt(folder, {"hgc"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "Previous HMCONFIG file saved\nCGA\nREV\nzone EST -5\n" +
                            longLine.substr(0, 100) + "\n" + Written("HGC"));
  // Each run replaces the backup with the configuration it found, here the first run's result.
  EXPECT_EQ(folder.Read("HMCONFIG.BAK"), ConfigFor("CGA") + carried);
  EXPECT_EQ(folder.Read("HMCONFIG.DAT"), ConfigFor("HGC") + "CGA\r\n" + carried);
  EXPECT_EQ(Files(folder), (std::vector<std::string>{"HMCONFIG.BAK", "HMCONFIG.DAT"}));
}

TEST(MapadaptConfiguration, AnOldBackupAloneStillGivesItsLines) {
  TempFolder folder;
  // With no HMCONFIG.DAT the lower-case backup is read instead, and no saved line is printed. The
  // numeric line is dropped, and reading stops at the Ctrl-Z byte, so REV is not carried.
  folder.Write("hmconfig.bak", "ATT\n 639 399   8   5     32006\nSHOWMN\nLINE15\n\x1AREV\r\n");
  const RunResult run = RunMapadapt(folder, {"mcg"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "ATT\nSHOWMN\nLINE15\n" + Written("MCG"));
  EXPECT_EQ(folder.Read("HMCONFIG.DAT"), ConfigFor("MCG") + "ATT\r\nSHOWMN\r\nLINE15\r\n");
}

TEST(MapadaptConfiguration, ALowerCaseFileIsKeptAsTheBackup) {
  TempFolder folder;
  // A lower-case configuration beside an upper-case backup. Afterwards only the upper-case pair
  // remains, and the backup holds the lower-case file's contents.
  folder.Write("hmconfig.dat", ConfigFor("ATT") + "REV\r\n");
  folder.Write("HMCONFIG.BAK", "stale backup\r\n");
  const RunResult run = RunMapadapt(folder, {"att"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "Previous HMCONFIG file saved\nREV\n" + Written("ATT"));
  EXPECT_EQ(Files(folder), (std::vector<std::string>{"HMCONFIG.BAK", "HMCONFIG.DAT"}));
  EXPECT_EQ(folder.Read("HMCONFIG.BAK"), ConfigFor("ATT") + "REV\r\n");
  EXPECT_EQ(folder.Read("HMCONFIG.DAT"), ConfigFor("ATT") + "REV\r\n");
}

TEST(MapadaptCleanUp, DeleteAndConvertOnlySwitches) {
  // Each file's contents are its own name; the list is sorted as Files() returns names.
  const std::vector<std::string> kInstalled = {"14X9.FON",   "4X6.FON",  "8X8.FON",
                                               "8X9.FON",    "ATT.BGI",  "CGA.BGI",
                                               "EGAVGA.BGI", "HERC.BGI", "PC3270.BGI"};
  // Switches start with / or -, ignore case and may share one word (/xd still deletes). Each
  // adapter keeps its own driver and the fonts listed. With /C nothing is deleted and no
  // HMCONFIG.DAT is written, even beside /d.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> left;
    std::string output;
  } cases[] = {
      {{"att", "-d"},
       {"14X9.FON", "8X8.FON", "ATT.BGI", "HMCONFIG.DAT"},
       "deleted 4X6.FON\ndeleted 8X9.FON\ndeleted CGA.BGI\ndeleted EGAVGA.BGI\ndeleted HERC.BGI\n"
       "deleted PC3270.BGI\n" +
           Written("ATT")},
      {{"cga", "/D"},
       {"8X8.FON", "CGA.BGI", "HMCONFIG.DAT"},
       "deleted 14X9.FON\ndeleted 4X6.FON\ndeleted 8X9.FON\ndeleted ATT.BGI\ndeleted EGAVGA.BGI\n"
       "deleted HERC.BGI\ndeleted PC3270.BGI\n" +
           Written("CGA")},
      {{"mcg", "/xd"},
       {"14X9.FON", "8X8.FON", "CGA.BGI", "HMCONFIG.DAT"},
       "deleted 4X6.FON\ndeleted 8X9.FON\ndeleted ATT.BGI\ndeleted EGAVGA.BGI\ndeleted HERC.BGI\n"
       "deleted PC3270.BGI\n" +
           Written("MCG")},
      {{"327", "/d"},
       {"14X9.FON", "8X8.FON", "HMCONFIG.DAT", "PC3270.BGI"},
       "deleted 4X6.FON\ndeleted 8X9.FON\ndeleted ATT.BGI\ndeleted CGA.BGI\ndeleted EGAVGA.BGI\n"
       "deleted HERC.BGI\n" +
           Written("327")},
      {{"cga"},
       {"14X9.FON", "4X6.FON", "8X8.FON", "8X9.FON", "ATT.BGI", "CGA.BGI", "EGAVGA.BGI", "HERC.BGI",
        "HMCONFIG.DAT", "PC3270.BGI"},
       Written("CGA")},
      {{"mcg", "/c"}, kInstalled, ""},
      {{"att", "-C", "/d"}, kInstalled, ""},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    // Every case starts from the full installed set.
    for (const std::string& name : kInstalled) folder.Write(name, name);
    const RunResult run = RunMapadapt(folder, c.args);
    // args[0] and args.back() identify the case in failure messages.
    EXPECT_EQ(run.exitCode, 0) << c.args[0] << " " << c.args.back();
    EXPECT_EQ(run.output, c.output) << c.args[0] << " " << c.args.back();
    EXPECT_EQ(Files(folder), c.left) << c.args[0] << " " << c.args.back();
  }
}

TEST(MapadaptCleanUp, FindsTheShippedLowerCaseFontNames) {
  TempFolder folder;
  // CopyData brings in the real font files, which are named in lower case.
  for (const char* font : {"14x9.fon", "8x9.fon", "8x8.fon", "4x6.fon"}) folder.CopyData(font);
  folder.Write("herc.bgi", "driver");
  folder.Write("att.bgi", "driver");
  const RunResult run = RunMapadapt(folder, {"hgc", "/d"});
  EXPECT_EQ(run.exitCode, 0);
  // Deletions print the names as found, in lower case, and HGC keeps 14x9, 8x8 and its own driver.
  EXPECT_EQ(run.output, "deleted 4x6.fon\ndeleted 8x9.fon\ndeleted att.bgi\n" + Written("HGC"));
  EXPECT_EQ(Files(folder),
            (std::vector<std::string>{"14x9.fon", "8x8.fon", "HMCONFIG.DAT", "herc.bgi"}));
}

TEST(MapadaptConversion, SyntheticMapReadsBackAtEachAdaptersSize) {
  const ColourPicture picture = SyntheticPicture();
  const Bytes descriptor = testing_support::Descriptor("", "Synth");
  for (const Adapter& adapter : kAdapters) {
    SCOPED_TRACE(adapter.name);
    TempFolder folder;
    folder.Write("MAP1.EGA",
                 testing_support::AsText(testing_support::EgaFile(picture, descriptor)));
    // /c keeps HMCONFIG.DAT and deletions out of the folder, so the only files afterwards are the
    // source and MAP1 with the adapter's name as extension.
    const RunResult run = RunMapadapt(folder, {adapter.name, "/c"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string output = std::string("MAP1.") + adapter.name;
    const MapFile map = ReadMapFile(folder.Read(output), adapter);
    // ASSERT ends this adapter's pass, since the later checks index into the image.
    ASSERT_FALSE(map.image.empty()) << "the map file does not unpack";
    EXPECT_EQ(run.output, ProgressLine("MAP1.EGA", output, adapter, map.streamLength));
    EXPECT_EQ(map.descriptor, descriptor);
    // Header: width-1 then height-1, two bytes each, low byte first.
    EXPECT_EQ(map.image[0] | map.image[1] << 8, adapter.width - 1);
    EXPECT_EQ(map.image[2] | map.image[3] << 8, adapter.height - 1);
    // The two trailing bytes are or-ed together and compared with 0, so both must be zero.
    EXPECT_EQ(map.image[map.image.size() - 2] | map.image[map.image.size() - 1], 0);
    std::vector<std::string> expected = {"MAP1.EGA", output};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Files(folder), expected);

    // each row is either fully lit (band, single row) or shows only the column
    const int rowBytes = adapter.width / 8;
    // Pixel x of row y is bit 7-(x%8) of its byte, the leftmost pixel in the high bit, counted
    // after the 4-byte header.
    auto lit = [&](int x, int y) {
      return (map.image[static_cast<size_t>(4 + y * rowBytes + x / 8)] >> (7 - x % 8)) & 1;
    };
    std::vector<int> fullRows;
    for (int y = 0; y < adapter.height; ++y) {
      int count = 0;
      for (int x = 0; x < adapter.width; ++x) count += lit(x, y);
      const int columnPixels = adapter.width == 720 ? 2 : 1;  // the fourth pixel is doubled
      // A row counts as full only when every pixel is lit; any other row must hold just the
      // column.
      if (count == adapter.width) {
        fullRows.push_back(y);
      } else {
        ASSERT_EQ(count, columnPixels) << "row " << y;
        ASSERT_TRUE(lit(3, y)) << "row " << y;
      }
    }
    // Source rows map by height/350. For CGA the scale is 200/350, about 0.571, so the band should
    // start near row 57 and row 300 should land near 171.
    const double scale = adapter.height / 350.0;
    ASSERT_FALSE(fullRows.empty());
    EXPECT_NEAR(fullRows.front(), 100 * scale, 1.0);
    EXPECT_NEAR(fullRows.back(), 300 * scale, 1.0);
    // Full rows below 250*scale belong to the band. For CGA its 50 rows shrink to about 28.6, and
    // the count must be within 1.5 of that.
    const auto band =
        std::count_if(fullRows.begin(), fullRows.end(), [&](int y) { return y < 250 * scale; });
    EXPECT_NEAR(static_cast<double>(band), 50 * scale, 1.5);  // merged edge rows may add one
  }
}

// HELIOMAP, started in folder after MAPADAPT, shows the converted picture inside its border
// as the bare map (the frame after start-up's blank one).
void ExpectHeliomapShows(const TempFolder& folder, const MapFile& map, const Adapter& adapter,
                         const std::vector<std::string>& args = {}) {
  // The script asks for frame 2 and then presses Esc to end the run.
  const RunResult run = RunHeadless(folder, "frame 2\nkey Esc\n", args);
  ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
  Frame frame;
  ASSERT_TRUE(ReadFrame(folder.File("out/frame-0002.pbm"), frame));
  // The frame must be the adapter's own size, so the map is shown unscaled.
  ASSERT_EQ(frame.width, adapter.width);
  ASSERT_EQ(frame.height, adapter.height);
  int wrong = 0;
  for (int y = 0; y < adapter.height; ++y) {
    for (int x = 0; x < adapter.width; ++x) {
      // The outermost row and column on each side are the border and must be lit whatever the map
      // holds.
      const bool border = x == 0 || y == 0 || x == adapter.width - 1 || y == adapter.height - 1;
      const uint8_t byte = map.image[static_cast<size_t>(4 + y * (adapter.width / 8) + x / 8)];
      const bool lit = border || (byte & (0x80 >> (x % 8))) != 0;
      // All wrong pixels are counted, but only the first five are reported.
      if (frame.Lit(x, y) != lit && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The whole installation step: MAPADAPT writes the configuration and the map, HELIOMAP starts
// from them and shows the converted picture inside its border.
TEST(MapadaptConversion, HeliomapShowsTheConvertedMap) {
  const Bytes ega =
      testing_support::EgaFile(SyntheticPicture(), testing_support::Descriptor("", "Synth"));
  for (const Adapter& adapter : kAdapters) {
    SCOPED_TRACE(adapter.name);
    TempFolder folder;
    folder.Write("MAP1.EGA", testing_support::AsText(ega));
    // Without /c the run also writes HMCONFIG.DAT, without which HELIOMAP ends with 50.
    ASSERT_EQ(RunMapadapt(folder, {adapter.name}).exitCode, 0);
    const MapFile map = ReadMapFile(folder.Read(std::string("MAP1.") + adapter.name), adapter);
    ASSERT_FALSE(map.image.empty());
    ExpectHeliomapShows(folder, map, adapter);
  }
}

// The maps of data/: 1 to 10 from the start, 11 to 15 added later.
constexpr int kShippedMaps = 15;
constexpr int kFirstAddedMap = 11;

TEST(MapadaptConversion, ShippedMapsConvertForEachAdapterAndTheNewOnesShow) {
  const std::string source = DATA_DIR "/MAP1.EGA";
  // Without MAP1.EGA in DATA_DIR the test is skipped rather than failed.
  if (!std::filesystem::exists(source)) GTEST_SKIP() << "no shipped map";
  for (const Adapter& adapter : kAdapters) {
    SCOPED_TRACE(adapter.name);
    TempFolder folder;
    for (int number = 1; number <= kShippedMaps; ++number)
      folder.CopyData("MAP" + std::to_string(number) + ".EGA");
    // The default spec picks up all fifteen maps in one run.
    const RunResult run = RunMapadapt(folder, {adapter.name});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (int number = 1; number <= kShippedMaps; ++number) {
      const std::string name = "MAP" + std::to_string(number);
      const MapFile map = ReadMapFile(folder.Read(name + "." + adapter.name), adapter);
      ASSERT_FALSE(map.image.empty()) << name;
      // Each map's progress line is looked for anywhere in the output rather than at a fixed
      // place.
      EXPECT_NE(run.output.find(ProgressLine(name + ".EGA", name + "." + adapter.name, adapter,
                                             map.streamLength)),
                std::string::npos)
          << name;
      const std::string ega = folder.Read(name + ".EGA");
      // The converted file's trailer equals the source's last 128 bytes.
      EXPECT_EQ(testing_support::AsText(map.descriptor), ega.substr(ega.size() - 128)) << name;
      // Map 1 is shown when HELIOMAP starts with no argument; the added maps are chosen with MAPn.
      if (number == 1) ExpectHeliomapShows(folder, map, adapter);
      if (number >= kFirstAddedMap)
        ExpectHeliomapShows(folder, map, adapter, {"MAP" + std::to_string(number)});
    }
  }
}

TEST(MapadaptConversion, ForeignFilesAreReportedAndTheRunGoesOn) {
  TempFolder folder;
  const Bytes good =
      testing_support::EgaFile(SyntheticPicture(), testing_support::Descriptor("!1", "Good"));
  // 300 bytes of x, which is not an EGA map.
  folder.Write("MAP1.EGA", std::string(300, 'x'));
  folder.Write("MAP2.EGA", testing_support::AsText(good));
  // A stream of 16006 zero bytes, CGA's own image size, packed into records; the run also refuses
  // it as not an EGA map.
  folder.Write("MAPB.EGA",
               testing_support::AsText(testing_support::StreamRecords(Bytes(16006, 0))));
  // With /d but without /c the configuration is written first. No fonts or drivers are present to
  // delete.
  const RunResult run = RunMapadapt(folder, {"cga", "/d"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // kAdapters[0] is CGA.
  const MapFile map = ReadMapFile(folder.Read("MAP2.CGA"), kAdapters[0]);
  ASSERT_FALSE(map.image.empty());
  // only the converted source is deleted: a file that is no EGA map may be anything
  EXPECT_EQ(run.output, Written("CGA") +
                            "Converting MAP1.EGA to MAP1.CGA   o  Not an EGA map file c\n" +
                            ProgressLine("MAP2.EGA", "MAP2.CGA", kAdapters[0], map.streamLength) +
                            "deleted MAP2.EGA\n"
                            "Converting MAPB.EGA to MAP2.CGA   o  Not an EGA map file c\n");
  // Refused sources stay, while MAP2.EGA is removed after its conversion.
  EXPECT_EQ(Files(folder),
            (std::vector<std::string>{"HMCONFIG.DAT", "MAP1.EGA", "MAP2.CGA", "MAPB.EGA"}));
}

TEST(MapadaptConversion, TruncatedEgaFileEndsWith100) {
  const Bytes good =
      testing_support::EgaFile(SyntheticPicture(), testing_support::Descriptor("", "Cut"));
  // Cut points: without the descriptor, one byte short, half the file, and 100 bytes.
  for (const size_t keep : {good.size() - 128, good.size() - 1, good.size() / 2, size_t{100}}) {
    TempFolder folder;
    folder.Write("MAP1.EGA", std::string(good.begin(), good.begin() + static_cast<long>(keep)));
    const RunResult run = RunMapadapt(folder, {"mcg"});
    // Exit code 100 comes after the configuration is written, and no output file is kept.
    EXPECT_EQ(run.exitCode, 100) << keep;
    EXPECT_EQ(run.output, Written("MCG") +
                              "Converting MAP1.EGA to MAP1.MCG   o\n"
                              "Error 100, disk read error on MAP1.EGA: the file ends too soon\n")
        << keep;
    EXPECT_FALSE(folder.Exists("MAP1.MCG")) << keep;
  }
}

// Planes that pack (one blank row keeps each within a plane's size) but whose lit pixels
// alternate between 00 and 0F bytes, which no map file of the adapter's size can hold.
TEST(MapadaptConversion, APictureTooDetailedToPackIsRefusedAndItsSourceKept) {
  // Row 1 is left untouched, and every other row repeats the same pattern.
  ColourPicture picture;
  for (int y = 0; y < testing_support::kEgaHeight; ++y) {
    if (y == 1) continue;
    for (int x = 0; x < testing_support::kEgaWidth; ++x) {
      // For x 0 to 7, plane 0 and plane 2 both get 0x0F, giving colour 0 on pixels 0-3 and 5 on
      // 4-7. For x 8 to 15, plane 0 gets 0xF0, giving colour 1 on 8-11 and 4 on 12-15.
      const int bit = 0x80 >> (x % 8);
      const int p0 = (x / 8 % 2 == 0 ? 0x0F : 0xF0) & bit ? 1 : 0;
      const int p2 = 0x0F & bit ? 1 : 0;
      picture.Set(x, y, p0 + 4 * p2);
    }
  }
  // CGA: the stream fits the packer but not in the picture's own size; MCG: not even the packer
  for (const char* adapter : {"CGA", "MCG"}) {
    TempFolder folder;
    folder.Write("MAP1.EGA", testing_support::AsText(testing_support::EgaFile(
                                 picture, testing_support::Descriptor("", "Fine"))));
    const RunResult run = RunMapadapt(folder, {adapter, "/dc"});
    EXPECT_EQ(run.exitCode, 0) << adapter;
    // These are the dots of ProgressLine for each adapter's image size, printed before the
    // refusal.
    const std::string dots = std::string(adapter) == "CGA" ? "...." : "..........";
    EXPECT_EQ(run.output, "Converting MAP1.EGA to MAP1." + std::string(adapter) + "   oc.....p" +
                              dots + "  Picture too detailed to pack c\n")
        << adapter;
    // /dc writes no configuration and no output file, and the refused source is not deleted.
    EXPECT_EQ(Files(folder), std::vector<std::string>{"MAP1.EGA"}) << adapter;
  }
}

TEST(MapadaptConversion, MapSpecNamesTheSourceFolder) {
  const Bytes map =
      testing_support::EgaFile(SyntheticPicture(), testing_support::Descriptor("", "Sub"));
  // Forward and back slashes, lower-case patterns and a plain file name all reach maps/MAP5.EGA.
  for (const std::string spec : {"maps/MAP*.EGA", "maps\\map*.ega", "maps\\MAP5.EGA"}) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("maps"));
    folder.Write("maps/MAP5.EGA", testing_support::AsText(map));
    const RunResult run = RunMapadapt(folder, {"att", spec, "/c"});
    EXPECT_EQ(run.exitCode, 0) << spec;
    // Only the start of the line is checked, up to the first progress dot.
    EXPECT_EQ(run.output.substr(0, 37), "Converting MAP5.EGA to MAP5.ATT   oc.") << spec;
    // The output is written to the current folder, not next to the source.
    EXPECT_TRUE(folder.Exists("MAP5.ATT")) << spec;
    EXPECT_TRUE(folder.Exists("maps/MAP5.EGA")) << spec;
    EXPECT_FALSE(folder.Exists("maps/MAP5.ATT")) << spec;
  }
}

TEST(MapadaptConversion, DeleteWithConvertOnlyRemovesOnlyTheConvertedSources) {
  TempFolder folder;
  folder.Write("MAP1.EGA", testing_support::AsText(testing_support::EgaFile(
                               SyntheticPicture(), testing_support::Descriptor("", "A"))));
  folder.Write("4X6.FON", "font");
  folder.Write("HERC.BGI", "driver");
  // /DC in one word: convert only, and delete the converted source.
  const RunResult run = RunMapadapt(folder, {"mcg", "/DC"});
  EXPECT_EQ(run.exitCode, 0);
  // The deletion line comes last, after the conversion line.
  EXPECT_EQ(run.output.substr(run.output.size() - 17), "deleted MAP1.EGA\n");
  // With /C the font and driver an MCG clean-up deletes are kept, and no HMCONFIG.DAT is written.
  EXPECT_EQ(Files(folder), (std::vector<std::string>{"4X6.FON", "HERC.BGI", "MAP1.MCG"}));
}

TEST(MapadaptConversion, ASpecMatchingNothingConvertsNothing) {
  TempFolder folder;
  folder.Write("MAP1.EGA", "whatever");
  // The pattern matches nothing, so only the configuration is written.
  const RunResult run = RunMapadapt(folder, {"cga", "NONE*.EGA"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, Written("CGA"));
}

}  // namespace
}  // namespace e2e
