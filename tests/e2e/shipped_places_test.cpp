// The shipped world map with its shipped places (data/hmp1.dat): cities with markers, labels
// that never touch and clocks that show the local time the tz database gives, in January and
// July; the information line names the first place and shows the computer's own zone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace e2e {
namespace {

struct DrawnText {
  int x, y;
  std::string text;
};

std::vector<DrawnText> TextsOf(const TempFolder& folder, const std::string& name) {
  std::vector<DrawnText> texts;
  if (!folder.Exists(name)) return texts;
  std::istringstream in(folder.Read(name));
  for (std::string line; std::getline(in, line);) {
    DrawnText t{};
    int font = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "%d %d %d%n", &t.x, &t.y, &font, &used) < 3) continue;
    t.text = line.substr(static_cast<size_t>(used) + 1);  // after the one blank
    texts.push_back(t);
  }
  return texts;
}

// A place record of the shipped file: name and the tz database zone written after its zone.
struct ShippedPlace {
  std::string name;
  std::string tz;
};

std::vector<ShippedPlace> ShippedPlaces(const std::string& text) {
  std::vector<ShippedPlace> places;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t bang = line.find(" ! ");
    if (line.empty() || line[0] > '9' || bang == std::string::npos) continue;
    const size_t nameStart = line.find(' ', line.find(' ') + 1) + 1;
    ShippedPlace p;
    p.name = line.substr(nameStart, bang - nameStart);
    const std::string rest = line.substr(bang + 3);  // zone, blank, tz database zone
    const size_t blank = rest.find(' ');
    if (blank != std::string::npos) p.tz = rest.substr(blank + 1);
    places.push_back(p);
  }
  return places;
}

// hh:mm of a universal moment in a tz database zone, as the C library gives it.
std::string LocalClock(const std::string& tz, std::time_t moment) {
  const char* old = std::getenv("TZ");
  const std::string saved = old != nullptr ? old : "";
  setenv("TZ", tz.c_str(), 1);
  tzset();
  std::tm local{};
  localtime_r(&moment, &local);
  if (old != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
  return text;
}

struct Moment {
  const char* clock;  // HELIOMAP_CLOCK, universal time
  int year, month, day, hour;
  const char* shown;  // the information line's moment in Tokyo's zone
};

// Needs the overlay pass with its places and clocks; enable the test when it has landed.
TEST(ShippedPlaces, DISABLED_WorldMapShowsCitiesWithClocksRightInJanuaryAndJuly) {
  const Moment moments[] = {{"2026-01-15 12:00:00", 2026, 1, 15, 12, "26/01/15 21:00:00 JST"},
                            {"2026-07-15 03:30:00", 2026, 7, 15, 3, "26/07/15 12:30:00 JST"}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.clock);
    TempFolder folder;
    for (const char* name : {"MAP1.EGA", "heliomap.dat", "hmp1.dat"}) folder.CopyData(name);
    for (const char* font : {"14x9.fon", "8x9.fon", "8x8.fon", "4x6.fon"}) folder.CopyData(font);
    ASSERT_EQ(RunMapadapt(folder, {"MCG"}).exitCode, 0);
    const RunResult run = RunHeadless(folder, "frame 4\nkey Esc\n", {},
                                      {std::string("HELIOMAP_CLOCK=") + m.clock, "TZ=Asia/Tokyo"});
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    std::vector<DrawnText> texts;
    for (int n = 1; n <= 6; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "out/frame-%04d.txt", n);
      for (const DrawnText& t : TextsOf(folder, name)) texts.push_back(t);
    }
    const std::vector<ShippedPlace> places = ShippedPlaces(folder.Read("hmp1.dat"));
    ASSERT_FALSE(places.empty());
    std::tm when{};
    when.tm_year = m.year - 1900;
    when.tm_mon = m.month - 1;
    when.tm_mday = m.day;
    when.tm_hour = m.hour;
    when.tm_min = m.hour == 3 ? 30 : 0;
    const std::time_t moment = timegm(&when);
    // labels: the name and six blanks; the clock stands in the last five of them
    std::vector<DrawnText> labels;
    int rightClocks = 0;
    for (const ShippedPlace& p : places) {
      const std::string label = p.name + "      ";
      for (const DrawnText& t : texts) {
        if (t.text != label) continue;
        labels.push_back(t);
        const int clockX = t.x + 8 * static_cast<int>(label.size()) - 40;
        std::string shown;
        for (const DrawnText& c : texts) {
          if (c.x == clockX && c.y == t.y && c.text.size() == 5 && c.text[2] == ':') shown = c.text;
        }
        EXPECT_EQ(shown, LocalClock(p.tz, moment)) << p.name << " " << p.tz;
        rightClocks += shown == LocalClock(p.tz, moment);
        break;
      }
    }
    EXPECT_GE(rightClocks, 20);
    for (size_t i = 0; i < labels.size(); ++i) {
      for (size_t j = i + 1; j < labels.size(); ++j) {
        const DrawnText& a = labels[i];
        const DrawnText& b = labels[j];
        const int aw = 8 * static_cast<int>(a.text.size());
        const int bw = 8 * static_cast<int>(b.text.size());
        const bool apart = a.y + 8 < b.y || b.y + 8 < a.y || a.x + aw < b.x || b.x + bw < a.x;
        EXPECT_TRUE(apart) << a.text << " touches " << b.text;
      }
    }
    // the first place is the observer, and LOCAL shows the computer's zone
    bool home = false;
    bool local = false;
    for (const DrawnText& t : texts) {
      home = home || t.text.rfind(" " + places[0].name + " Sun rise/set=", 0) == 0;
      local = local || t.text.find(m.shown) != std::string::npos;
    }
    EXPECT_TRUE(home) << "the information line names " << places[0].name;
    EXPECT_TRUE(local) << m.shown;
  }
}

}  // namespace
}  // namespace e2e
