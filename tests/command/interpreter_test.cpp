// The keyword table's classification and the effect of each keyword on the settings.
#include "frame/command/interpreter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "command/command_fixture.h"
#include "frame/command/zones.h"
#include "platform/textscreen.h"
#include "state/settings.h"
#include "suntime/clock.h"

namespace command_test {
namespace {

using command::InfoMode;
using command::ShadeStyle;
using command::SpecialLineKind;
namespace keyword = command::keyword;

// Compares only the listed fields. A keyword that changes any other field of Settings would still
// count as leaving the settings unchanged.
bool SameSettings(const command::Settings& a, const command::Settings& b) {
  return a.sunShift == b.sunShift && a.shadeStyle == b.shadeStyle &&
         a.showGridLabels == b.showGridLabels && a.sunAltitudeSine == b.sunAltitudeSine &&
         a.latitudeLineStep == b.latitudeLineStep && a.longitudeLineStep == b.longitudeLineStep &&
         a.showMapName == b.showMapName && a.showLines == b.showLines &&
         a.showCities == b.showCities && a.showMarks == b.showMarks && a.quiet == b.quiet &&
         a.infoMode == b.infoMode;
}

// The tests compare sunAltitudeSine with exact equality. They therefore depend on this expression
// giving the same double as the interpreter's own degree conversion.
double SineOfDegrees(double degrees) {
  return std::sin(degrees * std::numbers::pi / 180.0);
}

using InterpreterTest = CommandTest;

// With apply false, Interpret only classifies the text and returns its keyword code. An empty text
// gives Empty, and any text starting with '?' gives Help. Letters match in either case, over at
// most six positions of the table entry.
TEST_F(InterpreterTest, ClassifiesByFirstCharacterAndUpToSixPositions) {
  const struct {
    const char* text;
    uint8_t code;
  } cases[] = {
      {"", keyword::Empty},
      {"?", keyword::Help},
      {"?anything at all", keyword::Help},
      {"??", keyword::Help},
      // a first character below "?" is never a keyword
      {" MAP", keyword::NotKeyword},
      {"3", keyword::NotKeyword},
      {"-MAP", keyword::NotKeyword},
      {"/MAP", keyword::NotKeyword},
      {".5", keyword::NotKeyword},
      {"\tMAP", keyword::NotKeyword},
      {"@", keyword::NotKeyword},
      {"XYZ", keyword::NotKeyword},
      // letters in either case; anything may follow the keyword
      {"map3", keyword::Map},
      {"MAP3", keyword::Map},
      {"Map 7", keyword::Map},
      {"NORMAL", keyword::Norm},
      {"SHOWZONES", keyword::ShowZo},
      {"LINE15", keyword::Line},
      {"REMARK", keyword::Rem},
      {"COLOR", keyword::Col},
      // a word shorter than its keyword does not match
      {"LIGH", keyword::NotKeyword},
      {"LIGHT", keyword::Light},
      {"MA", keyword::NotKeyword},
      {"SHOWZ", keyword::NotKeyword},
      // earlier entries win
      {"TIMEB", keyword::Time},
      {"SUNA", keyword::Suna},
      {"SUNSET", keyword::Sun},
      {"SUN A", keyword::Sun},
      {"QUIET", keyword::Quiet},
      {"QUIETLY", keyword::Quiet},
      {"QUIETX", keyword::Quiet},
      {"QUIT", keyword::Quit},
      {"NORAM", keyword::NoRam},
      {"NOMAP", keyword::NoMap},
      {"NONE", keyword::None},
      {"PCZONEEST", keyword::PcZone},
      {"MCOLOR", keyword::MColor},
      // characters after the sixth are never compared
      {"SHOWMNxyz", keyword::ShowMn},
      {"SHOWM", keyword::NotKeyword},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Interpret(c.text, false), c.code) << '"' << c.text << '"';
  }
}

TEST_F(InterpreterTest, EveryKeywordFindsItsOwnCodeExceptTheTwoShadowedOnes) {
  // Walks every code from Norm to MColor. This relies on the keyword codes being consecutive over
  // that range.
  for (int code = keyword::Norm; code <= keyword::MColor; ++code) {
    const std::string text = command::KeywordText(static_cast<uint8_t>(code));
    ASSERT_EQ(text.size(), 6u) << code;
    uint8_t expected = static_cast<uint8_t>(code);
    if (code == keyword::Question) expected = keyword::Help;  // "?" is caught before the table
    if (code == keyword::TimeB) expected = keyword::Time;     // TIME comes first
    EXPECT_EQ(Interpret(text.c_str(), false), expected) << text;
    // and without the padding blanks
    const std::string bare = text.substr(0, text.find(' '));
    EXPECT_EQ(Interpret(bare.c_str(), false), expected) << bare;
  }
  // The first and last entries pin down the range the loop walks. NORM is padded with two blanks,
  // and MCOLOR fills all six positions.
  EXPECT_STREQ(command::KeywordText(keyword::Norm), "NORM  ");
  EXPECT_STREQ(command::KeywordText(keyword::MColor), "MCOLOR");
}

TEST_F(InterpreterTest, ClassifyingWithoutApplyChangesNothing) {
  // Takes a copy of the whole command state before the keywords are classified. Applied, these
  // keywords would change the settings, map number, shading, zoom flag, special lines and zone
  // table. QUIT and HELP are included to show that classifying them neither ends the process nor
  // shows the help screens.
  const command::CommandState before = command::commandState;
  for (const char* text : {"REV", "MAP3", "NOMAP", "LINE15", "TLSPE20", "ZONE EST EST -5",
                           "PCZONE GMT", "SLOW", "ZOOMBU", "SUNA5", "QUIT", "MAP0", "HELP"}) {
    Interpret(text, false);
  }
  EXPECT_TRUE(SameSettings(Working(), before.settings));
  EXPECT_EQ(command::commandState.mapNumber, before.mapNumber);
  EXPECT_EQ(command::commandState.fastShading, before.fastShading);
  EXPECT_EQ(command::commandState.zoomReinit, before.zoomReinit);
  // A special line keyword would have filled slot 20 (index 19) first, so that slot must still be
  // free.
  EXPECT_EQ(command::commandState.specialLines[19].kind, SpecialLineKind::Free);
  EXPECT_EQ(command::zoneTable.zoneCount, 0);
}

// Each case runs its words on fresh state and tests one predicate on the working settings. Later
// words in a case override earlier ones, as NORM undoes REV.
TEST_F(InterpreterTest, DisplayOptionKeywords) {
  const struct {
    std::vector<const char*> words;
    bool (*holds)(const command::Settings&);
    const char* what;
  } cases[] = {
      {{"REV"},
       [](const command::Settings& s) {
         return s.sunShift == 180 && s.shadeStyle == ShadeStyle::Reverse;
       },
       "REV"},
      {{"REV", "NORM"},
       [](const command::Settings& s) {
         return s.sunShift == 0 && s.shadeStyle == ShadeStyle::Normal;
       },
       "NORM after REV"},
      {{"REV", "LIGHT"},
       [](const command::Settings& s) {
         return s.sunShift == 180 && s.shadeStyle == ShadeStyle::Light;
       },
       "LIGHT keeps the shift"},
      {{"DARK"},
       [](const command::Settings& s) { return s.shadeStyle == ShadeStyle::Dark; },
       "DARK"},
      {{"blank"},
       [](const command::Settings& s) { return s.shadeStyle == ShadeStyle::Blank; },
       "BLANK"},
      {{"SHOWLL"}, [](const command::Settings& s) { return s.showGridLabels; }, "SHOWLL"},
      {{"SHOWLL", "HIDELL"},
       [](const command::Settings& s) { return !s.showGridLabels; },
       "HIDELL"},
      {{"SHOWMN"}, [](const command::Settings& s) { return s.showMapName; }, "SHOWMN"},
      {{"SHOWMN", "HIDEMN"}, [](const command::Settings& s) { return !s.showMapName; }, "HIDEMN"},
      {{"CITY"}, [](const command::Settings& s) { return s.showCities; }, "CITY"},
      {{"CITY", "NOCITY"}, [](const command::Settings& s) { return !s.showCities; }, "NOCITY"},
      {{"MARK"}, [](const command::Settings& s) { return s.showMarks; }, "MARK"},
      {{"MARK", "NOMARK"}, [](const command::Settings& s) { return !s.showMarks; }, "NOMARK"},
      {{"SOUND"}, [](const command::Settings& s) { return !s.quiet; }, "SOUND"},
      {{"SOUND", "QUIETLY"}, [](const command::Settings& s) { return s.quiet; }, "QUIETLY"},
      {{"NONE"}, [](const command::Settings& s) { return s.infoMode == InfoMode::None; }, "NONE"},
      {{"TIME"}, [](const command::Settings& s) { return s.infoMode == InfoMode::Time; }, "TIME"},
      {{"TIMEB"}, [](const command::Settings& s) { return s.infoMode == InfoMode::Time; }, "TIMEB"},
      {{"SUN"}, [](const command::Settings& s) { return s.infoMode == InfoMode::Sun; }, "SUN"},
      {{"SUN", "FULL"},
       [](const command::Settings& s) { return s.infoMode == InfoMode::Full; },
       "FULL"},
      {{"SUNA-0.833"},
       [](const command::Settings& s) {
         // As well as the sine of its angle in degrees, SUNA switches the information mode to
         // Full.
         return s.sunAltitudeSine == SineOfDegrees(-0.833) && s.infoMode == InfoMode::Full;
       },
       "SUNA before SUN"},
      {{"SUNA"},
       [](const command::Settings& s) { return s.sunAltitudeSine == 0; },
       "SUNA without a number"},
      {{"SUNA+5"},
       [](const command::Settings& s) { return s.sunAltitudeSine == SineOfDegrees(5); },
       "the plus sign is skipped"},
      {{"SUNA 1E1"},
       [](const command::Settings& s) { return s.sunAltitudeSine == SineOfDegrees(11); },
       "the digits around a letter are joined"},
      {{"REM LINE15 CITY", "INCL x.dat", "DRAWL 1 2 3 4", "VGA", "NOCOPY", "CSET", "MCOLOR"},
       [](const command::Settings& s) { return SameSettings(s, command::kInitialSettings); },
       "keywords without an effect"},
  };
  for (const auto& c : cases) {
    // SetUp is called again for each case, so no case inherits the settings left by the one
    // before. The fixture's own SetUp ran only once, before the test body.
    SetUp();
    for (const char* word : c.words) Interpret(word);
    EXPECT_TRUE(c.holds(Working())) << c.what;
  }
}

// A rounded number below 1 leaves the earlier map number and returns Empty instead of Map. So does
// no number at all, and so does 32768, which wraps to -32768. NOMAP sets 0 and MAINMA sets 1.
TEST_F(InterpreterTest, MapSelection) {
  const struct {
    std::vector<const char*> words;
    int16_t mapNumber;
    uint8_t lastCode;
  } cases[] = {
      {{"MAP3"}, 3, keyword::Map},
      {{"map3"}, 3, keyword::Map},
      {{"MAP 12"}, 12, keyword::Map},
      {{"MAP1 2"}, 12, keyword::Map},
      {{"MAP2.5"}, 2, keyword::Map},  // halves go to the even neighbour
      {{"MAP3.5"}, 4, keyword::Map},
      {{"MAP65539"}, 3, keyword::Map},  // kept in 16 bits
      {{"MAP3", "MAP0"}, 3, keyword::Empty},
      {{"MAP3", "MAP-1"}, 3, keyword::Empty},
      {{"MAP3", "MAP"}, 3, keyword::Empty},
      {{"MAP3", "MAP32768"}, 3, keyword::Empty},  // -32768 in 16 bits
      {{"MAP3", "NOMAP"}, 0, keyword::NoMap},
      {{"MAP3", "MAINMA"}, 1, keyword::MainMa},
  };
  for (const auto& c : cases) {
    SetUp();
    uint8_t code = 0;
    // code keeps only the value returned by the last word, which the case compares with lastCode.
    for (const char* word : c.words) code = Interpret(word);
    EXPECT_EQ(command::commandState.mapNumber, c.mapNumber) << c.words.back();
    EXPECT_EQ(code, c.lastCode) << c.words.back();
  }
}

TEST_F(InterpreterTest, MapWithoutAUsableNumberEndsOnTheBottomRowWithAnEmptyLine) {
  // The window is set to the whole 80 by 25 screen, so row 25 is its bottom row.
  platform::SetTextWindow(1, 1, 80, 25);
  testing::internal::CaptureStdout();
  // A MAP without a usable number writes exactly one newline to standard output and nothing else.
  EXPECT_EQ(Interpret("MAP-1"), keyword::Empty);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
  // the empty line is written from row 25, so the screen has scrolled and the cursor is there
  EXPECT_EQ(platform::WhereY(), 25);
  EXPECT_EQ(platform::WhereX(), 1);
}

// "HELP", its lower-case form, and every text that starts with '?' all return Help. Each one
// writes a single newline once its screens are left. "? MAP3" does not select map 3, so the map
// number stays at its start-up value of 1.
TEST_F(InterpreterTest, HelpInEveryFormWritesAnEmptyLineAfterTheScreens) {
  for (const char* text : {"HELP", "help me", "?", "? MAP3", "?x"}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Interpret(text), keyword::Help) << text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n") << text;
  }
  EXPECT_EQ(command::commandState.mapNumber, 1);
}

