// The packed help text and its reader: the whole text back exactly, codes across byte
// boundaries, shifts, the end of the text, the topic table, the keywords the topics explain,
// the menu's header line and the colours of the screens.
#include "frame/help/help.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/command/interpreter.h"
#include "platform/system.h"
#include "platform/textscreen.h"

namespace {

using frame::helpState;

std::string ReadLine() {
  char line[frame::kHelpLineLength + 1];
  frame::ReadHelpLine(line);
  return line;
}

const std::string kEndOfText(1, '\x1a');

// Every line of the built-in text, from the title to the last "[" line.
std::vector<std::string> AllLines() {
  frame::ResetHelp();
  std::vector<std::string> lines;
  for (std::string line = ReadLine(); line != kEndOfText; line = ReadLine()) {
    lines.push_back(line);
    if (lines.size() > 5000) break;  // a reader that never ends fails below, not here
  }
  return lines;
}

TEST(HelpText, DecodesToTheSourceExactlyAndThenEndsForEver) {
  std::ifstream in(HELP_TEXT_SOURCE, std::ios::binary);
  std::stringstream source;
  source << in.rdbuf();
  ASSERT_FALSE(source.str().empty());
  std::string decoded;
  for (const std::string& line : AllLines()) {
    EXPECT_LE(line.size(), 80u) << line;
    decoded += line + "\n";
  }
  EXPECT_EQ(decoded, source.str());
  const frame::HelpPosition end = helpState.position;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(frame::NextHelpCode(), frame::kHelpEndOfText);
    EXPECT_EQ(ReadLine(), kEndOfText);
  }
  EXPECT_EQ(helpState.position.byteIndex, end.byteIndex) << "the end does not advance";
  EXPECT_EQ(helpState.position.bitOffset, end.bitOffset);
}

// A small stream with its own table. Row 0: code 0 shifts to row 1, 1 'a', 2 'b', 3 end of
// line, 4 end of text, 5 a control code 7. Row 1: code 0 shifts to row 0, 1 'A', 2 'B', 3 end
// of line, 4 end of text. Every other entry is a blank.
class SmallStream : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& row : table_) {
      for (uint8_t& entry : row) entry = ' ';
    }
    const uint8_t row0[] = {1, 'a', 'b', 13, 26, 7};
    const uint8_t row1[] = {0, 'A', 'B', 13, 26};
    for (int i = 0; i < 6; ++i) table_[0][i] = row0[i];
    for (int i = 0; i < 5; ++i) table_[1][i] = row1[i];
    table_[2][0] = 0;
    frame::ResetHelp();
  }
  void TearDown() override { frame::ResetHelp(); }
  void Use(const std::vector<uint8_t>& bytes) {
    bytes_ = bytes;
    frame::UseHelpText(
        frame::PackedHelp{bytes_.data(), static_cast<int>(bytes_.size()), table_, topics_});
  }
  uint8_t table_[frame::kHelpCodeRows][frame::kHelpCodesPerRow];
  frame::HelpPosition topics_[frame::kHelpTopicCount] = {};
  std::vector<uint8_t> bytes_;
};

TEST_F(SmallStream, CodesAcrossByteBoundariesAndShifts) {
  // 00001 00010 00000 00001 00011 00100: 'a', 'b' (bits 5 to 9), shift to row 1, 'A' (bits
  // 15 to 19: the last bit of byte 2 and four of byte 3), end of line, end of text
  Use({0x08, 0x80, 0x11, 0x90});
  struct Step {
    uint8_t code;
    uint16_t shiftState, byteIndex, bitOffset;  // where the reader stands afterwards
  };
  const Step steps[] = {{'a', 0, 1, 5}, {'b', 0, 2, 2}, {'A', 1, 3, 4},
                        {13, 1, 4, 1},  {26, 1, 4, 1},  {26, 1, 4, 1}};
  for (const Step& step : steps) {
    EXPECT_EQ(frame::NextHelpCode(), step.code);
    EXPECT_EQ(helpState.position.shiftState, step.shiftState) << int(step.code);
    EXPECT_EQ(helpState.position.byteIndex, step.byteIndex) << int(step.code);
    EXPECT_EQ(helpState.position.bitOffset, step.bitOffset) << int(step.code);
  }
  frame::GoToHelpStart();
  EXPECT_EQ(ReadLine(), "abA");
  EXPECT_EQ(ReadLine(), kEndOfText);
  EXPECT_EQ(ReadLine(), kEndOfText);
}

