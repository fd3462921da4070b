// The running clock: zone offsets and labels, the yearly move of daylight dates, the moments
// of a cycle, start-up and the cycle wait on the headless PC clock.
#include "suntime/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "frame/command/zones.h"
#include "suntime/clock_fixture.h"

namespace {

using suntime::clockState;
using suntime::Moment;
using suntime::TimeZone;
using testing_support::MomentOf;

// Fills a zero-initialised TimeZone; zoneName takes the standard label. The labels are copied with
// strcpy, so they must fit their fields. Offsets are in hours, and the span's ends are moments.
TimeZone Zone(const char* standardLabel, double standardOffset, const char* daylightLabel,
              double daylightOffset, Moment daylightStart, Moment daylightEnd) {
  TimeZone zone{};
  std::strcpy(zone.zoneName, standardLabel);
  std::strcpy(zone.standardLabel, standardLabel);
  std::strcpy(zone.daylightLabel, daylightLabel);
  zone.standardOffset = standardOffset;
  zone.daylightOffset = daylightOffset;
  zone.daylightStart = daylightStart;
  zone.daylightEnd = daylightEnd;
  return zone;
}

// Daylight time from the first Sunday of April to the last Sunday of October 2000.
TimeZone Eastern() {
  // The ends are GMT moments: 2 April 07:00 GMT is 02:00 local at -5 hours, and 29 October 06:00
  // GMT is 02:00 local at -4.
  return Zone("EST", -5, "EDT", -4, MomentOf(2000, 4, 2, 7), MomentOf(2000, 10, 29, 6));
}
// Daylight time over the new year: from mid-October to mid-March.
TimeZone Southern() {
  // Here the start falls later in the year than the end, so daylight time lies outside the [end,
  // start) stretch of the year.
  return Zone("AEST", 10, "AEDT", 11, MomentOf(2000, 10, 15), MomentOf(2000, 3, 15));
}
// Both dates are 0, and the daylight offset differs from the standard one, so a wrongly chosen
// daylight span would show in the offset.
TimeZone NoDaylight() {
  return Zone("G5", -5, " ", -5.5, 0, 0);
}

TEST(ZoneOffset, FollowsTheDaylightSpanAndTheLabelAgrees) {
  struct Case {
    const char* what;
    TimeZone zone;
    Moment gmt;
    bool daylight;
  };
  // One second as a fraction of a day, the unit of Moment.
  const double second = 1 / 86400.0;
  const Case cases[] = {
      {"northern, winter", Eastern(), MomentOf(2000, 1, 1), false},
      {"northern, summer", Eastern(), MomentOf(2000, 7, 1), true},
      {"northern, at the start", Eastern(), MomentOf(2000, 4, 2, 7), true},
      {"northern, just before the start", Eastern(), MomentOf(2000, 4, 2, 7) - second, false},
      {"northern, at the end", Eastern(), MomentOf(2000, 10, 29, 6), true},
      {"northern, just after the end", Eastern(), MomentOf(2000, 10, 29, 6) + second, false},
      {"southern, summer", Southern(), MomentOf(2000, 1, 1), true},
      {"southern, winter", Southern(), MomentOf(2000, 7, 1), false},
      {"southern, at the end", Southern(), MomentOf(2000, 3, 15), false},
      {"southern, just before the end", Southern(), MomentOf(2000, 3, 15) - second, true},
      {"southern, just after the start", Southern(), MomentOf(2000, 10, 15) + second, true},
      {"southern, next December", Southern(), MomentOf(2000, 12, 24), true},
      {"no daylight time, winter", NoDaylight(), MomentOf(2000, 1, 1), false},
      {"no daylight time, summer", NoDaylight(), MomentOf(2000, 7, 1), false},
      {"no daylight time, moment 0", NoDaylight(), 0, false},
  };
  // The offset is expected in days (hours / 24), and the label must come from the same side of the
  // span. For example, EDT at -4 gives -4/24.
  for (const Case& c : cases) {
    const double hours = c.daylight ? c.zone.daylightOffset : c.zone.standardOffset;
    EXPECT_DOUBLE_EQ(suntime::ZoneOffset(c.zone, c.gmt), hours / 24) << c.what;
    EXPECT_STREQ(suntime::ZoneLabel(c.zone, c.gmt),
                 c.daylight ? c.zone.daylightLabel : c.zone.standardLabel)
        << c.what;
  }
}

// Cases come in pairs of the same weekday. 2001-03-25 moved into 2004 lands on 21 March, the
// Sunday nearest the same day of the year, not the last Sunday of March. The year 99 reads as
// 1999.
TEST(SameWeekdayInYear, FollowsTheSundayRulesIntoAnotherYear) {
  struct Case {
    Moment x;
    int year;
    Moment expected;
  };
  const Case cases[] = {
      // last Sundays of March and October, time of day kept
      {MomentOf(2000, 3, 26, 1), 2001, MomentOf(2001, 3, 25, 1)},
      {MomentOf(2000, 10, 29, 1), 2001, MomentOf(2001, 10, 28, 1)},
      {MomentOf(2001, 3, 25, 1), 2004, MomentOf(2004, 3, 21, 1)},  // three days back
      // backwards in time, and a two-digit year taken as 19xx
      {MomentOf(2000, 4, 2, 2), 1999, MomentOf(1999, 4, 4, 2)},
      {MomentOf(2000, 4, 2, 2), 99, MomentOf(1999, 4, 4, 2)},
      // the same year leaves the moment alone
      {MomentOf(2000, 4, 2, 2, 30), 2000, MomentOf(2000, 4, 2, 2, 30)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(suntime::SameWeekdayInYear(c.x, static_cast<int16_t>(c.year)), c.expected, 1e-9)
        << c.x << " into " << c.year;
  }
}

// Starting from a Sunday and stepping 11 weeks at a time over about 60 years, each moved moment
// must differ from the original by whole weeks and land within three days of the same offset from
// 1 January. Leap years 1948 and 2000 and the far year 2037 are included.
TEST(SameWeekdayInYear, KeepsASundayWithinThreeDaysOfTheSameOffset) {
  const Moment firstSunday = MomentOf(1950, 1, 1);  // a Sunday
  for (int week = 0; week < 52 * 60; week += 11) {
    // The 0.25 puts each moment at 06:00, off the day boundary, so rounding at midnight cannot
    // shift the weekday.
    const Moment x = firstSunday + 7 * week + 0.25;
    const int sourceYear = suntime::YearOfMoment(x);
    const Moment offsetInYear = x - MomentOf(sourceYear, 1, 1);
    for (const int year : {1946, 1948, 1999, 2000, 2001, 2037}) {
      const Moment moved = suntime::SameWeekdayInYear(x, static_cast<int16_t>(year));
      const Moment sameOffset = MomentOf(year, 1, 1) + offsetInYear;
      ASSERT_NEAR(std::fmod(moved - x, 7.0), 0.0, 1e-6) << x << " into " << year;
      ASSERT_LE(std::fabs(moved - sameOffset), 3 + 1e-6) << x << " into " << year;
    }
  }
}

// The tests write the global clockState and command::zoneTable, so both are reset before and after
// each test.
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suntime::ResetClock();
    command::ResetZones();
  }
  void TearDown() override {
    suntime::ResetClock();
    command::ResetZones();
  }
};