TEST_F(InterpreterTest, FurtherSettings) {
  InterpretAll({"SLOW"});
  EXPECT_FALSE(command::commandState.fastShading);
  InterpretAll({"FAST"});
  EXPECT_TRUE(command::commandState.fastShading);
  // zoomReinit is off after SetUp, so the next check shows that ZOOMBUG turned it on.
  EXPECT_FALSE(command::commandState.zoomReinit);
  InterpretAll({"ZOOMBUG"});
  EXPECT_TRUE(command::commandState.zoomReinit);
  // none of them is part of the record that a change of map restores
  EXPECT_TRUE(SameSettings(Working(), command::kInitialSettings));
}

TEST_F(InterpreterTest, LineSteps) {
  const struct {
    std::vector<const char*> words;
    double latitudeStep;
    double longitudeStep;
    bool showLines;
  } cases[] = {
      {{"LINE"}, -10, -10, true},  // only special lines appear
      {{"LINE15"}, 15, 15, true},
      {{"LINE15", "TLINC0"}, 15, 15, true},
      {{"LINE15", "TLINC-10"}, -10, 15, true},
      {{"LINE15", "GLINC20"}, 15, 20, true},
      {{"TLINC5"}, 5, -10, true},
      {{"GLINC 7.5"}, -10, 7.5, true},
      {{"LINE15", "NOLINE"}, 15, 15, false},
      {{"NOLINE", "LINE0"}, -10, -10, true},
      {{"LINE 1-2"}, -10, -10, true},  // no number at all
      {{"GLSPE45"}, -10, -10, true},
  };
  for (const auto& c : cases) {
    SetUp();
    for (const char* word : c.words) Interpret(word);
    EXPECT_EQ(Working().latitudeLineStep, c.latitudeStep) << c.words.back();
    EXPECT_EQ(Working().longitudeLineStep, c.longitudeStep) << c.words.back();
    EXPECT_EQ(Working().showLines, c.showLines) << c.words.back();
  }
}

