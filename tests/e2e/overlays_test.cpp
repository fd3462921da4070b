// The overlay pass run headless: a world clock of cities with markers, labels and clocks in
// their zones at fixed moments in January and July, the home place on the information line,
// and the degree labels of the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "maps/map_file_fixture.h"

namespace e2e {
namespace {

// A text drawn into a frame: "x y font text" in the frame's .txt file.
struct DrawnText {
  int x, y, font;
  std::string text;
};

// Parses each line of a frame's .txt file, skipping lines without three leading numbers. %n
// records where the numbers ended, so the text keeps its own inner blanks.
std::vector<DrawnText> DrawnTexts(const TempFolder& folder, const std::string& name) {
  std::istringstream in(folder.Read(name));
  std::vector<DrawnText> texts;
  for (std::string line; std::getline(in, line);) {
    DrawnText t{};
    int used = 0;
    if (std::sscanf(line.c_str(), "%d %d %d%n", &t.x, &t.y, &t.font, &used) < 3) continue;
    t.text = line.substr(static_cast<size_t>(used) + 1);  // after the one blank
    texts.push_back(t);
  }
  return texts;
}

// Zones of 2026 as the tz database gives them: offsets in hours, daylight time from and to the
// given moments in universal time (year/month/day/hour).
struct Zone {
  const char* definition;
};
// The word after ZONE is the name a city line refers to. For the southern zones the daylight start
// date falls after the end date in the year.
constexpr Zone kZones[] = {
    {"ZONE UK GMT 0 BST 1 26/03/29/01 26/10/25/01"},
    {"ZONE CET CET 1 CEST 2 26/03/29/01 26/10/25/01"},
    {"ZONE MSK MSK 3"},
    {"ZONE EST EST -5 EDT -4 26/03/08/07 26/11/01/06"},
    {"ZONE CST CST -6 CDT -5 26/03/08/08 26/11/01/07"},
    {"ZONE MST MST -7 MDT -6 26/03/08/09 26/11/01/08"},
    {"ZONE PST PST -8 PDT -7 26/03/08/10 26/11/01/09"},
    {"ZONE AKST AKST -9 AKDT -8 26/03/08/11 26/11/01/10"},
    {"ZONE HST HST -10"},
    {"ZONE MEX CST -6"},
    {"ZONE BRT -03 -3"},
    {"ZONE WAT WAT 1"},
    {"ZONE EAT EAT 3"},
    {"ZONE SAST SAST 2"},
    {"ZONE GST +04 4"},
    {"ZONE IRST +0330 3.5"},
    {"ZONE PKT PKT 5"},
    {"ZONE IST IST 5.5"},
    {"ZONE NPT +0545 5.75"},
    {"ZONE ICT +07 7"},
    {"ZONE CHN CST 8"},
    {"ZONE JST JST 9"},
    {"ZONE AEST AEST 10 AEDT 11 26/10/03/16 26/04/04/16"},
    {"ZONE NZST NZST 12 NZDT 13 26/09/26/14 26/04/04/14"},
};

// One overlay city: its position in degrees, south and west negative, and the name of its zone in
// kZones.
struct City {
  const char* name;
  double lat, lon;
  const char* zone;
  double januaryHours, julyHours;  // offset from universal time in mid-January and mid-July
};
// Sydney and Auckland are further ahead in January, their summer. The other offsets follow the
// daylight ranges in kZones for the two test days.
constexpr City kCities[] = {
    {"London", 51.51, -0.13, "UK", 0, 1},
    {"Moscow", 55.76, 37.62, "MSK", 3, 3},
    {"New York", 40.71, -74.01, "EST", -5, -4},
    {"Chicago", 41.88, -87.63, "CST", -6, -5},
    {"Denver", 39.74, -104.99, "MST", -7, -6},
    {"Los Angeles", 34.05, -118.24, "PST", -8, -7},
    {"Anchorage", 61.22, -149.90, "AKST", -9, -8},
    {"Honolulu", 21.31, -157.86, "HST", -10, -10},
    {"Mexico City", 19.43, -99.13, "MEX", -6, -6},
    {"Sao Paulo", -23.55, -46.63, "BRT", -3, -3},
    {"Lagos", 6.52, 3.38, "WAT", 1, 1},
    {"Nairobi", -1.29, 36.82, "EAT", 3, 3},
    {"Johannesburg", -26.20, 28.05, "SAST", 2, 2},
    {"Dubai", 25.20, 55.27, "GST", 4, 4},
    {"Tehran", 35.69, 51.39, "IRST", 3.5, 3.5},
    {"Karachi", 24.86, 67.01, "PKT", 5, 5},
    {"Delhi", 28.61, 77.21, "IST", 5.5, 5.5},
    {"Kathmandu", 27.72, 85.32, "NPT", 5.75, 5.75},
    {"Bangkok", 13.76, 100.50, "ICT", 7, 7},
    {"Beijing", 39.90, 116.40, "CHN", 8, 8},
    {"Tokyo", 35.68, 139.69, "JST", 9, 9},
    {"Sydney", -33.87, 151.21, "AEST", 11, 10},
    {"Auckland", -36.85, 174.76, "NZST", 13, 12},
    {"Paris", 48.86, 2.35, "CET", 1, 2},
};

// Sunrise and sunset in minutes of universal time by the usual almanac formulas (declination and
// equation of time from the day of the year, the sun's centre 0.833 degrees below the horizon).
void AlmanacRiseSet(int dayOfYear, double lat, double lon, double& rise, double& set) {
  const double pi = 3.14159265358979323846;
  // g is the year's fraction in radians, 0 on 1 January.
  const double g = 2 * pi / 365 * (dayOfYear - 1);
  // Equation of time, in minutes.
  const double eqTime = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                                  0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
  // Solar declination, in radians.
  const double decl = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
                      0.006758 * std::cos(2 * g) + 0.000907 * std::sin(2 * g) -
                      0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
  const double phi = lat * pi / 180;
  // Hour angle of sunrise in degrees, for a zenith of 90.833 degrees.
  const double ha = std::acos(std::cos(90.833 * pi / 180) / (std::cos(phi) * std::cos(decl)) -
                              std::tan(phi) * std::tan(decl)) *
                    180 / pi;
  // Solar noon at longitude 0 is 720 minutes, and each degree east moves it 4 minutes earlier.
  // With lon 0, ha 90 and eqTime 0 this gives rise 360 and set 1080, that is 06:00 and 18:00.
  rise = 720 - 4 * (lon + ha) - eqTime;
  set = 720 - 4 * (lon - ha) - eqTime;
}

int Minutes(const std::string& hhmm) {
  // Minutes after midnight of an HH:MM text: 07:58 gives 478.
  return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3, 2));
}

