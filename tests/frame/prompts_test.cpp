// The parameter prompt's lines and the date question's year rule.
#include "frame/keys/prompts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "command/command_fixture.h"
#include "frame/command/interpreter.h"
#include "frame/heliomap.h"
#include "maps/overlays.h"
#include "platform/system.h"
#include "platform/textscreen.h"
#include "state/settings.h"
#include "support/working_folder.h"

namespace {

using command::ShadeStyle;
namespace keyword = command::keyword;

class PromptTest : public command_test::CommandTest {
 protected:
  // The command fixture is set up first, then the platform is started with headless video and no
  // script or output file, and the frame is reset, so each test starts with an empty text screen.
  void SetUp() override {
    CommandTest::SetUp();
    setenv("HELIOMAP_VIDEO", "headless", 1);
    // These are cleared so that a script or output file left in the environment by another test is
    // not picked up.
    unsetenv("HELIOMAP_SCRIPT");
    unsetenv("HELIOMAP_OUT");
    // Static arrays keep argv valid after SetUp returns.
    static char programName[] = "unit_tests";
    static char* argv[] = {programName, nullptr};
    platform::InitPlatform(1, argv, "unit_tests");
    frame::ResetFrame();
  }
  // One line typed at the prompt.
  static uint8_t Type(const char* line) {
    command::SetParameter(line);
    return frame::ApplyPromptParameter();
  }
  // What loading a different map does to the settings.
  static void ChangeMap() { Working() = command::commandState.defaultSettings; }
  // Every row of the text screen is searched for the text anywhere in the row.
  static bool ScreenShows(const char* text) {
    char lines[platform::kTextRows][platform::kTextColumns + 1];
    platform::TextScreenLines(lines);
    for (const auto& line : lines) {
      if (std::strstr(line, text) != nullptr) return true;
    }
    return false;
  }

  testing_support::WorkingFolder folder;
};

TEST_F(PromptTest, KeywordsOfTheListedSetOutlastAChangeOfMap) {
  // REV from the command line is in both copies; NORM at the prompt changes the working copy
  // only, so the next map brings REV back
  Interpret("REV");
  // Copying the working settings into the defaults makes REV stand in both copies, as it does when
  // given on the command line.
  command::commandState.defaultSettings = Working();
  EXPECT_EQ(Type("NORM"), keyword::Norm);
  EXPECT_EQ(Working().shadeStyle, ShadeStyle::Normal);
  ChangeMap();
  EXPECT_EQ(Working().shadeStyle, ShadeStyle::Reverse);

  // SetUp runs again to start a second case from fresh settings within the same test.
  SetUp();
  command::commandState.defaultSettings = Working();
  EXPECT_EQ(Type("REV"), keyword::Rev);
  ChangeMap();
  EXPECT_EQ(Working().shadeStyle, ShadeStyle::Reverse);
  // The copy that the new map brings keeps a sun shift of 180 along with Reverse.
  EXPECT_EQ(Working().sunShift, 180);

  // settings of the working copy that were not typed stay as they were
  SetUp();
  command::commandState.defaultSettings = Working();
  Interpret("CITY");
  // LINE15 typed at the prompt sets a step of 15 and turns lines on in the defaults, while CITY
  // stays only in the working copy.
  EXPECT_EQ(Type("LINE15"), keyword::Line);
  EXPECT_TRUE(Working().showCities);
  EXPECT_FALSE(command::commandState.defaultSettings.showCities);
  EXPECT_EQ(command::commandState.defaultSettings.latitudeLineStep, 15);
  EXPECT_TRUE(command::commandState.defaultSettings.showLines);
}

TEST_F(PromptTest, EffectsOutsideTheSettingsHappenTwice) {
  command::commandState.defaultSettings = Working();
  EXPECT_EQ(Type("MAP3"), keyword::Map);
  EXPECT_EQ(command::commandState.mapNumber, 3);
  // GLSPE typed once is applied twice, filling slots from the end: 19 and 18 hold longitude lines
  // and 17 stays free.
  Type("GLSPE 10");
  // the second application takes the next free slot as a second line would
  EXPECT_EQ(command::commandState.specialLines[19].kind, command::SpecialLineKind::Longitude);
  EXPECT_EQ(command::commandState.specialLines[18].kind, command::SpecialLineKind::Longitude);
  EXPECT_EQ(command::commandState.specialLines[17].kind, command::SpecialLineKind::Free);
}

TEST_F(PromptTest, WordsThatAreNoKeywordsAreReported) {
  // The line is no keyword, so the prompt reports it on the screen; an empty line gives Empty
  // instead.
  EXPECT_EQ(Type("12 noon"), keyword::NotKeyword);
  EXPECT_TRUE(ScreenShows("Invalid parameter - enter HELP for help"));
  EXPECT_EQ(Type(""), keyword::Empty);
}

TEST_F(PromptTest, InclAttachesAnExtraOverlayFileToTheCurrentMap) {
  // The file is written as Extra.dat but typed in lower case; it is accepted, and the name is
  // stored as typed.
  std::ofstream("Extra.dat") << "REM extra\r\n";
  command::commandState.mapNumber = 5;
  EXPECT_EQ(Type("INCL extra.dat"), keyword::Incl);
  EXPECT_EQ(maps::overlayState.extraOverlayMap, 5);
  EXPECT_STREQ(maps::overlayState.extraOverlayFile, "extra.dat");
  // INCL without a name detaches the extra file, and so does naming a file that does not exist,
  // even after a good one.
  Type("INCL");
  EXPECT_EQ(maps::overlayState.extraOverlayMap, -1);
  Type("INCL extra.dat");
  Type("INCL missing.dat");
  EXPECT_EQ(maps::overlayState.extraOverlayMap, -1);
  // A slash also separates the keyword from the file name.
  Type("INCL/extra.dat");
  EXPECT_EQ(maps::overlayState.extraOverlayMap, 5);
  // No file with this 30-character name exists, so nothing is attached, and the stored name is cut
  // to 20 characters.
  const std::string longName = "INCL " + std::string(30, 'x');
  Type(longName.c_str());
  EXPECT_EQ(maps::overlayState.extraOverlayMap, -1);
  EXPECT_EQ(std::strlen(maps::overlayState.extraOverlayFile), 20u);
}

TEST(DateQuestion, TwoDigitYears) {
  const struct {
    int16_t typed, year;
  } cases[] = {{95, 1995},   {44, 2044},   {45, 1945},   {0, 2000}, {1850, 1950},
               {1899, 1999}, {1900, 1900}, {2001, 2001}, {-5, 1995}};
  // By these cases, 0 to 44 fall in the 2000s, 45 to 99 in the 1900s, 1850 and 1899 move on a
  // century, 1900 and later stay, and -5 gives 1995.
  for (const auto& c : cases) EXPECT_EQ(frame::FullYear(c.typed), c.year) << c.typed;
}

}  // namespace
