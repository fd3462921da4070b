// The computer's own time zone as the tz database gives it, checked against what zdump shows
// for 2025.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace {

// Sets TZ for one test and puts the old value back afterwards.
class ZoneSetting {
 public:
  explicit ZoneSetting(const char* zone) {
    const char* old = std::getenv("TZ");
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    setenv("TZ", zone, 1);
  }
  ~ZoneSetting() {
    if (hadOld_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
  }

 private:
  bool hadOld_ = false;
  std::string old_;
};

struct Change {
  int month, day, hour, minute;  // universal time
  int32_t offsetSeconds;
  bool daylight;
  const char* abbreviation;
};

struct ZoneCase {
  const char* zone;
  int32_t startOffsetSeconds;
  bool startsInDaylight;
  const char* startAbbreviation;
  std::vector<Change> changes;
};

const ZoneCase kZoneCases[] = {
    {"Asia/Tokyo", 9 * 3600, false, "JST", {}},
    {"UTC", 0, false, "UTC", {}},
    {"Asia/Kolkata", 19800, false, "IST", {}},
    {"America/Sao_Paulo", -3 * 3600, false, "-03", {}},  // numeric abbreviation, DST abolished
    {"America/New_York",
     -5 * 3600,
     false,
     "EST",
     {{3, 9, 7, 0, -4 * 3600, true, "EDT"}, {11, 2, 6, 0, -5 * 3600, false, "EST"}}},
    // southern hemisphere: the year begins in daylight time
    {"Australia/Sydney",
     11 * 3600,
     true,
     "AEDT",
     {{4, 5, 16, 0, 10 * 3600, false, "AEST"}, {10, 4, 16, 0, 11 * 3600, true, "AEDT"}}},
    // half an hour of daylight saving on a half-hour offset, changing at a half hour
    {"Australia/Lord_Howe",
     11 * 3600,
     true,
     "+11",
     {{4, 5, 15, 0, 37800, false, "+1030"}, {10, 4, 15, 30, 11 * 3600, true, "+11"}}},
    // Irish summer time is the standard time; winter counts as daylight saving
    {"Europe/Dublin",
     0,
     true,
     "GMT",
     {{3, 30, 1, 0, 3600, false, "IST"}, {10, 26, 1, 0, 0, true, "GMT"}}},
};

TEST(ComputerZone, ReadsOffsetsAbbreviationsAndChangesOfTheYear) {
  for (const ZoneCase& c : kZoneCases) {
    SCOPED_TRACE(c.zone);
    ZoneSetting setting(c.zone);
    platform::ComputerZone zone;
    platform::ReadComputerZone(2025, zone);
    EXPECT_EQ(zone.atYearStart.offsetSeconds, c.startOffsetSeconds);
    EXPECT_EQ(zone.atYearStart.daylight, c.startsInDaylight);
    EXPECT_STREQ(zone.atYearStart.abbreviation, c.startAbbreviation);
    EXPECT_FALSE(zone.moreChanges);
    ASSERT_EQ(zone.changeCount, static_cast<int>(c.changes.size()));
    for (size_t i = 0; i < c.changes.size(); ++i) {
      const platform::ZoneChange& got = zone.changes[i];
      const Change& want = c.changes[i];
      EXPECT_EQ(got.when.year, 2025);
      EXPECT_EQ(got.when.month, want.month) << i;
      EXPECT_EQ(got.when.day, want.day) << i;
      EXPECT_EQ(got.when.hour, want.hour) << i;
      EXPECT_EQ(got.when.minute, want.minute) << i;
      EXPECT_EQ(got.when.second, 0) << i;
      EXPECT_EQ(got.after.offsetSeconds, want.offsetSeconds) << i;
      EXPECT_EQ(got.after.daylight, want.daylight) << i;
      EXPECT_STREQ(got.after.abbreviation, want.abbreviation) << i;
    }
  }
}

TEST(ComputerZone, PosixRulesAndTheRamadanBreakReadAsWell) {
  {
    // a TZ rule instead of a zone file: EST/EDT from the second Sunday of March, 02:00 local,
    // to the first Sunday of November
    ZoneSetting setting("EST5EDT,M3.2.0,M11.1.0");
    platform::ComputerZone zone;
    platform::ReadComputerZone(2026, zone);
    ASSERT_EQ(zone.changeCount, 2);
    EXPECT_EQ(zone.changes[0].when.month, 3);
    EXPECT_EQ(zone.changes[0].when.day, 8);
    EXPECT_EQ(zone.changes[0].when.hour, 7);
    EXPECT_EQ(zone.changes[1].when.month, 11);
    EXPECT_EQ(zone.changes[1].when.day, 1);
    EXPECT_EQ(zone.changes[1].when.hour, 6);
  }
  {
    // Morocco leaves +01 for +00 during Ramadan, which the tz database counts as daylight time
    ZoneSetting setting("Africa/Casablanca");
    platform::ComputerZone zone;
    platform::ReadComputerZone(2025, zone);
    ASSERT_EQ(zone.changeCount, 2);
    EXPECT_EQ(zone.atYearStart.offsetSeconds, 3600);
    EXPECT_STREQ(zone.changes[0].after.abbreviation, "+00");
    EXPECT_TRUE(zone.changes[0].after.daylight);
    EXPECT_EQ(zone.changes[0].when.month, 2);
    EXPECT_EQ(zone.changes[1].when.month, 4);
  }
}

TEST(ComputerZone, AnUnknownZoneReadsAsUniversalTime) {
  ZoneSetting setting("No/Such_Zone");
  platform::ComputerZone zone;
  platform::ReadComputerZone(2025, zone);
  EXPECT_EQ(zone.atYearStart.offsetSeconds, 0);
  EXPECT_EQ(zone.changeCount, 0);
}

}  // namespace
