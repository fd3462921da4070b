// Time values from the outside, run headless: the clock setting, simulated time at the
// calendar's edges and zone offsets, each giving a possible date and time or a clear refusal.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"

namespace e2e {
namespace {

void WriteConfig(const TempFolder& folder) {
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
}

// The texts of the first cycle's frame.
std::string FirstCycleTexts(const TempFolder& folder) {
  return folder.Read("out/frame-0004.txt");
}

TEST(ClockSetting, YearsOfTheCalendarShowTheirOwnDateAndTime) {
  const struct {
    const char* clock;
    const char* shown;
  } cases[] = {
      {"1969-12-31 23:00:00", "236 191 2 69/12/31 23:00:00 GMT\n"},
      {"1945-01-01 00:00:00", "236 191 2 45/01/01 00:00:00 GMT\n"},
      {"2099-12-31 23:59:59", "236 191 2 99/12/31 23:59:59 GMT\n"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    WriteConfig(folder);
    const RunResult run = RunHeadless(folder, "frame 4\nkey Esc\n", {"TIME"},
                                      {std::string("HELIOMAP_CLOCK=") + c.clock});
    ASSERT_EQ(run.exitCode, 0) << c.clock << run.errors;
    EXPECT_EQ(FirstCycleTexts(folder), c.shown) << c.clock;
  }
}

TEST(ClockSetting, YearsOutsideTheCalendarAreRefusedWithTheRange) {
  for (const char* clock : {"1944-12-31 23:59:59", "1900-01-01 00:00:00", "2100-01-01 00:00:00"}) {
    TempFolder folder;
    WriteConfig(folder);
    const RunResult run =
        RunHeadless(folder, "frame 4\nkey Esc\n", {}, {std::string("HELIOMAP_CLOCK=") + clock});
    EXPECT_EQ(run.exitCode, 2) << clock;
    EXPECT_NE(run.errors.find("from 1945-01-01 00:00:00 to 2099-12-31 23:59:59"), std::string::npos)
        << run.errors;
    EXPECT_FALSE(folder.Exists("out/frame-0001.pbm")) << clock;
  }
}

TEST(ClockSetting, TheRunningClockStopsAtTheEndOfTheCalendar) {
  TempFolder folder;
  WriteConfig(folder);
  // a day and a half of waiting from the last hour of 2099 would reach 2101
  const RunResult run = RunHeadless(folder, "frame 4\nwait 129600\nframe 6\nkey Esc\n", {"FULL"},
                                    {"HELIOMAP_CLOCK=2099-12-31 23:00:00"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string texts = folder.Read("out/frame-0006.txt");
  EXPECT_NE(texts.find("99/12/31 23:59:59 GMT"), std::string::npos) << texts;
}

TEST(ZoneOffsets, AZoneBeyondADayIsNotTakenAndTheClockStaysOnGmt) {
  // A map drawn without an overlay file takes the PC clock as universal time, which would hide
  // the zone's offset: every run here has an (empty) overlay file.
  for (const char* zone : {"ZONE X X 1e70", "ZONE X X 25", "ZONE X X 1 XDT -1e70"}) {
    TempFolder folder;
    WriteConfig(folder);
    folder.Write("heliomap.dat", "");
    const RunResult run = RunHeadless(folder, "frame 4\nkey Esc\n", {zone, "PCZONEX", "TIME"});
    ASSERT_EQ(run.exitCode, 0) << zone << run.output << run.errors;
    EXPECT_EQ(FirstCycleTexts(folder), "236 191 2 00/03/20 12:00:00 GMT\n") << zone;
  }
  // a zone within a day is taken: the PC clock runs in X from then on
  TempFolder folder;
  WriteConfig(folder);
  folder.Write("heliomap.dat", "");
  const RunResult run =
      RunHeadless(folder, "frame 4\nkey Esc\n", {"ZONE X X 10", "PCZONEX", "TIME"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // the overlay file names no home zone, so the time shows in the PC's zone, now X
  EXPECT_EQ(FirstCycleTexts(folder), "244 191 2 00/03/20 12:00:00 X\n");
}

}  // namespace
}  // namespace e2e