// Entries 1..zoneCount count as zones; entry 3 lies past the count and must keep its 2000 dates.
// The display zone and the PC zone are moved too.
TEST_F(ClockTest, MoveDaylightDatesMovesEveryZoneIntoTheCurrentYear) {
  command::zoneTable.zoneCount = 2;
  command::zoneTable.entries[1] = Eastern();
  command::zoneTable.entries[2] = NoDaylight();
  command::zoneTable.entries[3] = Eastern();  // beyond zoneCount: not a zone yet
  command::zoneTable.displayZone = Southern();
  command::zoneTable.pcZone = Eastern();
  clockState.currentYear = 2001;

  // For example, Southern's 15 October 2000 (a Sunday) moves to 14 October 2001. NoDaylight's zero
  // dates stay 0, and daylightYear becomes currentYear.
  suntime::MoveDaylightDates();

  const TimeZone& eastern = command::zoneTable.entries[1];
  EXPECT_DOUBLE_EQ(eastern.daylightStart, MomentOf(2001, 4, 1, 7));
  EXPECT_DOUBLE_EQ(eastern.daylightEnd, MomentOf(2001, 10, 28, 6));
  EXPECT_EQ(command::zoneTable.entries[2].daylightStart, 0);
  EXPECT_EQ(command::zoneTable.entries[2].daylightEnd, 0);
  EXPECT_DOUBLE_EQ(command::zoneTable.entries[3].daylightStart, Eastern().daylightStart);
  EXPECT_DOUBLE_EQ(command::zoneTable.displayZone.daylightStart, MomentOf(2001, 10, 14));
  EXPECT_DOUBLE_EQ(command::zoneTable.displayZone.daylightEnd, MomentOf(2001, 3, 14));
  EXPECT_DOUBLE_EQ(command::zoneTable.pcZone.daylightStart, MomentOf(2001, 4, 1, 7));
  EXPECT_EQ(clockState.daylightYear, 2001);
}

