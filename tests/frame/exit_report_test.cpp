// The exit report's line for each kind of exit code.
#include <gtest/gtest.h>

#include <string>

#include "frame/heliomap.h"

namespace {

std::string ReportFor(int code) {
  char line[128];
  frame::FormatExitReport(code, line, sizeof line);
  return line;
}

TEST(ExitReport, LinesForCodes) {
  const struct {
    int code;
    const char* line;
  } cases[] = {
      {0, ""},
      {-1, ""},
      {255, ""},
      {2, "Abnormal end to Heliomap, Error 2, File not found"},
      {3, "Abnormal end to Heliomap, Error 3, Path not found"},
      {50, "Abnormal end to Heliomap, Error 50, Quit requested"},
      {100, "Abnormal end to Heliomap, Error 100, Disk read error"},
      {202, "Abnormal end to Heliomap, Error 202, Stack overflow error"},
      {209, "Abnormal end to Heliomap, Error 209, Overlay file read error"},
      {99, "Abnormal end to Heliomap, Error 99 ????"},
      {7, "Abnormal end to Heliomap, Error 7 ????"},
      {254, "Abnormal end to Heliomap, Error 254 ????"},
      // the search looks only at the last three digits, as the table is searched as text
      {1002, "Abnormal end to Heliomap, Error 1002, File not found"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportFor(c.code), c.line) << c.code;
}

}  // namespace