// While showLines is on, any applied parameter turns a step of 0 into -10. This holds for a
// keyword, a comment, a plain number or an empty text alike.
TEST_F(InterpreterTest, ZeroStepBecomesNoLinesAfterAnyParameterWhileLinesAreOn) {
  for (const char* text : {"CITY", "REM", "NOMAP", "12345", ""}) {
    SetUp();
    Working().showLines = true;
    Working().latitudeLineStep = 0;
    Working().longitudeLineStep = 0;
    Interpret(text);
    EXPECT_EQ(Working().latitudeLineStep, -10) << text;
    EXPECT_EQ(Working().longitudeLineStep, -10) << text;
  }
  // not while the lines are off, and not when only classifying
  SetUp();
  Working().latitudeLineStep = 0;
  Interpret("CITY");
  EXPECT_EQ(Working().latitudeLineStep, 0);
  Working().showLines = true;
  Interpret("CITY", false);
  EXPECT_EQ(Working().latitudeLineStep, 0);
  // and the step the keyword itself just turned on is kept
  Working().longitudeLineStep = 0;
  Interpret("TLINC30");
  // TLINC30 set the latitude step, and it stays at 30. The longitude step of 0 left from before
  // becomes -10.
  EXPECT_EQ(Working().latitudeLineStep, 30);
  EXPECT_EQ(Working().longitudeLineStep, -10);
}

