// The PC clock runs on universal time whatever the computer's zone, and "LOCAL" is the
// computer's own zone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "maps/map_file_fixture.h"
#include "suntime/clock.h"

namespace e2e {
namespace {

// The moment of a universal time in the program's day numbers.
suntime::Moment MomentOfTime(std::time_t t) {
  std::tm utc{};
  gmtime_r(&t, &utc);
  suntime::DateTimeFields f{};
  f.year = static_cast<uint16_t>(utc.tm_year + 1900);
  f.month = static_cast<uint16_t>(utc.tm_mon + 1);
  f.day = static_cast<uint16_t>(utc.tm_mday);
  f.hours = static_cast<uint16_t>(utc.tm_hour);
  f.minutes = static_cast<uint16_t>(utc.tm_min);
  f.seconds = static_cast<uint16_t>(utc.tm_sec);
  return suntime::DaysFromDate(f);
}

// The first sun line of the run's frames ("x y font  Sun Lat/Long=...").
std::string FirstSunLine(const TempFolder& folder) {
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "out/frame-000" + std::to_string(n) + ".txt";
    if (!folder.Exists(name)) continue;
    std::istringstream texts(folder.Read(name));
    for (std::string line; std::getline(texts, line);) {
      if (line.find("Sun Lat/Long=") != std::string::npos) return line;
    }
  }
  return "";
}

// Without HELIOMAP_CLOCK the headless clock starts from the computer's real time.
TEST(ComputerClock, FarFromGreenwichTheSunAndTheTimeAreTheTrueOnes) {
  for (const char* zone : {"Asia/Tokyo", "America/Los_Angeles", "Pacific/Kiritimati"}) {
    SCOPED_TRACE(zone);
    TempFolder folder;
    WriteBlankWorld(folder);
    const std::time_t before = std::time(nullptr);
    const RunResult run = RunHeadless(folder, "frame 4\nkey Esc\n", {},
                                      {std::string("TZ=") + zone, "HELIOMAP_CLOCK"});
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    const std::string line = FirstSunLine(folder);
    ASSERT_FALSE(line.empty()) << "no frame shows the sun line";
    double lat = 0, lon = 0;
    char ns = 0, ew = 0;
    int yy, mo, dd, hh, mi, ss;
    char label[8] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "%*d %*d %*d Sun Lat/Long=%lf%c%lf%c %d/%d/%d %d:%d:%d %7s",
                          &lat, &ns, &lon, &ew, &yy, &mo, &dd, &hh, &mi, &ss, label),
              11)
        << line;
    EXPECT_STREQ(label, "GMT") << "without an overlay file the time is shown in GMT";
    // the time shown is universal time, read between the start and the end of the run
    std::tm shown{};
    shown.tm_year = 100 + yy;
    shown.tm_mon = mo - 1;
    shown.tm_mday = dd;
    shown.tm_hour = hh;
    shown.tm_min = mi;
    shown.tm_sec = ss;
    const std::time_t shownTime = timegm(&shown);
    EXPECT_GE(shownTime, before) << line;
    EXPECT_LE(shownTime, after) << line;
    // and the sun stands where the sun computation puts it for that moment
    suntime::ResetClock();
    suntime::SunPosition(MomentOfTime(shownTime));
    const double wantLat = suntime::sunState.sunLat;
    const double wantLon = suntime::sunState.sunLon;
    EXPECT_NEAR(ns == 'S' ? -lat : lat, wantLat, 0.006) << line;
    double difference = (ew == 'W' ? -lon : lon) - wantLon;
    if (difference > 180) difference -= 360;
    if (difference < -180) difference += 360;
    EXPECT_NEAR(difference, 0, 0.006) << line;
  }
}

std::string LineOf(const std::string& output, const std::string& name) {
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.size() >= 12 && line.substr(4, 8) == "   " + name) return line;
  }
  return "";
}

TEST(ComputerClock, LocalJoinsTheZoneListOnceUsed) {
  TempFolder folder;
  WriteBlankWorld(folder);
  // 2026-03-01: the year's daylight dates are those of 2026
  const RunResult unused =
      RunHeadless(folder, "frame 1\nkey Esc\n", {"SHOWZO"},
                  {"TZ=America/Los_Angeles", "HELIOMAP_CLOCK=2026-03-01 12:00:00"});
  ASSERT_EQ(unused.exitCode, 0) << unused.output << unused.errors;
  EXPECT_EQ(LineOf(unused.output, "LOCAL"), "") << unused.output;
  const RunResult used =
      RunHeadless(folder, "frame 1\nkey Esc\n", {"PCZONE LOCAL", "SHOWZO"},
                  {"TZ=America/Los_Angeles", "HELIOMAP_CLOCK=2026-03-01 12:00:00"});
  ASSERT_EQ(used.exitCode, 0) << used.output << used.errors;
  // daylight time from 8 March 2026, 02:00 PST, to 1 November 2026, 02:00 PDT, in GMT
  EXPECT_EQ(LineOf(used.output, "LOCAL"),
            "   1   LOCAL     PST     PDT  -8.00  -7.00  26/03/08 10:00:00-26/11/01 09:00:00")
      << used.output;
}

}  // namespace
}  // namespace e2e
