// The key commands run headless: the time-step and interval questions with their caret line,
// real time again, the date question's year rules, the parameter prompt and the map list key.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "maps/map_file_fixture.h"

namespace e2e {
namespace {

// The moment of the information line of every frame that has one, in frame order.
std::vector<std::string> ShownMoments(const TempFolder& folder) {
  std::vector<std::string> moments;
  // Frame files are read from number 1 upward, and the loop stops at the first number that is
  // missing, so a gap in the numbering would hide every later frame.
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "out/frame-%04d.txt", n);
    if (!folder.Exists(name)) break;
    const std::string texts = folder.Read(name);
    // The moment is the 17 characters before " GMT", as in "00/03/20 14:30:00". A frame without "
    // GMT", or with it inside its first 17 characters, adds nothing, so an index into the result
    // is not a frame number.
    const size_t gmt = texts.find(" GMT");
    if (gmt != std::string::npos && gmt >= 17) moments.push_back(texts.substr(gmt - 17, 17));
  }
  return moments;
}

// The last text screen, or 25 empty lines when there is none.
std::string LastScreen(const TempFolder& folder) {
  const std::vector<std::string> screens = TextScreens(folder);
  // A run that showed no text screen gives 2025 blanks (25 * 81), which the row checks below
  // cannot mistake for a prompt.
  return screens.empty() ? std::string(25 * 81, ' ') : screens.back();
}

RunResult RunKeys(const TempFolder& folder, const std::string& script, int frames,
                  const std::vector<std::string>& args = {}) {
  // A configuration the test wrote beforehand is kept; otherwise the run gets the CGA one.
  if (!folder.Exists("HMCONFIG.DAT")) folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
  // The frame count reaches the program only through the HELIOMAP_MAX_FRAMES setting.
  return RunHeadless(folder, script, args, {"HELIOMAP_MAX_FRAMES=" + std::to_string(frames)});
}

TEST(KeyCommands, TimeStepWithAFaultyAnswerThenRealTime) {
  TempFolder folder;
  // The answer 12x is refused and 2.5 is accepted. 12:00 plus 2.5 hours gives 14:30, and another
  // 2.5 hours gives 17:00; after R the last frame is back at 12:00:00.
  const RunResult run = RunKeys(folder, "frame 2\nkey F\nline 12x\nline 2.5\nframe 6\nkey R\n", 9);
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  const std::vector<std::string> moments = ShownMoments(folder);
  ASSERT_GE(moments.size(), 4u);
  EXPECT_EQ(moments[0], "00/03/20 14:30:00");
  EXPECT_EQ(moments[1], "00/03/20 17:00:00");
  EXPECT_EQ(moments.back(), "00/03/20 12:00:00");
  // the caret stands under the 2 of 12x, the question is asked again below it
  const std::string screen = LastScreen(folder);
  EXPECT_EQ(ScreenRow(screen, 1).substr(0, 38), "enter scale in hours per iteration 12x");
  // Row 2 is 80 columns wide. The prompt with its space is 35 characters, so the answer's 1 sits
  // at index 35 and the caret at 36.
  EXPECT_EQ(ScreenRow(screen, 2), std::string(36, ' ') + "^" + std::string(43, ' '));
  EXPECT_EQ(ScreenRow(screen, 3).substr(0, 38), "enter scale in hours per iteration 2.5");
}

TEST(KeyCommands, TimeStepNumberForms) {
  const struct {
    const char* answer;
    const char* firstMoment;
  } cases[] = {
      {"1e2", "00/03/24 16:00:00"},
      {"e2", "00/03/24 16:00:00"},
      {"-.5", "00/03/20 11:30:00"},
      {"1 2", "00/03/20 13:00:00"},
  };
  // Worked from 12:00 on 20 March: 1e2 is 100 hours, which is four days and four hours, giving 24
  // March 16:00. e2 gives the same moment, -.5 goes half an hour back, and in "1 2" only the 1
  // counts, one hour on.
  for (const auto& c : cases) {
    TempFolder folder;
    const RunResult run =
        RunKeys(folder, std::string("frame 2\nkey f\nline ") + c.answer + "\n", 5);
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    const std::vector<std::string> moments = ShownMoments(folder);
    ASSERT_FALSE(moments.empty()) << c.answer;
    EXPECT_EQ(moments[0], c.firstMoment) << c.answer;
  }
}

TEST(KeyCommands, CycleIntervalSpacesTheCycles) {
  TempFolder folder;
  // Shift-F2 is the interval key "U"
  const RunResult run = RunKeys(folder, "frame 2\nkey S-F2\nline 5\n", 7);
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  const std::vector<std::string> moments = ShownMoments(folder);
  ASSERT_GE(moments.size(), 3u);
  // Each later frame is 5 seconds after the one before: 12:00:05, then 12:00:10.
  EXPECT_EQ(moments[1], "00/03/20 12:00:05");
  EXPECT_EQ(moments[2], "00/03/20 12:00:10");
}