TEST_F(SmallStream, OtherControlCodesEndALineOrStandAlone) {
  // 00001 00101 00101 00100: 'a', code 7 (ends the line), code 7 (a line of its own), end
  Use({0x09, 0x4a, 0x40});
  EXPECT_EQ(ReadLine(), "a");
  EXPECT_EQ(ReadLine(), std::string(1, '\x07'));
  EXPECT_EQ(ReadLine(), kEndOfText);
}

TEST_F(SmallStream, AStreamCutShortEndsTheTextInsteadOfReadingOn) {
  // 'a', then zero bits: a shift to row 1 and nothing after it
  Use({0x08});
  EXPECT_EQ(frame::NextHelpCode(), 'a');
  EXPECT_EQ(frame::NextHelpCode(), frame::kHelpEndOfText);
  EXPECT_EQ(frame::NextHelpCode(), frame::kHelpEndOfText);
}

TEST(HelpText, LayoutMenuAndTopicsFitTheHelpWindow) {
  const std::vector<std::string> lines = AllLines();
  ASSERT_GT(lines.size(), 10u);
  EXPECT_NE(lines[0][0], '[');
  size_t at = 8;  // title, four lines, three lines
  int footers = 0, menuLines = 0;
  for (; at < lines.size() && lines[at][0] != '['; ++at) {
    if (lines[at][0] == '$') {
      ++footers;
    } else {
      ++menuLines;
    }
  }
  EXPECT_EQ(footers, 1);
  // the window holds 20 rows: the header line, the lines and the footer (or page footer)
  EXPECT_LE(menuLines, 18);
  int topicLines = 0;
  for (++at; at < lines.size(); ++at) {
    if (lines[at][0] == '[') {
      EXPECT_LE(topicLines, 18) << "topic before " << lines[at];
      topicLines = 0;
    } else {
      ++topicLines;
    }
  }
  EXPECT_EQ(lines.back()[0], '[');
}

TEST(HelpText, EachLetterLeadsToItsTopicOrToTheTitle) {
  const std::vector<std::string> lines = AllLines();
  int topics = 0;
  for (int letter = 0; letter < frame::kHelpTopicCount; ++letter) {
    helpState.position = helpState.text.topics[letter];
    const std::string line = ReadLine();
    const std::string mark = std::string("[") + char('A' + letter) + "]";
    if (line[0] == '[') {
      EXPECT_EQ(line.substr(0, 3), mark);
      ++topics;
    } else {
      EXPECT_EQ(line, lines[0]) << mark << " without a topic leads to the start";
    }
  }
  EXPECT_GE(topics, 12);
}

// The keywords a topic names, recognised as the interpreter recognises a typed word.
std::set<int> KeywordsNamed(const std::vector<std::string>& lines) {
  std::set<int> codes;
  for (const std::string& line : lines) {
    size_t i = 0;
    while (i < line.size()) {
      if (line[i] == '?') codes.insert(command::keyword::Question);
      if (!std::isalnum(static_cast<unsigned char>(line[i]))) {
        ++i;
        continue;
      }
      size_t end = i;
      bool upper = true;
      while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]))) {
        upper = upper && !std::islower(static_cast<unsigned char>(line[end]));
        ++end;
      }
      const std::string word = line.substr(i, end - i);
      i = end;
      if (!upper) continue;  // ordinary words of the text
      command::SetParameter(word.c_str());
      const uint8_t code = command::InterpretKeyword(false);
      if (code >= 2) codes.insert(code);
      for (int k = 2; k <= 65; ++k) {  // a word the table shadows (TIMEB) is named as written
        std::string keyword = command::KeywordText(static_cast<uint8_t>(k));
        keyword.erase(keyword.find_last_not_of(' ') + 1);
        if (word == keyword) codes.insert(k);
      }
    }
  }
  return codes;
}

TEST(HelpText, TheTopicsExplainEveryKeyword) {
  const std::vector<std::string> lines = AllLines();
  size_t firstTopic = 8;
  while (firstTopic < lines.size() && lines[firstTopic][0] != '[') ++firstTopic;
  const std::set<int> named =
      KeywordsNamed(std::vector<std::string>(lines.begin() + firstTopic, lines.end()));
  for (int code = 2; code <= 65; ++code) {
    EXPECT_TRUE(named.count(code)) << command::KeywordText(static_cast<uint8_t>(code));
  }
}