// The local moment is lastReading + clockOffsetDays + simHours/24: 10 June 12:00 + 1.5 + 1.5 days
// gives 13 June 12:00. GMT is that minus the 2-hour PC offset, 10:00. The year moves past
// daylightYear 2000, so the dates move to 2001 and 13 June is in CEST: 10:00 + 2 gives 12:00
// shown.
TEST_F(ClockTest, UpdateMomentsAddsOffsetsAndMovesDaylightDatesOnANewYear) {
  const TimeZone central =
      Zone("CET", 1, "CEST", 2, MomentOf(2000, 3, 26, 1), MomentOf(2000, 10, 29, 1));
  command::zoneTable.displayZone = central;
  clockState.daylightYear = 2000;
  clockState.lastReading = MomentOf(2001, 6, 10, 12);
  clockState.clockOffsetDays = 1.5;
  clockState.simHours = 36;
  clockState.pcZoneOffsetDays = 2 / 24.0;

  suntime::UpdateMoments();

  EXPECT_NEAR(clockState.localMoment, MomentOf(2001, 6, 13, 12), 1e-9);
  EXPECT_NEAR(clockState.gmtMoment, MomentOf(2001, 6, 13, 10), 1e-9);
  EXPECT_EQ(clockState.currentYear, 2001);
  EXPECT_EQ(clockState.daylightYear, 2001);
  EXPECT_DOUBLE_EQ(command::zoneTable.displayZone.daylightStart, MomentOf(2001, 3, 25, 1));
  EXPECT_NEAR(clockState.displayMoment, MomentOf(2001, 6, 13, 12), 1e-9);

  // Within the same year the dates stay where they are, even when they lie in another year.
  command::zoneTable.displayZone = central;
  // daylightYear is already 2001, so the 2000 span stays. June 2001 falls outside it, giving CET:
  // 10:00 + 1 gives 11:00.
  suntime::UpdateMoments();
  EXPECT_DOUBLE_EQ(command::zoneTable.displayZone.daylightStart, central.daylightStart);
  EXPECT_NEAR(clockState.displayMoment, MomentOf(2001, 6, 13, 11), 1e-9);
}