TEST(KeyCommands, DateQuestionYears) {
  const struct {
    const char* lines;
    const char* moment;  // of the last frame
    bool marked;         // a caret line was shown
  } cases[] = {
      {"line 2001 7 4\n", "01/07/04 12:00:00", false},
      {"line 95\n", "95/03/20 12:00:00", false},
      {"line 44\n", "44/03/20 12:00:00", false},
      {"line 45\n", "45/03/20 12:00:00", false},
      {"line 1850\n", "50/03/20 12:00:00", false},
      {"line 70000\nline\n", "00/03/20 12:00:00", true},
      {"line 2001 13 4\nline\n", "00/03/20 12:00:00", true},
      {"line 1930\nline\n", "00/03/20 12:00:00", true},
      {"line 2001 1 -4\nline 2001 1 4 6 30\n", "01/01/04 06:30:00", true},
  };
  // Years show as two digits, so 1850 appears as 50. A year alone keeps 20 March at 12:00, and
  // year, month and day given without a time show 12:00:00. A refused answer (70000, month 13,
  // 1930, day -4) leaves a caret, and the empty line after it keeps the moment unchanged.
  for (const auto& c : cases) {
    TempFolder folder;
    const RunResult run = RunKeys(folder, std::string("frame 2\nkey T\n") + c.lines, 5);
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    const std::vector<std::string> moments = ShownMoments(folder);
    ASSERT_FALSE(moments.empty()) << c.lines;
    EXPECT_EQ(moments.back(), c.moment) << c.lines;
    const std::string screen = LastScreen(folder);
    // The last screen is the question itself, and in every case it shows the moment before the
    // answer, 00/03/20 12:00:00.
    EXPECT_EQ(ScreenRow(screen, 1).substr(0, 28), " currently 00/03/20 12:00:00");
    EXPECT_EQ(ScreenRow(screen, 2).substr(0, 60),
              " enter year month(1-12) day(1-31) hours minutes seconds GMT ");
    EXPECT_EQ(screen.find('^') != std::string::npos, c.marked) << c.lines;
  }
}

void WriteMap(const TempFolder& folder, const std::string& name, const char* north,
              const char* title) {
  // Both maps share the 640x200 picture and a south value of 0; they differ only in the north
  // value and the first title line.
  testing_support::DescriptorFields fields;
  fields.north = north;
  fields.south = "0";
  fields.title[0] = title;
  const testing_support::Bytes file = testing_support::MapFileBytes(
      testing_support::Picture(640, 200), testing_support::Descriptor(fields));
  folder.Write(name, std::string(file.begin(), file.end()));
}

std::string AllFrameTexts(const TempFolder& folder) {
  std::string all;
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "out/frame-%04d.txt", n);
    if (!folder.Exists(name)) break;
    all += folder.Read(name);
  }
  return all;
}

TEST(KeyCommands, ParameterPromptFromTheCursorDownKey) {
  TempFolder folder;
  WriteMap(folder, "MAP1.CGA", "90", "First");
  WriteMap(folder, "MAP2.CGA", "60", "Second");
  const RunResult run =
      RunKeys(folder, "frame 2\nkey Down\nline bogus\nline map2\nline\n", 5, {"SHOWMN"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  const std::string screen = LastScreen(folder);
  EXPECT_EQ(ScreenRow(screen, 1).substr(0, 37), "Enter parameter (null to end) - bogus");
  EXPECT_EQ(ScreenRow(screen, 2).substr(0, 39), "Invalid parameter - enter HELP for help");
  EXPECT_EQ(ScreenRow(screen, 3).substr(0, 36), "Enter parameter (null to end) - map2");
  EXPECT_NE(AllFrameTexts(folder).find(" 2 Second\n"), std::string::npos);
}

TEST(KeyCommands, MapListFromTheDelKeyChoosesWithEsc) {
  TempFolder folder;
  WriteMap(folder, "MAP1.CGA", "90", "First");
  WriteMap(folder, "MAP2.CGA", "60", "Second");
  // Del opens the map list, Down moves to the second entry and Esc takes it, so a frame text names
  // map 2.
  const RunResult run = RunKeys(folder, "frame 2\nkey Del\nkey Down\nkey Esc\n", 5, {"SHOWMN"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  EXPECT_NE(AllFrameTexts(folder).find(" 2 Second\n"), std::string::npos);
}

}  // namespace
}  // namespace e2e
