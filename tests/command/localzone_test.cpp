// The zone "LOCAL": the computer's own zone from the tz database, defined on first use.
#include "frame/command/localzone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "command/command_fixture.h"
#include "frame/command/zones.h"
#include "suntime/clock.h"
#include "suntime/clock_fixture.h"

namespace command_test {
namespace {

using command::zoneTable;
using testing_support::MomentOf;

// Builds a zone state from seconds east of GMT. The abbreviation is copied with strcpy, so it must
// fit the abbreviation buffer.
platform::ZoneState State(int32_t offsetSeconds, bool daylight, const char* abbreviation) {
  platform::ZoneState state{};
  state.offsetSeconds = offsetSeconds;
  state.daylight = daylight;
  std::strcpy(state.abbreviation, abbreviation);
  return state;
}

// Builds a GMT moment for a change record. The fields not set here stay zero from the
// value-initialisation.
platform::DateTime Utc(int year, int month, int day, int hour, int minute = 0) {
  platform::DateTime t{};
  t.year = static_cast<int16_t>(year);
  t.month = static_cast<int16_t>(month);
  t.day = static_cast<int16_t>(day);
  t.hour = static_cast<int16_t>(hour);
  t.minute = static_cast<int16_t>(minute);
  return t;
}

// Appends a change at index changeCount. The caller keeps the count within the changes array.
void AddChange(platform::ComputerZone& zone, const platform::DateTime& when,
               const platform::ZoneState& after) {
  zone.changes[zone.changeCount].when = when;
  zone.changes[zone.changeCount].after = after;
  ++zone.changeCount;
}

// now falls in mid-year. A daylightStart and daylightEnd both of 0 mean the record has no daylight
// rule. In these cases the daylight label comes out as long as the standard label: three blanks
// beside JST, and "+11" with two blanks beside "+1030".
TEST(LocalZoneFrom, ComputerZonesBecomeZoneRecords) {
  const double now = MomentOf(2026, 6, 1);
  {  // no change in the year: standard time only, labels padded as ZONE pads them
    platform::ComputerZone tokyo{};
    tokyo.atYearStart = State(9 * 3600, false, "JST");
    const command::TimeZone zone = command::LocalZoneFrom(tokyo, now);
    EXPECT_STREQ(zone.zoneName, "LOCAL");
    EXPECT_STREQ(zone.standardLabel, "JST");
    EXPECT_STREQ(zone.daylightLabel, "   ");
    EXPECT_EQ(zone.standardOffset, 9);
    EXPECT_EQ(zone.daylightOffset, 9);
    EXPECT_EQ(zone.daylightStart, 0);
    EXPECT_EQ(zone.daylightEnd, 0);
  }
  {  // northern daylight time within the year
    platform::ComputerZone newYork{};
    newYork.atYearStart = State(-5 * 3600, false, "EST");
    AddChange(newYork, Utc(2026, 3, 8, 7), State(-4 * 3600, true, "EDT"));
    AddChange(newYork, Utc(2026, 11, 1, 6), State(-5 * 3600, false, "EST"));
    const command::TimeZone zone = command::LocalZoneFrom(newYork, now);
    EXPECT_STREQ(zone.standardLabel, "EST");
    EXPECT_STREQ(zone.daylightLabel, "EDT");
    EXPECT_EQ(zone.standardOffset, -5);
    EXPECT_EQ(zone.daylightOffset, -4);
    EXPECT_DOUBLE_EQ(zone.daylightStart, MomentOf(2026, 3, 8, 7));
    EXPECT_DOUBLE_EQ(zone.daylightEnd, MomentOf(2026, 11, 1, 6));
  }
  {  // southern: the year begins in daylight time, so the span runs over the new year
    platform::ComputerZone lordHowe{};
    lordHowe.atYearStart = State(11 * 3600, true, "+11");
    // 37800 seconds is 10.5 hours, so the record's offsets are hours and can be fractional.
    AddChange(lordHowe, Utc(2026, 4, 4, 15), State(37800, false, "+1030"));
    AddChange(lordHowe, Utc(2026, 10, 3, 15, 30), State(11 * 3600, true, "+11"));
    const command::TimeZone zone = command::LocalZoneFrom(lordHowe, now);
    EXPECT_STREQ(zone.standardLabel, "+1030");
    EXPECT_STREQ(zone.daylightLabel, "+11  ");
    EXPECT_EQ(zone.standardOffset, 10.5);
    EXPECT_EQ(zone.daylightOffset, 11);
    EXPECT_DOUBLE_EQ(zone.daylightStart, MomentOf(2026, 10, 3, 15, 30));
    EXPECT_DOUBLE_EQ(zone.daylightEnd, MomentOf(2026, 4, 4, 15));
    // A start later than the end marks daylight time that runs from the start, over the new year,
    // to the end.
    EXPECT_GT(zone.daylightStart, zone.daylightEnd);
  }
  {  // a zone that moves its standard offset: no daylight rule, the state in force now
    platform::ComputerZone moved{};
    moved.atYearStart = State(3 * 3600, false, "+03");
    AddChange(moved, Utc(2026, 3, 1, 0), State(4 * 3600, false, "+04"));
    // Asked a month before the change, the record holds the year-start offset of 3. Asked at now,
    // it holds the offset of 4 in force after the change.
    EXPECT_EQ(command::LocalZoneFrom(moved, MomentOf(2026, 2, 1)).standardOffset, 3);
    const command::TimeZone zone = command::LocalZoneFrom(moved, now);
    EXPECT_EQ(zone.standardOffset, 4);
    EXPECT_STREQ(zone.standardLabel, "+04");
    EXPECT_EQ(zone.daylightStart, 0);
  }
  {  // two daylight periods in one year cannot be one start and one end
    platform::ComputerZone twice{};
    twice.atYearStart = State(0, false, "A");
    AddChange(twice, Utc(2026, 3, 1, 0), State(3600, true, "B"));
    AddChange(twice, Utc(2026, 5, 1, 0), State(0, false, "A"));
    AddChange(twice, Utc(2026, 7, 1, 0), State(3600, true, "B"));
    AddChange(twice, Utc(2026, 9, 1, 0), State(0, false, "A"));
    const command::TimeZone zone = command::LocalZoneFrom(twice, now);
    // With no single start and end, no daylight rule is made. The standard fields take the
    // non-daylight state A.
    EXPECT_EQ(zone.daylightStart, 0);
    EXPECT_EQ(zone.standardOffset, 0);
    EXPECT_STREQ(zone.standardLabel, "A");
  }
}

// FindZone with TZ set for the test and the clock in a chosen year.
class LocalZoneTest : public CommandTest {
 protected:
  // Saves TZ so that TearDown can restore it after UseZone has changed it.
  void SetUp() override {
    CommandTest::SetUp();
    const char* old = std::getenv("TZ");
    hadTz_ = old != nullptr;
    if (hadTz_) oldTz_ = old;
  }
  void TearDown() override {
    if (hadTz_) {
      setenv("TZ", oldTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
  }
  // Points TZ at a tz database zone, then sets the clock's year and GMT moment to the middle of
  // that year.
  static void UseZone(const char* zone, int year) {
    setenv("TZ", zone, 1);
    suntime::clockState.currentYear = static_cast<int16_t>(year);
    suntime::clockState.gmtMoment = MomentOf(year, 6, 1);
  }

 private:
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_F(LocalZoneTest, FirstUseDefinesTheComputersZoneOnce) {
  UseZone("America/New_York", 2026);
  EXPECT_EQ(zoneTable.zoneCount, 0) << "nothing is defined before the name is used";
  // FindZone defines LOCAL only when it is first looked up, placing it in entry 1 after GMT. Later
  // lookups find that entry and add no second one. This includes a lookup with the PCZONE keyword
  // in front of the name.
  const int16_t entry = command::FindZone("LOCAL");
  ASSERT_EQ(entry, 1);
  EXPECT_EQ(command::FindZone("LOCAL"), 1);
  EXPECT_EQ(command::FindZone("PCZONE LOCAL"), 1);
  EXPECT_EQ(zoneTable.zoneCount, 1);
  const command::TimeZone& zone = zoneTable.entries[entry];
  // clocks shown through the zone: 2026-01-15 12:00 GMT is 07:00 EST, 2026-07-15 12:00 GMT is
  // 08:00 EDT; the change on 8 March at 07:00 GMT
  EXPECT_DOUBLE_EQ(suntime::ZoneOffset(zone, MomentOf(2026, 1, 15, 12)) * 24, -5);
  EXPECT_STREQ(suntime::ZoneLabel(zone, MomentOf(2026, 1, 15, 12)), "EST");
  EXPECT_DOUBLE_EQ(suntime::ZoneOffset(zone, MomentOf(2026, 7, 15, 12)) * 24, -4);
  EXPECT_STREQ(suntime::ZoneLabel(zone, MomentOf(2026, 7, 15, 12)), "EDT");
  // One minute before and one minute after each change, the offset has already switched. This puts
  // the record's change moments on the GMT instants that the tz database gives.
  EXPECT_DOUBLE_EQ(suntime::ZoneOffset(zone, MomentOf(2026, 3, 8, 6, 59)) * 24, -5);
  EXPECT_DOUBLE_EQ(suntime::ZoneOffset(zone, MomentOf(2026, 3, 8, 7, 1)) * 24, -4);
  EXPECT_DOUBLE_EQ(suntime::ZoneOffset(zone, MomentOf(2026, 11, 1, 5, 59)) * 24, -4);
  EXPECT_DOUBLE_EQ(suntime::ZoneOffset(zone, MomentOf(2026, 11, 1, 6, 1)) * 24, -5);
  // other names are not defined from the computer
  EXPECT_EQ(command::FindZone("LOCALX"), 0);
  EXPECT_EQ(command::FindZone("local"), 0);
}

TEST_F(LocalZoneTest, SouthernAndHalfHourZonesShowTheirLocalTime) {
  const struct {
    const char* zone;
    double january, july;  // hours east of GMT in mid-January and mid-July 2026
    const char* januaryLabel;
    const char* julyLabel;
  } cases[] = {
      {"Australia/Sydney", 11, 10, "AEDT", "AEST"},
      {"Australia/Lord_Howe", 11, 10.5, "+11  ", "+1030"},
      {"Asia/Tokyo", 9, 9, "JST", "JST"},
      {"Asia/Kolkata", 5.5, 5.5, "IST", "IST"},
      {"UTC", 0, 0, "UTC", "UTC"},
  };
  for (const auto& c : cases) {
    // The cases cover daylight time across the new year, a daylight shift of half an hour, and
    // zones without daylight time. The zone table is reset before each case, so FindZone builds
    // LOCAL for the new TZ instead of finding the last case's record.
    SCOPED_TRACE(c.zone);
    command::ResetZones();
    command::SetUpGmtZone();
    UseZone(c.zone, 2026);
    const command::TimeZone& zone = zoneTable.entries[command::FindZone("LOCAL")];
    EXPECT_DOUBLE_EQ(suntime::ZoneOffset(zone, MomentOf(2026, 1, 15, 12)) * 24, c.january);
    EXPECT_DOUBLE_EQ(suntime::ZoneOffset(zone, MomentOf(2026, 7, 15, 12)) * 24, c.july);
    EXPECT_STREQ(suntime::ZoneLabel(zone, MomentOf(2026, 1, 15, 12)), c.januaryLabel);
    EXPECT_STREQ(suntime::ZoneLabel(zone, MomentOf(2026, 7, 15, 12)), c.julyLabel);
  }
}

TEST_F(LocalZoneTest, TheUsersOwnLocalZoneWins) {
  UseZone("Asia/Tokyo", 2026);
  // A ZONE LOCAL defined by the user is found first, so the computer's zone is never built. The
  // table keeps one entry, with an offset of 2 rather than Tokyo's 9.
  Interpret("ZONE LOCAL Home 2");
  EXPECT_EQ(command::FindZone("LOCAL"), 1);
  EXPECT_EQ(zoneTable.zoneCount, 1);
  EXPECT_EQ(zoneTable.entries[1].standardOffset, 2);
  // and a definition after first use replaces the computer's zone
  command::ResetZones();
  command::SetUpGmtZone();
  ASSERT_EQ(command::FindZone("LOCAL"), 1);
  EXPECT_EQ(zoneTable.entries[1].standardOffset, 9);
  // ZONE with a name already in the table replaces that entry instead of adding a new one.
  Interpret("ZONE LOCAL Home 2");
  EXPECT_EQ(zoneTable.zoneCount, 1);
  EXPECT_EQ(zoneTable.entries[1].standardOffset, 2);
}

TEST_F(LocalZoneTest, PczoneLocalCopiesTheComputersZone) {
  UseZone("Asia/Tokyo", 2026);
  Interpret("PCZONE LOCAL");
  EXPECT_STREQ(command::zoneTable.pcZone.zoneName, "LOCAL");
  EXPECT_EQ(command::zoneTable.pcZone.standardOffset, 9);
}

TEST_F(LocalZoneTest, AFullTableGivesUpItsLastEntryAsZoneDoes) {
  UseZone("Asia/Tokyo", 2026);
  // Fills every entry from 1 to kMaxZones with user zones. LOCAL then takes entry kMaxZones, which
  // held Z79, and Z78 below it is untouched.
  for (int i = 0; i < command::kMaxZones; ++i) {
    const std::string line = "ZONE Z" + std::to_string(i) + " Z 1";
    Interpret(line.c_str());
  }
  EXPECT_EQ(command::FindZone("LOCAL"), command::kMaxZones);
  EXPECT_STREQ(zoneTable.entries[command::kMaxZones].zoneName, "LOCAL");
  EXPECT_STREQ(zoneTable.entries[command::kMaxZones - 1].zoneName, "Z78");
}

}  // namespace
}  // namespace command_test
