// The number attached to a keyword and the split of a text into fields.
#include "state/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case reads field n, where fields are counted by slashes. Inside a field, the digits, signs
// and points from anywhere in the text are gathered and joined, so "MAP1 2" gives 12 and "1E3"
// gives 13. A joined run that is not one signed decimal gives 0, as "1-2" and "1.2.3" do. Two
// slashes in a row make an empty field, so in "12//34" the 34 is field 3.
TEST(NumberField, JoinsTheDigitsSignsAndPointsOfOneSlashField) {
  const struct {
    const char* text;
    int n;
    double value;
  } cases[] = {
      {"LINE15", 1, 15},
      {"TLINC-10", 1, -10},
      {"MAP", 1, 0},
      {"SUNA+5", 1, 5},  // the plus sign is skipped
      {"SUNA -0.833", 1, -0.833},
      {"MAP1 2", 1, 12},
      {"1E3", 1, 13},
      {"A1/2/3", 1, 1},
      {"A1/2/3", 2, 2},
      {"A1/2/3", 3, 3},
      {"A1/2/3", 4, 0},
      {"A1/2/3", 0, 0},
      {"/5", 1, 0},
      {"/5", 2, 5},
      {"X5/", 1, 5},
      {"12//34", 3, 34},
      {".5", 1, 0.5},
      {"5.", 1, 5},
      {"-.25", 1, -0.25},
      // not a number: 0
      {"1-2", 1, 0},
      {"--1", 1, 0},
      {"1.2.3", 1, 0},
      {"-", 1, 0},
      {".", 1, 0},
      {"-.", 1, 0},
      {"", 1, 0},
  };
  for (const auto& c : cases) {
    // The message names the text and the field number, so a failing row can be found among the
    // cases.
    EXPECT_DOUBLE_EQ(command::NumberField(c.text, c.n), c.value) << c.text << " field " << c.n;
  }
}

// Eighty nines are gathered into one value. The expectation is 1e80 because 10^80 - 1 lies within
// the four units in the last place that EXPECT_DOUBLE_EQ allows.
TEST(NumberField, LongRunsOfDigitsStayFinite) {
  const std::string digits(80, '9');
  EXPECT_DOUBLE_EQ(command::NumberField(digits.c_str(), 1), 1e80);
}

// One expected split. ExpectSplit treats every field past the listed ones as empty. It treats
// every separator past the listed ones as a blank.
struct SplitCase {
  std::string text;
  std::vector<std::string> fields;
  std::string separators;  // one per field
};

// Checks all kFieldCount fields, not only the listed ones, so text left over from an earlier split
// fails the test. fieldSeparators is indexed from 1, as FieldText is.
void ExpectSplit(const SplitCase& c) {
  command::SplitFields(c.text.c_str());
  for (int f = 1; f <= command::kFieldCount; ++f) {
    const size_t i = static_cast<size_t>(f - 1);
    const std::string field = i < c.fields.size() ? c.fields[i] : "";
    const char separator = i < c.separators.size() ? c.separators[i] : ' ';
    EXPECT_EQ(command::FieldText(f), field) << '"' << c.text << "\" field " << f;
    EXPECT_EQ(command::fieldSeparators[f], separator) << '"' << c.text << "\" field " << f;
  }
}

// Blanks, tabs, carriage returns, slashes and colons all separate fields, and a run of them makes
// one boundary. A first field with no separator before it records a blank, as "A:B" does. A text
// made only of separators gives no field at all.
TEST(SplitFields, FieldsAndTheSeparatorBeforeEach) {
  const SplitCase cases[] = {
      {"  ZONE  EST/EST", {"ZONE", "EST", "EST"}, "  /"},
      {"ZONE EST EST -5 EDT -4 88/04/03/02 88/10/30/02",
       {"ZONE", "EST", "EST", "-5", "EDT", "-4", "88", "04", "03", "02", "88", "10", "30", "02"},
       "       /// ///"},
      {"/A", {"A"}, "/"},
      {"A:B\tC  \r D", {"A", "B", "C", "D"}, " :\t "},
      {"a /: b", {"a", "b"}, "  "},  // the last separator of the run
      {"", {}, ""},
      {" / : ", {}, ""},
      {"\xE9t\xE9 x", {"\xE9t\xE9", "x"}, "  "},  // characters above 127 are no separators
      {"EQUI 00/03/20 07:35:00", {"EQUI", "00", "03", "20", "07", "35", "00"}, "  // ::"},
  };
  for (const auto& c : cases) ExpectSplit(c);
}

// A field longer than 20 characters keeps its first 20. Field 20 takes every later field joined,
// with no separators between them.
TEST(SplitFields, LongFieldsAreCutAndField20TakesTheRest) {
  ExpectSplit({std::string(25, 'a') + " b", {std::string(20, 'a'), "b"}, "  "});
  std::string text;
  // Numbers 1 to 25 are written with a blank after each odd number and a slash after each even
  // one. So field i (for i >= 2) has a blank before it when i is even and a slash when i is odd.
  for (int i = 1; i <= 25; ++i) text += std::to_string(i) + (i % 2 ? " " : "/");
  SplitCase many;
  many.text = text;
  for (int i = 1; i <= 19; ++i) many.fields.push_back(std::to_string(i));
  many.fields.push_back("202122232425");
  for (int i = 1; i <= 19; ++i) many.separators += i == 1 || i % 2 == 0 ? ' ' : '/';
  many.separators += '/';  // the separator before "25", the last one of field 20
  ExpectSplit(many);
  // joined, field 20 is still cut at 20 characters
  std::string longTail;
  // Nineteen one-letter fields come first, then three words of 10, 10 and 6 letters. Joined, these
  // would make a 26-character field 20, so the last six letters are dropped.
  for (int i = 1; i <= 19; ++i) longTail += "x ";
  longTail += "abcdefghij klmnopqrst uvwxyz";
  command::SplitFields(longTail.c_str());
  EXPECT_EQ(command::FieldText(20), "abcdefghijklmnopqrst");
}

TEST(SplitFields, EmptyFieldsHoldBlanksInTheirFirstSixPositions) {
  // a long split first, so that nothing of it may show through the empty fields of the next
  command::SplitFields("abcdefghij/klmnopqrst/uvwxyz/0123456789");
  command::SplitFields("A BC DEFGHIJ");
  EXPECT_EQ(std::string(command::fields[1].text), "A");
  EXPECT_EQ(std::string(command::fields[2].text), "BC");
  EXPECT_EQ(std::string(command::fields[3].text), "DEFGHIJ");
  for (int f = 4; f <= command::kFieldCount; ++f) {
    EXPECT_EQ(command::fields[f].length, 0) << f;
    // Building the string with a length of 6 reads exactly six characters, whether or not a
    // terminator comes first.
    EXPECT_EQ(std::string(command::fields[f].text, 6), "      ") << f;
    EXPECT_EQ(command::fields[f].text[0], ' ') << "a test of the first character sees a blank";
  }
  // An empty text clears field 1 in the same way: its length is 0 and it holds six blanks.
  command::SplitFields("");
  EXPECT_EQ(command::fields[1].length, 0);
  EXPECT_EQ(std::string(command::fields[1].text, 6), "      ");
}

TEST(SplitFields, ASplitForgetsTheFieldsOfTheOneBefore) {
  // Five fields first, then a one-field split. ExpectSplit needs fields 2 to 20 empty, so none of
  // b to e may survive.
  command::SplitFields("a/b/c/d/e");
  ExpectSplit({"x", {"x"}, " "});
}

}  // namespace
