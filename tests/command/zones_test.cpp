// Zone definitions, the lookup by name, equinox dates and the zone list.
#include "frame/command/zones.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "command/command_fixture.h"
#include "frame/command/interpreter.h"
#include "suntime/clock.h"
#include "suntime/clock_fixture.h"

namespace command_test {
namespace {

using command::zoneTable;

// Day numbers worked out by hand from the calendar rule: Int(365.25 x (year - 1945)) + days
// before the month + day + time of day, one more in a leap year after February.
constexpr double k1988April3At2 = 15705 + 90 + 3 + 1 + 2.0 / 24;       // 1988-04-03 02:00
constexpr double k1988October30At2 = 15705 + 273 + 30 + 1 + 2.0 / 24;  // 1988-10-30 02:00

const suntime::TimeZone& Zone(int entry) {
  return zoneTable.entries[entry];
}

using ZonesTest = CommandTest;

TEST_F(ZonesTest, DefinesAZoneWithDaylightDates) {
  command::DefineZone("ZONE EST EST -5 EDT -4 88/04/03/02 88/10/30/02");
  ASSERT_EQ(zoneTable.zoneCount, 1);
  EXPECT_STREQ(Zone(1).zoneName, "EST");
  EXPECT_STREQ(Zone(1).standardLabel, "EST");
  EXPECT_STREQ(Zone(1).daylightLabel, "EDT");
  EXPECT_EQ(Zone(1).standardOffset, -5);
  EXPECT_EQ(Zone(1).daylightOffset, -4);
  EXPECT_DOUBLE_EQ(Zone(1).daylightStart, k1988April3At2);
  EXPECT_DOUBLE_EQ(Zone(1).daylightEnd, k1988October30At2);
}

TEST_F(ZonesTest, SameNameReplacesTheEntryInAnyCase) {
  command::DefineZone("ZONE EST EST -5");
  command::DefineZone("ZONE CET CET 1");
  command::DefineZone("ZONE est Est -4.5 Edt -3.5 88/04/03/02 88/10/30/02");
  ASSERT_EQ(zoneTable.zoneCount, 2);
  EXPECT_STREQ(Zone(1).zoneName, "EST");
  EXPECT_STREQ(Zone(1).standardLabel, "Est");
  EXPECT_EQ(Zone(1).standardOffset, -4.5);
  EXPECT_DOUBLE_EQ(Zone(1).daylightStart, k1988April3At2);
  // and a redefinition without daylight time takes the dates away again
  command::DefineZone("ZONE EST EST -5");
  EXPECT_EQ(zoneTable.zoneCount, 2);
  EXPECT_EQ(Zone(1).daylightStart, 0);
  EXPECT_EQ(Zone(1).daylightEnd, 0);
  EXPECT_EQ(Zone(1).daylightOffset, -5);
  EXPECT_STREQ(Zone(2).zoneName, "CET");
}

TEST_F(ZonesTest, LongNamesAreCutSoTheyAreNeverFoundAgain) {
  command::DefineZone("ZONE ABCDEFGH X 1");
  command::DefineZone("ZONE ABCDEFGH X 2");
  ASSERT_EQ(zoneTable.zoneCount, 2);
  EXPECT_STREQ(Zone(1).zoneName, "ABCDEFG");
  EXPECT_STREQ(Zone(2).zoneName, "ABCDEFG");
  // seven characters are found
  command::DefineZone("ZONE ABCDEFG X 3");
  EXPECT_EQ(zoneTable.zoneCount, 2);
  EXPECT_EQ(Zone(2).standardOffset, 3);  // the last entry of that name
  EXPECT_EQ(Zone(1).standardOffset, 1);
}

TEST_F(ZonesTest, AFullTableReplacesItsLastEntry) {
  for (int i = 1; i <= 82; ++i) {
    // offsets of a tenth of the entry's number keep every zone within a day of GMT
    const std::string text = "ZONE Z" + std::to_string(i) + " L " + std::to_string(i) + "e-1";
    command::DefineZone(text.c_str());
  }
  EXPECT_EQ(zoneTable.zoneCount, 80);
  EXPECT_STREQ(Zone(79).zoneName, "Z79");
  EXPECT_STREQ(Zone(80).zoneName, "Z82");
  EXPECT_EQ(Zone(80).standardOffset, 8.2);
  EXPECT_STREQ(Zone(0).zoneName, "GMT");
}

TEST_F(ZonesTest, LabelsAreMadeEquallyLong) {
  const struct {
    const char* text;
    const char* standardLabel;
    const char* daylightLabel;
  } cases[] = {
      {"ZONE GMT5 G -5", "G", " "},
      {"ZONE E EST -5 EASTDT -4", "EST   ", "EASTDT"},
      {"ZONE E EASTST -5 EDT -4", "EASTST", "EDT   "},
      {"ZONE E ABCDEFGHIJ 1 AB 2", "ABCDEFG", "AB     "},
      {"ZONE E AB 1 ABCDEFGHIJ 2", "AB     ", "ABCDEFG"},
      {"ZONE E", "", ""},
  };
  for (const auto& c : cases) {
    SetUp();
    command::DefineZone(c.text);
    EXPECT_STREQ(Zone(1).standardLabel, c.standardLabel) << c.text;
    EXPECT_STREQ(Zone(1).daylightLabel, c.daylightLabel) << c.text;
  }
}

TEST_F(ZonesTest, NoDaylightLabelMeansNoDaylightTime) {
  command::DefineZone("ZONE GMT5 G -5 ");
  EXPECT_STREQ(Zone(1).zoneName, "GMT5");
  EXPECT_EQ(Zone(1).standardOffset, -5);
  EXPECT_EQ(Zone(1).daylightOffset, -5);
  EXPECT_EQ(Zone(1).daylightStart, 0);
  EXPECT_EQ(Zone(1).daylightEnd, 0);
}

TEST_F(ZonesTest, OffsetsAreRealsAndAnythingElseIsZero) {
  const struct {
    const char* field;
    double hours;
  } cases[] = {
      {"+5.5", 5.5}, {"-3.5", -3.5}, {"1e1", 10}, {"-.5", -0.5}, {"9.", 9},
      {"5.5.5", 0},  {"x", 0},       {"5x", 0},   {"1e", 0},     {"1e999", 0},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("ZONE Z Z ") + c.field + " D " + c.field;
    command::DefineZone(text.c_str());
    EXPECT_EQ(Zone(1).standardOffset, c.hours) << c.field;
    EXPECT_EQ(Zone(1).daylightOffset, c.hours) << c.field;
  }
}

TEST_F(ZonesTest, ALineWithAnOffsetBeyondADayIsNotTaken) {
  const struct {
    const char* text;
    bool taken;
  } cases[] = {
      {"ZONE X X 24", true},
      {"ZONE X X -24 D 24", true},
      {"ZONE X X 24.01", false},
      {"ZONE X X -25", false},
      {"ZONE X X 1e70", false},
      {"ZONE X X -1e308", false},
      {"ZONE X X 1 D 1e70", false},  // the daylight offset counts as well
      {"ZONE X X 1 D -24.5 88/04/03 88/10/30", false},
      {"ZONE X X 5 D", true},  // a missing daylight offset is 0
  };
  for (const auto& c : cases) {
    SetUp();
    command::DefineZone("ZONE X OLD 3");
    command::DefineZone(c.text);
    EXPECT_EQ(zoneTable.zoneCount, 1) << c.text;
    EXPECT_STREQ(Zone(1).standardLabel, c.taken ? "X" : "OLD") << c.text;
    if (!c.taken) {
      EXPECT_EQ(Zone(1).standardOffset, 3) << "the zone stays as it was: " << c.text;
      EXPECT_EQ(Zone(1).daylightOffset, 3) << c.text;
    }
    SetUp();
    command::DefineZone(c.text);
    EXPECT_EQ(zoneTable.zoneCount, c.taken ? 1 : 0) << "no new entry: " << c.text;
  }
}

TEST_F(ZonesTest, AZoneDefinedOnceTheClockRunsTakesTheYearInForce) {
  // Before the clock has started the dates stay as written; start-up moves them.
  command::DefineZone("ZONE EST EST -5 EDT -4 88/04/03/02 88/10/30/02");
  EXPECT_DOUBLE_EQ(Zone(1).daylightStart, k1988April3At2);
  // Once it runs (daylight dates moved into 2026), a definition, as an overlay file gives on
  // every change of map, is moved into 2026 at once, keeping its weekdays: 3 April 1988 was a
  // Sunday, and so is 5 April 2026; 30 October 1988 and 1 November 2026 too.
  suntime::clockState.currentYear = 2026;
  suntime::MoveDaylightDates();
  command::DefineZone("ZONE CET CET 1 CEST 2 88/04/03/02 88/10/30/02");
  EXPECT_DOUBLE_EQ(Zone(2).daylightStart, testing_support::MomentOf(2026, 4, 5, 2));
  EXPECT_DOUBLE_EQ(Zone(2).daylightEnd, testing_support::MomentOf(2026, 11, 1, 2));
  command::DefineZone("ZONE EST EST -5 EDT -4 2026/03/08/07 2026/11/01/06");
  EXPECT_DOUBLE_EQ(Zone(1).daylightStart, testing_support::MomentOf(2026, 3, 8, 7));
  EXPECT_DOUBLE_EQ(Zone(1).daylightEnd, testing_support::MomentOf(2026, 11, 1, 6));
}

TEST_F(ZonesTest, DateTimeGroups) {
  // day numbers of the first days of some years, by the calendar rule
  constexpr double k1946 = 365 + 1;    // Int(365.25 x 1) + 1
  constexpr double k1999 = 19723 + 1;  // Int(365.25 x 54) + 1
  constexpr double k2000 = 20088 + 1;  // Int(365.25 x 55) + 1
  constexpr double k2001 = 20454 + 1;  // Int(365.25 x 56) + 1
  constexpr double k2045 = 36525 + 1;  // Int(365.25 x 100) + 1
  constexpr double kNone = 0;
  const struct {
    const char* dates;
    double start;
    double end;
  } cases[] = {
      {"88/04/03/02 88/10/30/02", k1988April3At2, k1988October30At2},
      {"88/4/3/2/0/0 88:10:30:2", k1988April3At2, k1988October30At2},
      // a group of six fields ends there even when a "/" follows
      {"88/04/03/02/00/00/88/10/30/02", k1988April3At2, k1988October30At2},
      {"45/1/1 46/1/1", k2045, k1946},
      {"0/1/1 99/1/1", k2000, k1999},
      {"2001/1/1 1999/1/1", k2001, k1999},  // four-digit years as written
      {"88/1/1/0/30/36 88/1/1/12", 15706 + 0.5 / 24 + 36.0 / 86400, 15706 + 0.5},
      // a blank starts the next group, so a time after a blank is a group of its own
      {"88/04/03 02:00 88/10/30", 15705 + 90 + 3 + 1, kNone},
      // no month 1..12: no date
      {"88/13/01 88/10/30/02", kNone, k1988October30At2},
      {"88/04/03/02 88/00/05", k1988April3At2, kNone},
      {"88 88/10/30/02", kNone, k1988October30At2},
      {"88/x/3 -1/10/30/02", kNone, 20088 + 273 + 30 + 1 + 2.0 / 24},  // -1 reads as 0: 2000
      {"", kNone, kNone},
      {"88/99999/1", kNone, kNone},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("ZONE Z S 1 D 2 ") + c.dates;
    command::DefineZone(text.c_str());
    EXPECT_DOUBLE_EQ(Zone(1).daylightStart, c.start) << c.dates;
    EXPECT_DOUBLE_EQ(Zone(1).daylightEnd, c.end) << c.dates;
  }
}

TEST_F(ZonesTest, FindZoneByTheNameAfterPcZone) {
  command::DefineZone("ZONE EST EST -5");
  command::DefineZone("ZONE PCZONE P 1");
  command::DefineZone("ZONE ABCDEFGHIJ A 2");
  const struct {
    const char* text;
    int16_t entry;
  } cases[] = {
      {"PCZONE EST", 1}, {"PCZONEEST", 1},     {"PCZONE E S T", 1},
      {"EST", 1},        {" E S T ", 1},       {"PCZONE", 2},
      {"PCZONE ", 0},    {"PCZONE PCZONE", 2}, {"PCZONE ABCDEFGHIJ", 3},
      {"PCZONE GMT", 0}, {"GMT", 0},           {"est", 0},
      {"", 0},           {"PCZONE XYZ", 0},    {"ESTX", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(command::FindZone(c.text), c.entry) << c.text;
  // when two entries carry the name, the last one is found
  zoneTable.entries[3] = zoneTable.entries[1];
  EXPECT_EQ(command::FindZone("EST"), 3);
}

TEST_F(ZonesTest, EquinoxDates) {
  const struct {
    const char* text;
    bool recorded;
    double moment;
  } cases[] = {
      {"EQUI 00/03/20 07:35:00", true, 20088 + 59 + 20 + 1 + (7 + 35.0 / 60) / 24},
      {"EQUI 2000/03/20/07/35", true, 20088 + 59 + 20 + 1 + (7 + 35.0 / 60) / 24},
      {"EQUI 45/3/20", true, 36525 + 59 + 20},
      {"EQUI 46/3/21", true, 365 + 59 + 21},
      {"EQUI 88/9/22 12", true, 15705 + 243 + 22 + 1 + 0.5},
      {"EQUI", false, 0},
      {"EQUI 00/13/20", false, 0},
      {"EQUI 00/0/20", false, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    command::ReadEquinox(c.text);
    ASSERT_EQ(suntime::sunState.equinoxCount, c.recorded ? 1 : 0) << c.text;
    if (c.recorded) {
      EXPECT_DOUBLE_EQ(suntime::sunState.equinoxMoment[1], c.moment) << c.text;
    }
  }
}

TEST_F(ZonesTest, EquiKeywordReadsTheUpperCaseParameter) {
  command::SetParameter("equi 00/03/20 07:35:00");
  EXPECT_EQ(command::InterpretKeyword(true), command::keyword::Equi);
  EXPECT_EQ(suntime::sunState.equinoxCount, 1);
}

TEST_F(ZonesTest, ZoneListColumns) {
  command::DefineZone("ZONE EST EST -5 EDT -4 88/04/03/02 88/10/30/02");
  command::DefineZone("ZONE NEWZEAL Nzst 12 Nzdt 13 88/10/09/02 89/03/19/03");
  command::DefineZone("ZONE IND IST 5.5");
  command::zoneTable.pcZone = Zone(1);
  command::zoneTable.displayZone = Zone(3);
  testing::internal::CaptureStdout();
  command::ShowZones();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "   0     GMT     GMT     GMT   0.00   0.00\n"
            "   1     EST     EST     EDT  -5.00  -4.00  88/04/03 02:00:00-88/10/30 02:00:00\n"
            "   2 NEWZEAL    Nzst    Nzdt  12.00  13.00  88/10/09 02:00:00-89/03/19 03:00:00\n"
            "   3     IND     IST           5.50   5.50\n"
            "   4     EST     EST     EDT  -5.00  -4.00  88/04/03 02:00:00-88/10/30 02:00:00\n"
            "   5     IND     IST           5.50   5.50\n");
}

TEST_F(ZonesTest, ShowZonesAloneListsGmtThreeTimes) {
  testing::internal::CaptureStdout();
  command::SetParameter("SHOWZONES");
  EXPECT_EQ(command::InterpretKeyword(true), command::keyword::ShowZo);
  const std::string gmt = "     GMT     GMT     GMT   0.00   0.00\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "   0" + gmt + "   1" + gmt + "   2" + gmt);
  EXPECT_EQ(zoneTable.zoneCount, 0);
}

}  // namespace
}  // namespace command_test
