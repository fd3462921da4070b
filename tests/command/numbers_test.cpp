// The decimal real conversion of keyword arguments and descriptor fields.
#include "state/numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParseReal, ConvertsDecimalRealsAndGivesZeroForAnythingElse) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"90", 90.0},
      {"-180", -180.0},
      {"+45", 45.0},
      {"   12.25", 12.25},
      {".5", 0.5},
      {"5.", 5.0},
      {"-.5", -0.5},
      {"1E3", 1000.0},
      {"1e3", 1000.0},
      {"  -2.5e-1", -0.25},
      {"2.5E+2", 250.0},
      {"007", 7.0},
      // not convertible
      {"", 0.0},
      {"   ", 0.0},
      {"-", 0.0},
      {".", 0.0},
      {"-.", 0.0},
      {"--1", 0.0},
      {"1-2", 0.0},
      {"1.2.3", 0.0},
      {"12 ", 0.0},
      {"1 2", 0.0},
      {"\t5", 0.0},
      {"1e", 0.0},
      {"1e+", 0.0},
      {"e5", 0.0},
      {"abc", 0.0},
      {"12abc", 0.0},
      {"0x10", 0.0},
      {"inf", 0.0},
      {"nan", 0.0},
      {"1e400", 0.0},  // beyond the range of a double
  };
  for (const auto& c : cases) {
    EXPECT_EQ(command::ParseReal(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ParseReal, TakesOnlyTheGivenLength) {
  const std::string text = "12345";
  EXPECT_EQ(command::ParseReal(text.c_str(), 3), 123.0);
  EXPECT_EQ(command::ParseReal(text.c_str(), 0), 0.0);
  // a zero byte inside the length is a character that does not belong to a number
  const char withZero[] = {'9', '0', '\0', '\0'};
  EXPECT_EQ(command::ParseReal(withZero, 4), 0.0);
  EXPECT_EQ(command::ParseReal(withZero, 2), 90.0);
}

}  // namespace
