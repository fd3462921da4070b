// The headless back-end: scripted keys, virtual time, the text screen and the used-up script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "platform/textscreen.h"

namespace {

// Starts the headless back-end with a script and a clock, as the programs do.
class HeadlessTest : public ::testing::Test {
 protected:
  // Each call makes a fresh temporary folder with the script in it. The environment selects the
  // headless back-end, the script and the start time. HELIOMAP_OUT and HELIOMAP_MAX_FRAMES are
  // cleared so that settings from another test do not carry over. InitPlatform is called last,
  // after all of these are set.
  void Start(const std::string& script, const char* clock = "2001-02-03 04:05:06") {
    char pattern[] = "/tmp/heliomap-headless-XXXXXX";
    folder_ = mkdtemp(pattern);
    const std::string path = folder_ + "/script";
    std::ofstream(path) << script;
    setenv("HELIOMAP_VIDEO", "headless", 1);
    setenv("HELIOMAP_SCRIPT", path.c_str(), 1);
    setenv("HELIOMAP_CLOCK", clock, 1);
    unsetenv("HELIOMAP_OUT");
    unsetenv("HELIOMAP_MAX_FRAMES");
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    platform::InitPlatform(1, argv, "test");
  }
  // Also called by hand between the runs of a looping test, so that each Start gets its own
  // folder.
  void TearDown() override {
    unsetenv("HELIOMAP_SCRIPT");
    unsetenv("HELIOMAP_CLOCK");
    std::filesystem::remove_all(folder_);
  }
  std::string folder_;
};

TEST_F(HeadlessTest, ExtendedKeysArriveAsZeroThenScanCode) {
  // F1 reads as 0 then 59, and S-F5 as 0 then 88. Enter reads as 13.
  Start("key a F1 S-F5 Enter\n");
  EXPECT_TRUE(platform::KeyPressed());
  const uint16_t tail = platform::KeyboardTail();
  EXPECT_EQ(platform::ReadKey(), 'a');
  EXPECT_EQ(platform::ReadKey(), 0);
  EXPECT_EQ(platform::ReadKey(), 59);
  EXPECT_EQ(platform::ReadKey(), 0);
  EXPECT_EQ(platform::ReadKey(), 88);
  EXPECT_EQ(platform::ReadKey(), 13);
  // KeyboardTail counts keys typed, not keys read.
  EXPECT_EQ(platform::KeyboardTail(), tail) << "reading keys does not move the typed-key count";
}

TEST_F(HeadlessTest, KeysOfLaterLinesWaitUntilEarlierOnesAreRead) {
  Start("key a\nkey b\n");
  // Asking twice does not type anything new.
  const uint16_t first = platform::KeyboardTail();
  EXPECT_EQ(platform::KeyboardTail(), first);
  EXPECT_EQ(platform::ReadKey(), 'a');
  // the next line is typed once the program has waited, so a program that reads all waiting
  // keys does not take the keys of later lines with them
  EXPECT_FALSE(platform::KeyPressed());
  platform::Idle();
  EXPECT_TRUE(platform::KeyPressed());
  // One idle turn typed exactly one more key.
  EXPECT_EQ(platform::KeyboardTail(), static_cast<uint16_t>(first + 1));
  EXPECT_EQ(platform::ReadKey(), 'b');
}

TEST_F(HeadlessTest, VirtualTimeMovesOnlyWhileWaiting) {
  Start("key a\n");
  const platform::DateTime start = platform::GetDateTime();
  EXPECT_EQ(start.year, 2001);
  EXPECT_EQ(start.month, 2);
  EXPECT_EQ(start.day, 3);
  // dayOfWeek counts from Sunday as 0, so Saturday is 6.
  EXPECT_EQ(start.dayOfWeek, 6);  // a Saturday
  EXPECT_EQ(start.hour * 3600 + start.minute * 60 + start.second, 4 * 3600 + 5 * 60 + 6);
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 'a');
  EXPECT_EQ(platform::GetDateTime().second, 6) << "no time passes without a wait";
  // 183 ticks at about 18.2 a second make 10.05 seconds, so 04:05:06 becomes 04:05:16.
  for (int i = 0; i < 183; ++i) platform::Idle();  // each idle turn is one timer tick
  const platform::DateTime after = platform::GetDateTime();
  EXPECT_EQ(after.minute * 60 + after.second, 5 * 60 + 16);
  const uint32_t ticks = platform::TimerTicks();
  // Ticks count from midnight: 14716 seconds × 18.2065 ≈ 267927.
  EXPECT_NEAR(ticks, (4 * 3600 + 5 * 60 + 16) * 18.2065, 2.0);
}