// GMT is clamped to [kFirstMoment, kLastMoment], and a display zone of ±10 hours does not carry
// the shown moment past either edge. A NaN simulation lands at the first moment.
TEST_F(ClockTest, TimeStandsAtTheEdgesOfTheCalendar) {
  struct Case {
    const char* what;
    double simHours;
    double clockOffsetDays;
    double displayHours;  // offset of the display zone
    const char* shown;    // the display moment
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"simulated far into the future", 1e9, 0, 0, "99/12/31 23:59:59"},
      {"simulated far into the past", -1e9, 0, 0, "45/01/01 00:00:00"},
      {"a typed date before 1945", 0, -30000, 0, "45/01/01 00:00:00"},
      {"endless simulation", inf, 0, 0, "99/12/31 23:59:59"},
      {"a simulation that is no number", std::nan(""), 0, 0, "45/01/01 00:00:00"},
      {"a zone east of the last moment", 1e9, 0, 10, "99/12/31 23:59:59"},
      {"a zone west of the first moment", -1e9, 0, -10, "45/01/01 00:00:00"},
  };
  for (const Case& c : cases) {
    // Many cases run in one test, so SetUp is called again to reset the globals between them.
    SetUp();
    // With equal offsets and zero dates, the display offset is the same whether or not daylight
    // time is chosen.
    command::zoneTable.displayZone = Zone("Z", c.displayHours, "Z", c.displayHours, 0, 0);
    clockState.lastReading = MomentOf(2001, 6, 10, 12);
    clockState.pcZoneOffsetDays = 2 / 24.0;
    clockState.simHours = c.simHours;
    clockState.clockOffsetDays = c.clockOffsetDays;
    suntime::UpdateMoments();
    char shown[20];
    suntime::FormatMoment(clockState.displayMoment, shown);
    EXPECT_STREQ(shown, c.shown) << c.what;
    EXPECT_GE(clockState.gmtMoment, suntime::kFirstMoment) << c.what;
    EXPECT_LE(clockState.gmtMoment, suntime::kLastMoment) << c.what;
    // the offsets now say where time stands, so the state stays finite and consistent
    EXPECT_EQ(clockState.simHours, 0) << c.what;
    EXPECT_NEAR(clockState.localMoment - clockState.pcZoneOffsetDays, clockState.gmtMoment, 1e-9)
        << c.what;
    EXPECT_NEAR(clockState.lastReading + clockState.clockOffsetDays, clockState.localMoment, 1e-9)
        << c.what;
  }
}

// On clamping, simHours is folded into clockOffsetDays and zeroed. A -2 hour step therefore moves
// back from the edge at once, to kLastMoment - 2/24. Left in simHours, 1e6 - 2 hours would still
// clamp.
TEST_F(ClockTest, ASimulationStepBackLeavesTheEdgeAtOnce) {
  clockState.lastReading = MomentOf(2099, 12, 31, 12);
  clockState.simHours = 1e6;
  suntime::UpdateMoments();
  ASSERT_EQ(clockState.gmtMoment, suntime::kLastMoment);
  clockState.simStep = -2;
  suntime::AdvanceSimulation();
  suntime::UpdateMoments();
  EXPECT_NEAR(clockState.gmtMoment, suntime::kLastMoment - 2 / 24.0, 1e-9);
}