TEST(HelpHeader, NamesTheScreenAndTheCoprocessor) {
  using platform::Coprocessor;
  struct Case {
    int maxX, maxY;
    const char* adapter;
    Coprocessor coprocessor;
    const char* line;
  };
  const Case cases[] = {
      {639, 199, "CGA", Coprocessor::None,
       "  Produces 640x200 Monochrome Graphics on a CGA without 80x87"},
      {639, 479, "MCG", Coprocessor::I80387,
       "  Produces 640x480 Monochrome Graphics on a MCG with 80387"},
      {719, 347, "HGC", Coprocessor::I8087,
       "  Produces 720x348 Monochrome Graphics on a HGC with 8087"},
      {719, 349, "327", Coprocessor::I80287,
       "  Produces 720x350 Monochrome Graphics on a 327 with 80287"},
      {639, 349, "EGA", Coprocessor::I80387,
       "  Produces 16 Color EGA/VGA/800x600 Graphics on a Hi-Res monitor with 80387"},
  };
  for (const Case& c : cases) {
    char line[frame::kHelpLineLength + 1];
    frame::FormatHelpHeader(line, c.maxX, c.maxY, c.adapter, c.coprocessor);
    EXPECT_STREQ(line, c.line);
  }
}

// The help screens on the headless text screen, with a script of typed keys.
class HelpScreen : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    char pattern[] = "/tmp/heliomap-help-XXXXXX";
    folder_ = mkdtemp(pattern);
    const std::string path = folder_ + "/script";
    std::ofstream(path) << script;
    setenv("HELIOMAP_VIDEO", "headless", 1);
    setenv("HELIOMAP_SCRIPT", path.c_str(), 1);
    unsetenv("HELIOMAP_OUT");
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    platform::InitPlatform(1, argv, "test");
    frame::ResetHelp();
  }
  void TearDown() override {
    unsetenv("HELIOMAP_SCRIPT");
    std::filesystem::remove_all(folder_);
  }
  static uint8_t Attribute(int row, int column) {
    return platform::TextScreenCells()[(row - 1) * platform::kTextColumns + column - 1].attribute;
  }
  static std::string Row(int row) {
    char lines[platform::kTextRows][platform::kTextColumns + 1];
    platform::TextScreenLines(lines);
    return lines[row - 1];
  }
  std::string folder_;
};

TEST_F(HelpScreen, InteractiveColoursAndTheWayOut) {
  // the footer stands below the title block (5 rows), the header line and the menu's lines
  int footerRow = 5 + 1 + 1;
  const std::vector<std::string> lines = AllLines();
  for (size_t at = 8; at < lines.size() && lines[at][0] != '['; ++at) {
    if (lines[at][0] != '$') ++footerRow;
  }
  Start("key Esc\n");
  frame::ShowHelp(frame::HelpMode::Interactive, 639, 199, "CGA");
  const uint8_t expected[] = {16 + 14, 16 + 10, 16 + 11, 16 + 11, 16 + 11, 16 + 14};
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(Attribute(row, 1), expected[row - 1]) << row;
  EXPECT_EQ(Row(6).rfind("  Produces 640x200 Monochrome Graphics on a CGA with", 0), 0u);
  // leaving clears the footer's row (79 blanks on blue) and gives the whole screen back
  EXPECT_EQ(Row(footerRow), std::string(80, ' '));
  EXPECT_EQ(Attribute(footerRow, 79), 16 + 14);
  EXPECT_EQ(Row(footerRow - 1).substr(0, 2), "  ") << "a menu line stands above it";
  EXPECT_NE(Row(footerRow - 1), std::string(80, ' '));
  EXPECT_EQ(platform::WhereY(), footerRow);
  EXPECT_EQ(platform::WhereX(), 1);
  EXPECT_EQ(platform::TextAttribute(), 14);
  platform::GotoXY(1, 1);
  EXPECT_EQ(platform::WhereY(), 1) << "the window is the whole screen again";
}

TEST_F(HelpScreen, BannerIsTheTitleTheThirdOfFourAndThreeLinesOnBlack) {
  const std::vector<std::string> lines = AllLines();
  Start("");
  // as when an error ends the program inside the help: its window is still set
  platform::SetTextWindow(1, 10, platform::kTextColumns, platform::kTextRows);
  frame::ShowHelp(frame::HelpMode::ClosingBanner, 639, 199, "CGA");
  const uint8_t expected[] = {14, 10, 11, 11, 11};
  const size_t shown[] = {0, 3, 5, 6, 7};
  for (int row = 1; row <= 5; ++row) {
    EXPECT_EQ(Attribute(row, 1), expected[row - 1]) << row;
    std::string text = Row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, lines[shown[row - 1]]);
  }
  EXPECT_EQ(Row(6), std::string(80, ' '));
  EXPECT_EQ(platform::WhereY(), 7) << "the banner ends with an empty line";
}

}  // namespace