TEST_F(HeadlessTest, WaitMovesTheClockOnAtOnceWhenTheScriptReachesIt) {
  // "key b" holds the script until "a" has been read and the program has waited; the wait
  // then passes in one step, within the single idle turn that lets "b" be typed
  Start("key a\nkey b\nwait 10\nkey z\n");
  EXPECT_EQ(platform::GetDateTime().second, 6);
  EXPECT_EQ(platform::ReadKey(), 'a');
  EXPECT_FALSE(platform::KeyPressed()) << "the next key waits until the program has waited";
  platform::Idle();
  EXPECT_TRUE(platform::KeyPressed());
  // The ten scripted seconds passed in that single turn: second 6 became 16.
  EXPECT_EQ(platform::GetDateTime().second, 16);
  EXPECT_EQ(platform::ReadKey(), 'b');
  platform::Idle();
  EXPECT_TRUE(platform::KeyPressed()) << "the key after the wait follows at the next turn";
  EXPECT_EQ(platform::ReadKey(), 'z');
  // The turn that typed "z" added no time of its own.
  EXPECT_EQ(platform::GetDateTime().second, 16);
}

TEST_F(HeadlessTest, ClockRunsOverMidnightIntoTheNextMonth) {
  Start("wait 2\nkey z\n", "1999-12-31 23:59:59");
  // ReadKey waits for "z", so the scripted 2 seconds pass and carry 23:59:59 on 31 December into
  // 00:00:01 on 1 January 2000.
  platform::ReadKey();
  const platform::DateTime t = platform::GetDateTime();
  EXPECT_EQ(t.year, 2000);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
}

TEST_F(HeadlessTest, ClockSettingTakesExactlyTheCalendarsYears) {
  const struct {
    const char* setting;
    bool taken;
  } cases[] = {
      {"1945-01-01 00:00:00", true},  {"2099-12-31 23:59:59", true},
      {"1969-12-31 23:00:00", true},  {"1944-12-31 23:59:59", false},
      {"2100-01-01 00:00:00", false}, {"1900-01-01 00:00:00", false},
      {"2001-02-29 00:00:00", false}, {"2000-02-29 00:00:00", true},
  };
  // Only years 1945 to 2099 are accepted. 29 February is accepted only in a leap year: 2000
  // passes, 2001 fails.
  for (const auto& c : cases) {
    int64_t seconds = 0;
    EXPECT_EQ(platform::ParseClockSetting(c.setting, seconds), c.taken) << c.setting;
  }
}

TEST_F(HeadlessTest, ClockBefore1970KeepsItsDateAndTime) {
  // seconds before 1970 are negative; each belongs to the day it falls in
  const struct {
    const char* setting;
    int year, month, day, weekday, hour, minute, second;
  } cases[] = {
      {"1969-12-31 23:00:00", 1969, 12, 31, 3, 23, 0, 0},
      {"1969-12-31 00:00:00", 1969, 12, 31, 3, 0, 0, 0},
      {"1945-01-01 00:00:00", 1945, 1, 1, 1, 0, 0, 0},
      {"1960-02-29 12:34:56", 1960, 2, 29, 1, 12, 34, 56},
  };
  // Each case needs its own start time, so Start runs per case and TearDown removes its folder
  // before the next one.
  for (const auto& c : cases) {
    Start("", c.setting);
    const platform::DateTime t = platform::GetDateTime();
    EXPECT_EQ(t.year, c.year) << c.setting;
    EXPECT_EQ(t.month, c.month) << c.setting;
    EXPECT_EQ(t.day, c.day) << c.setting;
    EXPECT_EQ(t.dayOfWeek, c.weekday) << c.setting;
    EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second, c.hour * 3600 + c.minute * 60 + c.second)
        << c.setting;
    // Ticks come from the time of day, not from the negative seconds, so 23:00 gives about 82800 ×
    // 18.2065 ≈ 1507498.
    EXPECT_NEAR(platform::TimerTicks(), (c.hour * 3600 + c.minute * 60 + c.second) * 18.2065, 2)
        << c.setting;
    TearDown();
  }
}

