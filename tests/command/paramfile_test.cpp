// Parameter files: which lines take effect and how much of each line is read.
#include "frame/command/paramfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "command/command_fixture.h"
#include "platform/files.h"
#include "state/settings.h"
#include "support/working_folder.h"

namespace command_test {
namespace {

// Tests share command state through CommandTest, and every file is written and read by a bare
// relative name, so workingFolder_ stays alive for the whole test.
class ParamFileTest : public CommandTest {
 protected:
  // Tests that loop over cases call SetUp again to put settings and command state back to their
  // start values.
  void SetUp() override { CommandTest::SetUp(); }
  static void Write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the CR LF pairs and the 0x1A byte exactly as given. The temporary stream
    // closes at the end of the statement, so the file is complete before it is read.
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // Reads the file and returns what it wrote on standard output.
  static std::string Read(const char* name) {
    testing::internal::CaptureStdout();
    command::ReadParameterFile(name);
    return testing::internal::GetCapturedStdout();
  }
  testing_support::WorkingFolder workingFolder_;
};

TEST_F(ParamFileTest, LinesTakeEffectInTheirOrder) {
  Write("HELIOMAP.DAT",
        "REV\r\nCITY\r\nLINE15\r\nNORM\r\nTLINC30\r\n\x1A"
        "DARK\r\n");
  // The file was written under an upper-case name and is read by the lower-case one, so the reader
  // has to find it whatever the case.
  Read("heliomap.dat");
  EXPECT_EQ(Working().shadeStyle, command::ShadeStyle::Normal);
  EXPECT_EQ(Working().sunShift, 0);
  EXPECT_TRUE(Working().showCities);
  EXPECT_EQ(Working().latitudeLineStep, 30);
  EXPECT_EQ(Working().longitudeLineStep, 15);
}

TEST_F(ParamFileTest, LinesOfTwoCharactersOrFewerAreSkipped) {
  const struct {
    const char* line;
    std::string output;  // HELP writes an empty line
  } cases[] = {
      {"?", ""}, {"?x", ""}, {"? ", ""}, {"?xy", "\n"}, {"HELP", "\n"}, {"", ""},
  };
  // Only "?xy" and "HELP", the lines longer than two characters, produce output. Each case
  // overwrites the same file.
  for (const auto& c : cases) {
    Write("heliomap.dat", std::string(c.line) + "\r\n");
    EXPECT_EQ(Read("heliomap.dat"), c.output) << '"' << c.line << '"';
  }
}

TEST_F(ParamFileTest, OnlyTheFirst80CharactersOfALineAreInterpreted) {
  // the "2" is the 80th character, the "5" the 81st
  const std::string line = "LINE" + std::string(75, ' ') + "25" + std::string(43, '9');
  // The LINE value is cut to "2" at character 80. The SUNA line is 126 characters long, which puts
  // its "30" past character 100, and CITY after it still applies.
  Write("heliomap.dat", line + "\r\nSUNA" + std::string(120, ' ') + "30\r\nCITY\r\n");
  Read("heliomap.dat");
  EXPECT_EQ(Working().latitudeLineStep, 2);
  // what lies beyond the 100th character is no line of its own
  EXPECT_EQ(Working().sunAltitudeSine, 0);
  EXPECT_TRUE(Working().showCities);
}

TEST_F(ParamFileTest, MissingEmptyAndBlankFilesChangeNothing) {
  Write("EMPTY.DAT", "");
  Write("BLANK.DAT", "\r\n   \r\n\r\n        \r\n\x1A");
  // A folder with a data file's name must read as nothing, like a missing file, an empty file or
  // an empty name.
  std::filesystem::create_directory("FOLDER.DAT");
  for (const char* name : {"NOSUCH.DAT", "empty.dat", "blank.dat", "folder.dat", ""}) {
    EXPECT_EQ(Read(name), "") << name;
  }
  EXPECT_EQ(Working().shadeStyle, command::kInitialSettings.shadeStyle);
  EXPECT_EQ(Working().showLines, command::kInitialSettings.showLines);
  EXPECT_EQ(Working().latitudeLineStep, command::kInitialSettings.latitudeLineStep);
  EXPECT_EQ(command::commandState.mapNumber, 1);
}

TEST_F(ParamFileTest, ConfigurationLinesChangeNothingAndKeywordLinesAfterThemDo) {
  const char* adapters[] = {"CGA", "MCG", "HGC", "ATT", "327", "VGA"};
  for (const char* adapter : adapters) {
    // Each adapter starts from the initial settings, because the previous pass left Reverse and
    // map 2 behind.
    SetUp();
    Write("HMCONFIG.DAT", std::string(adapter) +
                              "\r\n 639 199   1   4     16006\r\n   5   2   7   4\r\n 183 191\r\n");
    EXPECT_EQ(Read("hmconfig.dat"), "") << adapter;
    EXPECT_EQ(Working().shadeStyle, command::ShadeStyle::Normal) << adapter;
    EXPECT_EQ(command::commandState.mapNumber, 1) << adapter;
    Write("HMCONFIG.DAT", std::string(adapter) +
                              "\r\n 639 199   1   4     16006\r\n   5   2   7   4\r\n 183 191\r\n"
                              "REV\r\nMAP2\r\n");
    Read("hmconfig.dat");
    EXPECT_EQ(Working().shadeStyle, command::ShadeStyle::Reverse) << adapter;
    EXPECT_EQ(command::commandState.mapNumber, 2) << adapter;
  }
}

TEST_F(ParamFileTest, DataLinesBeginningLikeAKeywordAreTakenAsThatKeyword) {
  // a place record's name line and a drawing record, as an overlay file may hold them
  Write("heliomap.dat", "40.7 -74.0 New York EST\r\nMARKET SQUARE\r\nDRAWL 0 0 10 10\r\n");
  Read("heliomap.dat");
  EXPECT_TRUE(Working().showMarks);  // MARKET is MARK
}

TEST_F(ParamFileTest, ZoneLinesDefineZonesAgainUnderTheSameEntry) {
  Write("heliomap.dat", "ZONE EST EST -5 EDT -4 88/04/03/02 88/10/30/02\r\nPCZONE EST\r\n");
  Read("heliomap.dat");
  // Reading the file twice must leave a single entry, and PCZONE copies that entry with its
  // daylight label included.
  Read("heliomap.dat");
  EXPECT_EQ(command::zoneTable.zoneCount, 1);
  EXPECT_STREQ(command::zoneTable.pcZone.zoneName, "EST");
  EXPECT_STREQ(command::zoneTable.pcZone.daylightLabel, "EDT");
}

TEST_F(ParamFileTest, QuitInAFileEndsTheProgramThere) {
  Write("heliomap.dat", "REV\r\nQUIT\r\nNORM\r\n");
  // EXPECT_EXIT runs the read in a child process, so the exit with code 50 ends only that child.
  EXPECT_EXIT(command::ReadParameterFile("heliomap.dat"), ::testing::ExitedWithCode(50), "");
}

}  // namespace
}  // namespace command_test