TEST_F(InterpreterTest, SpecialLinesFillFromSlot20DownAndThenReuseSlot20) {
  for (int i = 1; i <= 21; ++i) {
    const std::string word = (i % 2 ? "TLSPE" : "GLSPE") + std::to_string(i);
    Interpret(word.c_str());
  }
  const auto& lines = command::commandState.specialLines;
  // slot 20 (index 19) had line 1 and now holds line 21; slot s holds line 21 - s
  EXPECT_EQ(lines[19].kind, SpecialLineKind::Latitude);
  EXPECT_EQ(lines[19].value, 21);
  for (int slot = 1; slot <= 19; ++slot) {
    const int line = 21 - slot;
    EXPECT_EQ(lines[slot - 1].value, line) << slot;
    EXPECT_EQ(lines[slot - 1].kind,
              line % 2 ? SpecialLineKind::Latitude : SpecialLineKind::Longitude)
        << slot;
  }
  EXPECT_TRUE(Working().showLines);
  // CLINE frees all twenty slots. The next special line goes back to slot 20 and leaves slot 19
  // free.
  Interpret("CLINE");
  for (const auto& line : lines) EXPECT_EQ(line.kind, SpecialLineKind::Free);
  Interpret("GLSPE-30");
  EXPECT_EQ(lines[19].kind, SpecialLineKind::Longitude);
  EXPECT_EQ(lines[19].value, -30);
  EXPECT_EQ(lines[18].kind, SpecialLineKind::Free);
}