TEST_F(HeadlessTest, LineInputWithEditing) {
  // "MAPX" is typed, then Backspace removes X, then "3" gives MAP3.
  Start("type MAPX\nkey Backspace 3\nkey Enter\n");
  char line[80];
  EXPECT_EQ(platform::ReadTextScreenLine(line, sizeof line), 4);
  EXPECT_STREQ(line, "MAP3");
  char lines[platform::kTextRows][platform::kTextColumns + 1];
  platform::TextScreenLines(lines);
  // The edited line is echoed on the first row, with blanks after it.
  EXPECT_EQ(std::string(lines[0]).substr(0, 5), "MAP3 ");
}

TEST_F(HeadlessTest, UsedUpScriptAnswersEscapeThenStopsWith97) {
  Start("");
  char line[10];
  // With no script left the line read gets nothing and returns length 0.
  EXPECT_EQ(platform::ReadTextScreenLine(line, sizeof line), 0);
  for (int i = 0; i < 99; ++i) ASSERT_EQ(platform::ReadKey(), 27);
  // After 99 more Escapes the next read ends the run with code 97.
  EXPECT_EXIT(platform::ReadKey(), ::testing::ExitedWithCode(97), "used up");
}

TEST_F(HeadlessTest, ATextScreenThatCannotBeWrittenStopsTheRun) {
  Start("key a\n");
  const std::string out = folder_ + "/out";
  std::filesystem::create_directories(out);
  // a full disk: the first screen file is the device that is always full
  ASSERT_EQ(symlink("/dev/full", (out + "/screen-0001.txt").c_str()), 0);
  setenv("HELIOMAP_OUT", out.c_str(), 1);
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  // The platform is started again so that it takes the output folder. The variable is then cleared
  // so later tests start without it.
  platform::InitPlatform(1, argv, "test");
  unsetenv("HELIOMAP_OUT");
  // a key read in text mode leaves the text screen in the output folder first
  EXPECT_EXIT(platform::ReadKey(), ::testing::ExitedWithCode(98), "cannot write .*screen-0001");
}

TEST_F(HeadlessTest, TextWindowWrapsAndScrolls) {
  Start("");
  // Columns 1 to 80 and rows 24 to 25 make a window of two rows.
  platform::SetTextWindow(1, 24, 80, 25);
  platform::SetTextAttribute(14);
  platform::ClearScreen();
  platform::WriteTextScreen("first\nsecond\nthird");
  char lines[platform::kTextRows][platform::kTextColumns + 1];
  platform::TextScreenLines(lines);
  // Three lines in a two-row window scroll "first" out. Row indexes here count from 0, while
  // WhereX and WhereY count from 1 inside the window.
  EXPECT_EQ(std::string(lines[23]).substr(0, 6), "second");
  EXPECT_EQ(std::string(lines[24]).substr(0, 6), "third ");
  EXPECT_EQ(platform::WhereX(), 6);
  EXPECT_EQ(platform::WhereY(), 2);
  EXPECT_EQ(platform::TextScreenCells()[23 * 80].attribute, 14);
  platform::WriteTextScreen(std::string(85, 'w').c_str());
  platform::TextScreenLines(lines);
  // 75 w's fill the row after "third". The other 10 wrap onto a new last row, scrolling "third" up
  // to row 23.
  EXPECT_EQ(std::string(lines[23]), "third" + std::string(75, 'w'));
  EXPECT_EQ(std::string(lines[24]).substr(0, 11), "wwwwwwwwww ");
  EXPECT_EQ(std::string(lines[0]).substr(0, 5), "     ") << "rows outside the window stay";
}

}  // namespace
