// The prompts' number scanner: numbers in their forms, defaults, separators, and the caret
// line under faulty numbers.
#include "frame/keys/scanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using frame::scannerState;

struct NumberCase {
  const char* line;
  double value;
  const char* marks;  // the mark line after one ReadNumber
};

TEST(NumberScanner, ReadsOneNumberOfALine) {
  const NumberCase cases[] = {
      {"1e2", 100, ""},
      {"e2", 100, ""},
      {"E-2", 0.01, ""},
      {"-.5", -0.5, ""},
      {"+2.25", 2.25, ""},
      {"12x", 0, " ^"},
      {"1 2", 1, ""},
      {"   7", 7, ""},
      {"", -3, ""},  // the default
      {"   ", -3, ""},
      {",5", -3, ""},  // an empty number before the separator
      {"12.", 12, ""},
      {"1e", 0, " ^"},
      {"1e+", 0, "  ^"},
      {"--1", 0, "^"},  // under the character before the faulty one
      {".", 0, "^"},
      {"x", 0, "^"},
      {"1.2.3", 0, "  ^"},
      {"1e400", 0, "    ^"},                                    // too large for a real
      {"1e99999999999999999999", 0, "                     ^"},  // 21 blanks
      {"0e99999999999999999999", 0, ""},
      {"1e-99999", 0, ""},
  };
  for (const NumberCase& c : cases) {
    frame::ResetScanner();
    frame::StartInputLine(c.line);
    EXPECT_DOUBLE_EQ(frame::ReadNumber(-3), c.value) << c.line;
    EXPECT_STREQ(scannerState.errorMarks, c.marks) << c.line;
  }
}

TEST(NumberScanner, SeparatorsEndNumbersAndTheLineEndGivesDefaults) {
  frame::ResetScanner();
  frame::StartInputLine("2001,7/4 : 12;30\\5");
  const double expected[] = {2001, 7, 4, 12, 30, 5, -1, -1};
  for (double value : expected) EXPECT_EQ(frame::ReadNumber(-1), value);
  EXPECT_TRUE(frame::EndOfInput(0));
  EXPECT_TRUE(scannerState.newLine);
}

TEST(NumberScanner, IntegersInSixteenBits) {
  const struct {
    const char* line;
    int16_t value;
    const char* marks;
  } cases[] = {
      {"2.5", 2, ""},  // halves to the even neighbour
      {"3.5", 4, ""},
      {"32767.3", 32767, ""},
      {"-32768.3", -32768, ""},
      {"32767.4", 99, "      ^"},
      {"70000", 99, "    ^"},
      {"-32768.4", 99, "       ^"},
      {"", 99, ""},
  };
  for (const auto& c : cases) {
    frame::ResetScanner();
    frame::StartInputLine(c.line);
    EXPECT_EQ(frame::ReadInteger(99), c.value) << c.line;
    EXPECT_STREQ(scannerState.errorMarks, c.marks) << c.line;
  }
}

TEST(NumberScanner, MarksOfSeveralFaultsStandUnderEachNumber) {
  frame::ResetScanner();
  frame::StartInputLine("1 2x 3 4y");
  EXPECT_EQ(frame::ReadNumber(0), 1);
  EXPECT_EQ(frame::ReadNumber(0), 0);
  // the scan stays on the faulty character: the next number there is faulty too, the same mark
  EXPECT_EQ(frame::ReadNumber(0), 0);
  EXPECT_STREQ(scannerState.errorMarks, "  ^^");
  EXPECT_FALSE(frame::EndOfInput(0));
}

TEST(NumberScanner, LongLinesAreCutAndTheirMarksStayInside) {
  frame::ResetScanner();
  const std::string line = "1e" + std::string(298, '9');
  frame::StartInputLine(line.c_str());
  EXPECT_EQ(std::string(scannerState.inputLine).size(), 255u);
  EXPECT_EQ(frame::ReadNumber(0), 0);  // an exponent of 253 digits is too large for a real
  EXPECT_EQ(std::string(scannerState.errorMarks), std::string(254, ' ') + "^");
  // faults at the end of a full line: the marks stop at 255 characters
  frame::ResetScanner();
  const std::string faults = std::string(254, '1') + "x";
  frame::StartInputLine(faults.c_str());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(frame::ReadNumber(0), 0);
  EXPECT_EQ(std::string(scannerState.errorMarks), std::string(253, ' ') + "^^");
}

}  // namespace