// The PC zone's offset is chosen on the GMT moment. 12:00 local at standard +10 is 02:00 GMT,
// before the 05:00 start, so the standard 10/24 is chosen even though 12:00 is past 05:00.
TEST_F(ClockTest, InitClockDecidesThePcZoneOffsetOnTheGmtMoment) {
  // ASSERT_NO_FATAL_FAILURE stops this test when the helper's own ASSERT fails.
  ASSERT_NO_FATAL_FAILURE(testing_support::StartHeadlessClock(MomentOf(2001, 7, 1, 12)));
  // Daylight time starts at 05:00 GMT: 12:00 local is past it, but 12:00 local is 02:00 GMT
  // in this zone's standard time, before it.
  command::zoneTable.pcZone =
      Zone("PCZ", 10, "PCD", 11, MomentOf(2001, 7, 1, 5), MomentOf(2001, 9, 1));
  command::zoneTable.zoneCount = 1;
  command::zoneTable.entries[1] = Eastern();
  clockState.clockOffsetDays = 3;
  clockState.simHours = 4;
  clockState.simStep = 5;
  // Non-zero values show that InitClock clears the clock offset, simulation, step and interval.
  clockState.cycleInterval = 6;

  suntime::InitClock();

  EXPECT_DOUBLE_EQ(clockState.pcZoneOffsetDays, 10 / 24.0);
  EXPECT_EQ(clockState.currentYear, 2001);
  EXPECT_EQ(clockState.daylightYear, 2001);
  EXPECT_DOUBLE_EQ(command::zoneTable.entries[1].daylightStart, MomentOf(2001, 4, 1, 7));
  EXPECT_DOUBLE_EQ(command::zoneTable.pcZone.daylightStart, MomentOf(2001, 7, 1, 5));
  EXPECT_EQ(clockState.clockOffsetDays, 0);
  EXPECT_EQ(clockState.simHours, 0);
  EXPECT_EQ(clockState.simStep, 0);
  EXPECT_EQ(clockState.cycleInterval, 0);
  // clockSeconds is the PC clock's second of the day: 12:00 gives 43200.
  EXPECT_EQ(clockState.clockSeconds, 12 * 3600);
}

TEST_F(ClockTest, AdvanceSimulationAddsOneStepPerPass) {
  clockState.simStep = 1.5;
  suntime::AdvanceSimulation();
  suntime::AdvanceSimulation();
  EXPECT_DOUBLE_EQ(clockState.simHours, 3);
}

TEST_F(ClockTest, WaitForCycleEndsOnTheNextMultipleOfTheInterval) {
  struct Case {
    const char* what;
    Moment start;  // PC-local
    double interval;
    bool mapJustDrawn;
    Moment end;  // the last reading when the wait is over
  };
  const Case cases[] = {
      {"every minute", MomentOf(2000, 5, 5, 12, 0, 20), 60, false, MomentOf(2000, 5, 5, 12, 1)},
      {"one second to go", MomentOf(2000, 5, 5, 12, 0, 59), 60, false, MomentOf(2000, 5, 5, 12, 1)},
      {"on a multiple: a whole interval", MomentOf(2000, 5, 5, 12, 1), 60, false,
       MomentOf(2000, 5, 5, 12, 2)},
      {"a fractional interval", MomentOf(2000, 5, 5, 12, 0, 20), 7.5, false,
       MomentOf(2000, 5, 5, 12, 0, 22)},
      {"over midnight", MomentOf(2000, 5, 5, 23, 59, 30), 60, false, MomentOf(2000, 5, 6)},
      {"first interval after midnight", MomentOf(2000, 5, 6, 0, 0, 30), 60, false,
       MomentOf(2000, 5, 6, 0, 0, 30)},
      {"map just drawn", MomentOf(2000, 5, 5, 12, 0, 20), 60, true,
       MomentOf(2000, 5, 5, 12, 0, 20)},
      {"no interval", MomentOf(2000, 5, 5, 12, 0, 20), 0, false, MomentOf(2000, 5, 5, 12, 0, 20)},
  };
  for (const Case& c : cases) {
    // Each case restarts the headless clock so the next wait starts from its own moment.
    ASSERT_NO_FATAL_FAILURE(testing_support::StartHeadlessClock(c.start));
    clockState.cycleInterval = c.interval;
    suntime::WaitForCycle(c.mapJustDrawn);
    EXPECT_NEAR(clockState.lastReading, c.end, 1e-7) << c.what;
    // clockSeconds must match the final reading's second of the day, rounded to a whole number.
    EXPECT_EQ(clockState.clockSeconds, std::lround((c.end - std::trunc(c.end)) * 86400)) << c.what;
    // The wait took only as long as it had to.
    EXPECT_NEAR(suntime::ReadClock(), c.end, 1e-7) << c.what;
  }
}

}  // namespace