std::string ClockText(double hours) {
  // Wraps an hour value into one day: 12+13 = 25 hours gives 1500 minutes, 60 after the modulo, so
  // 01:00. A negative result gets 1440 added.
  int minutes = static_cast<int>(std::lround(hours * 60)) % 1440;
  if (minutes < 0) minutes += 1440;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

// One run time: the HELIOMAP_CLOCK value, which season's offsets apply, its day of the year for
// the almanac, and the text the information line must contain.
struct Moment {
  const char* clock;
  bool july;
  int dayOfYear;
  const char* momentText;
};

// Lets gtest print a Moment as its clock text in test names and failure messages.
void PrintTo(const Moment& m, std::ostream* out) {
  *out << m.clock;
}

class WorldClock : public ::testing::TestWithParam<Moment> {};

TEST_P(WorldClock, CitiesShowMarkersLabelsAndTheirLocalTimes) {
  const Moment& m = GetParam();
  TempFolder folder;
  WriteBlankWorld(folder, "MCG", 640, 480);
  std::string zones;
  for (const Zone& z : kZones) zones += std::string(z.definition) + "\r\n";
  folder.Write("heliomap.dat", zones);
  // The first line names UK, whose time the information line shows, as BST in July.
  std::string overlay = "UK\r\nCITY\r\nMARK\r\n";
  for (const City& c : kCities) {
    // Each city line holds latitude and longitude (six decimals from std::to_string), the name, a
    // ! and its zone name.
    overlay += std::to_string(c.lat) + " " + std::to_string(c.lon) + " " + c.name + " ! " + c.zone +
               "\r\n";
  }
  folder.Write("hmp1.dat", overlay);
  const RunResult run =
      RunHeadless(folder, "frame 4\nkey Esc\n", {}, {std::string("HELIOMAP_CLOCK=") + m.clock});
  ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;

  Frame picture;
  // Frame 3 holds the labels and markers; frame 4 holds the first cycle's clocks and information
  // line.
  ASSERT_TRUE(ReadFrame(folder.File("out/frame-0003.pbm"), picture));
  const std::vector<DrawnText> labels = DrawnTexts(folder, "out/frame-0003.txt");
  const std::vector<DrawnText> cycle = DrawnTexts(folder, "out/frame-0004.txt");
  int shown = 0;
  for (const City& c : kCities) {
    // A label is the name followed by six blanks.
    const std::string label = std::string(c.name) + "      ";
    const DrawnText* found = nullptr;
    for (const DrawnText& t : labels) {
      if (t.text == label) found = &t;
    }
    if (found == nullptr) continue;  // no room for its label
    ++shown;
    // Linear position on the 640 by 480 frame. London gives x = 179.87*640/360, about 319.8, so
    // 320, and y = 38.49*480/180, about 102.6, so 103.
    const int x = static_cast<int>(std::nearbyint((c.lon + 180) * 640 / 360));
    const int y = static_cast<int>(std::nearbyint((90 - c.lat) * 480 / 180));
    // The marker must be lit 5 pixels out in each of the four directions.
    EXPECT_TRUE(picture.Lit(x - 5, y) && picture.Lit(x + 5, y) && picture.Lit(x, y - 5) &&
                picture.Lit(x, y + 5))
        << c.name << ": no marker";
    // The clock sits in the last five character cells of the label, 8 pixels each, on the same
    // row.
    const int clockX = found->x + 8 * static_cast<int>(label.size()) - 40;
    // Every moment is 12:00 universal time, so the local clock is 12 plus the season's offset.
    const std::string expected = ClockText(12 + (m.july ? c.julyHours : c.januaryHours));
    bool clockFound = false;
    for (const DrawnText& t : cycle) {
      if (t.x == clockX && t.y == found->y) {
        EXPECT_EQ(t.text, expected) << c.name;
        clockFound = true;
      }
    }
    EXPECT_TRUE(clockFound) << c.name << ": no clock";
  }
  // At least 20 of the 24 cities must find room for a label.
  EXPECT_GE(shown, 20);
  // labels (8 rows of the 8x8 font) never touch: a pixel stays free between any two
  for (size_t i = 0; i < labels.size(); ++i) {
    for (size_t j = i + 1; j < labels.size(); ++j) {
      const DrawnText& a = labels[i];
      const DrawnText& b = labels[j];
      // Width is 8 pixels per character; the strict comparisons demand a free pixel between
      // labels.
      const int wa = 8 * static_cast<int>(a.text.size());
      const int wb = 8 * static_cast<int>(b.text.size());
      EXPECT_TRUE(a.x + wa < b.x || b.x + wb < a.x || a.y + 8 < b.y || b.y + 8 < a.y)
          << a.text << " and " << b.text;
    }
  }
  // the information line: the moment in the home zone, London with its sunrise and sunset
  ASSERT_GE(cycle.size(), 2u);
  // cycle[0] and cycle[1] are the first two texts drawn in frame 4.
  EXPECT_NE(cycle[0].text.find(m.momentText), std::string::npos) << cycle[0].text;
  const std::string& placeLine = cycle[1].text;
  // The prefix is 21 characters, so sunrise sits at 21 to 25 and sunset at 27 to 31.
  ASSERT_EQ(placeLine.rfind(" London Sun rise/set=", 0), 0u) << placeLine;
  double rise = 0, set = 0;
  AlmanacRiseSet(m.dayOfYear, 51.51, -0.13, rise, set);
  // In July London's clock runs an hour ahead of universal time. The printed times may differ from
  // the almanac by 3 minutes either way.
  const double shift = m.july ? 60 : 0;
  EXPECT_NEAR(Minutes(placeLine.substr(21, 5)), rise + shift, 3) << placeLine;
  EXPECT_NEAR(Minutes(placeLine.substr(27, 5)), set + shift, 3) << placeLine;
}

INSTANTIATE_TEST_SUITE_P(
    Moments, WorldClock,
    ::testing::Values(Moment{"2026-01-15 12:00:00", false, 15, "26/01/15 12:00:00 GMT"},
                      Moment{"2026-07-15 12:00:00", true, 196, "26/07/15 13:00:00 BST"}),
    [](const ::testing::TestParamInfo<Moment>& info) {
      // Names the two instances January and July.
      return std::string(info.param.july ? "July" : "January");
    });

TEST(GridLabels, ShowllLabelsTheLinesWithTheirDegrees) {
  const struct {
    const char* keywords;
    std::vector<std::string> texts;
  } cases[] = {
      {"LINE 30\r\nSHOWLL\r\n",
       {"1 30 2 60N",  "614 30 2 60N", "1 64 2 30N",    "614 64 2 30N", "1 97 2 0N",
        "622 97 2 0N", "1 130 2 30S",  "614 130 2 30S", "1 164 2 60S",  "614 164 2 60S",
        "39 1 2 150W", "93 1 2 120W",  "150 1 2 90W",   "203 1 2 60W",  "257 1 2 30W",
        "314 1 2 0E",  "363 1 2 30E",  "417 1 2 60E",   "470 1 2 90E",  "519 1 2 120E",
        "573 1 2 150E"}},
      {"LINE 30\r\n", {}},
      {"SHOWLL\r\n", {}},
      // special lines take the free slots from the last down and are drawn in slot order
      {"TLSPE 45.5\r\nGLSPE -170\r\nGLSPE 190\r\nSHOWLL\r\n",
       {"4 1 2 170W", "1 46 2 46N", "614 46 2 46N"}},
  };
  // In the special case, TLSPE 45.5 is labelled 46N at both edges. Of the two GLSPE lines, only
  // the label 170W appears.
  for (const auto& c : cases) {
    TempFolder folder;
    WriteBlankWorld(folder, "CGA", 640, 200);
    folder.Write("hmp1.dat", c.keywords);
    // NONE is passed as HELIOMAP's argument, and frame 3 holds the labels.
    const RunResult run = RunHeadless(folder, "frame 3\nkey Esc\n", {"NONE"});
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    std::vector<std::string> texts;
    std::istringstream in(folder.Read("out/frame-0003.txt"));
    for (std::string line; std::getline(in, line);) texts.push_back(line);
    // Texts are compared in the order they were drawn.
    EXPECT_EQ(texts, c.texts) << c.keywords;
  }
}

}  // namespace
}  // namespace e2e