// ZONE stores the zone name in upper case but keeps its labels as written. Entry 0 is the GMT zone
// from SetUpGmtZone, so the first zone defined goes in entry 1.
TEST_F(InterpreterTest, ZoneKeepsTheCaseOfItsLabelsAndPcZoneLooksUpInUpperCase) {
  EXPECT_EQ(Interpret("zone est Est -5"), keyword::Zone);
  EXPECT_EQ(Interpret("Zone Cet Cet 1"), keyword::Zone);
  ASSERT_EQ(command::zoneTable.zoneCount, 2);
  EXPECT_STREQ(command::zoneTable.entries[1].zoneName, "EST");
  EXPECT_STREQ(command::zoneTable.entries[1].standardLabel, "Est");

  const struct {
    const char* text;
    const char* pcZone;
  } cases[] = {
      {"PCZONE EST", "EST"}, {"pczone cet", "CET"}, {"PCZONEEST", "EST"},  {"PCZONE E S T", "EST"},
      {"PCZONE", "GMT"},     {"PCZONE XYZ", "GMT"}, {"PCZONE GMT", "GMT"}, {"PCZONE  CET  ", "CET"},
  };
  for (const auto& c : cases) {
    // Each case starts from entry 0, the GMT zone. A missing or unknown name therefore shows as
    // GMT, because nothing was changed. Blanks inside or around the name, or none before it, still
    // find the zone.
    command::zoneTable.pcZone = command::zoneTable.entries[0];
    EXPECT_EQ(Interpret(c.text), keyword::PcZone) << c.text;
    EXPECT_STREQ(command::zoneTable.pcZone.zoneName, c.pcZone) << c.text;
  }
  // a name not found leaves the zone chosen before, "GMT" included
  Interpret("PCZONE CET");
  Interpret("PCZONE GMT");
  EXPECT_STREQ(command::zoneTable.pcZone.zoneName, "CET");
  EXPECT_EQ(command::zoneTable.pcZone.standardOffset, 1);
}

TEST_F(InterpreterTest, ParameterIsCutAt80Characters) {
  // LINE, 75 blanks and "25" make 81 characters. The cut at 80 drops the final 5, so the step read
  // is 2.
  const std::string word = "LINE" + std::string(75, ' ') + "25";
  command::SetParameter(word.c_str());
  EXPECT_EQ(std::strlen(command::parameter), 80u);
  command::InterpretKeyword(true);
  EXPECT_EQ(Working().latitudeLineStep, 2);
}

TEST_F(InterpreterTest, QuitEndsTheProgramWithCode50WhereverItIsRead) {
  // QUIT ends the process, so each call runs in the child process that EXPECT_EXIT starts. Text
  // after the keyword does not stop it. With apply false it is only classified and returns Quit.
  EXPECT_EXIT(Interpret("QUIT"), ::testing::ExitedWithCode(50), "");
  EXPECT_EXIT(Interpret("quit now"), ::testing::ExitedWithCode(50), "");
  EXPECT_EQ(Interpret("QUIT", false), keyword::Quit);
}

}  // namespace
}  // namespace command_test
