// The help screens as a user sees them (the text screens the program waits on), the closing
// banner in the terminal at the end of every run, and the command line's own usage.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace e2e {
namespace {

using Screen = std::vector<std::string>;  // 25 rows, trailing blanks removed

const char kTopicFooter[] = " -------- press any key for main help menu ----";

std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Every screen-NNNN.txt of the run, in order.
std::vector<Screen> Screens(const TempFolder& folder) {
  std::vector<Screen> screens;
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "out/screen-%04d.txt", n);
    if (!folder.Exists(name)) break;
    const std::string text = folder.Read(name);
    Screen screen;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      screen.push_back(TrimRight(text.substr(start, end - start)));
      start = end + 1;
    }
    screens.push_back(screen);
  }
  return screens;
}

bool Shows(const Screen& screen, const std::string& text) {
  for (const std::string& row : screen) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

bool IsMenu(const Screen& screen) {
  return screen.size() == 25 && screen[5].rfind("  Produces ", 0) == 0;
}

RunResult RunHelp(const TempFolder& folder, const std::string& adapter, const std::string& script) {
  folder.Write("HMCONFIG.DAT", ConfigFor(adapter));
  return RunHeadless(folder, script, {"HELP"}, {"HELIOMAP_MAX_FRAMES=1"});
}

class HelpMenuHeader : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(HelpMenuHeader, NamesTheScreenAndTheCoprocessor) {
  const AdapterCase c = GetParam();
  TempFolder folder;
  const RunResult run = RunHelp(folder, c.adapter, "key Esc\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<Screen> screens = Screens(folder);
  ASSERT_EQ(screens.size(), 1u);
  // a modern processor counts as one with an 80387
  EXPECT_EQ(screens[0][5], "  Produces " + std::to_string(c.width) + "x" +
                               std::to_string(c.height) + " Monochrome Graphics on a " + c.adapter +
                               " with 80387");
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, HelpMenuHeader,
                         ::testing::Values(kAdapterCases[0], kAdapterCases[1]), AdapterCaseName);

TEST(HelpKeys, LetterInEitherCaseOrItsScanCodeOpensTheTopic) {
  // F7 arrives as the scan code 65, the code of "A"
  for (const char* key : {"a", "A", "F7"}) {
    TempFolder folder;
    // Space ends the topic page; a key typed as soon as Space has been read would be dropped
    // with the rest, so the menu's Esc is the one the used-up script gives
    const RunResult run =
        RunHelp(folder, "CGA", std::string("key ") + key + "\nwait 1\nkey Space\n");
    EXPECT_EQ(run.exitCode, 0) << key << run.errors;
    const std::vector<Screen> screens = Screens(folder);
    ASSERT_EQ(screens.size(), 3u) << key;
    EXPECT_TRUE(IsMenu(screens[0]));
    // the topic page: title block kept, the header as the window's first row, the page footer
    EXPECT_EQ(screens[1][0], screens[0][0]);
    EXPECT_EQ(screens[1][5], "[A] Getting started") << key;
    EXPECT_TRUE(Shows(screens[1], kTopicFooter)) << key;
    EXPECT_TRUE(IsMenu(screens[2])) << key << ": a key on the topic page brings the menu back";
  }
}

TEST(HelpKeys, KeysThatChooseNoTopicLeaveTheHelp) {
  // F1 is scan code 59 (";"), below "A"; Z has no topic; what follows goes to the map
  for (const char* key : {"F1", "Esc", "Enter", "Z"}) {
    TempFolder folder;
    // x quits the map; had the help waited for another key, it would have taken it
    const RunResult run = RunHelp(folder, "CGA", std::string("key ") + key + "\nwait 1\nkey x\n");
    EXPECT_EQ(run.exitCode, 0) << key << run.errors;
    const std::vector<Screen> screens = Screens(folder);
    ASSERT_EQ(screens.size(), 1u) << key << ": the help waited for another key";
    EXPECT_TRUE(IsMenu(screens[0]));
    EXPECT_TRUE(folder.Exists("out/frame-0001.pbm")) << key << ": the map follows";
  }
}

TEST(HelpKeys, TheKeyThatEndsATopicPageChoosesNoTopic) {
  // "b" ends the page of topic A; typed twice at once, the second "b" is dropped as well
  for (const char* keys : {"key b\n", "key b b\n"}) {
    TempFolder folder;
    const RunResult run =
        RunHelp(folder, "CGA", std::string("key a\nwait 1\n") + keys + "wait 1\nkey Esc\n");
    EXPECT_EQ(run.exitCode, 0) << keys << run.errors;
    const std::vector<Screen> screens = Screens(folder);
    // (reading a key that is already waiting writes a screen file too)
    ASSERT_GE(screens.size(), 3u) << keys;
    EXPECT_EQ(screens[1][5], "[A] Getting started");
    for (size_t i = 2; i < screens.size(); ++i) EXPECT_TRUE(IsMenu(screens[i])) << keys << i;
    for (const Screen& screen : screens) EXPECT_FALSE(Shows(screen, "[B]")) << keys;
  }
}

// The banner as the interactive help shows it: the title block, its first five rows.
std::string BannerOfTheHelp() {
  TempFolder folder;
  RunHelp(folder, "MCG", "key Esc\n");
  const std::vector<Screen> screens = Screens(folder);
  std::string banner;
  if (screens.empty()) return banner;
  for (int row = 0; row < 5; ++row) banner += screens[0][static_cast<size_t>(row)] + "\n";
  return banner;
}

TEST(ClosingBanner, EveryRunEndsWithItOnStandardOutput) {
  const std::string banner = BannerOfTheHelp();
  ASSERT_EQ(banner.rfind("  HELIOMAP", 0), 0u) << banner;
  struct Case {
    const char* name;
    std::vector<std::string> words;
    int interruptAfterMs;
    int exitCode;
    std::string after;  // what follows the banner's lines
  };
  const Case cases[] = {
      // the banner's own empty line, then the empty line of the shutdown
      {"a quit key", {}, 0, 0, "\n\n"},
      {"QUIT", {"QUIT"}, 0, 50, "\nAbnormal end to Heliomap, Error 50, Quit requested\n"},
      {"Ctrl-C", {}, 300, 255, "\n"},
      {"HELP first", {"HELP"}, 0, 0, "\n\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
    RunResult run;
    if (c.interruptAfterMs > 0) {
      for (const char* font : {"14x9.fon", "8x9.fon", "8x8.fon", "4x6.fon"}) folder.CopyData(font);
      run = e2e::Run(HELIOMAP_EXE, folder,
                     {"HELIOMAP_VIDEO=headless", "HELIOMAP_MAX_FRAMES=100000000"}, {},
                     c.interruptAfterMs);
    } else {
      run = RunHeadless(folder, "key Esc\n", c.words, {"HELIOMAP_MAX_FRAMES=2"});
    }
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << run.errors;
    const std::string ending = banner + c.after;
    ASSERT_GE(run.output.size(), ending.size()) << c.name << run.output;
    EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending) << c.name;
    EXPECT_EQ(run.output.find(banner), run.output.size() - ending.size())
        << c.name << ": the banner is written once, at the end";
  }
}

TEST(CommandLine, HelpWordsPrintTheUsageAndEndWithoutAWindow) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--help"}, {"-h"}, {"REV", "-h", "MAP3"}}) {
    TempFolder folder;
    folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
    const RunResult run = RunHeadless(folder, "", words);
    EXPECT_EQ(run.exitCode, 0) << words[0];
    EXPECT_EQ(run.output.rfind("Usage: heliomap [KEYWORD ...]\n", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("man heliomap"), std::string::npos);
    EXPECT_EQ(run.output.find("Abnormal"), std::string::npos);
    EXPECT_FALSE(folder.Exists("out/frame-0001.pbm")) << "no graphics for the usage";
  }
  // a word that merely begins like them is an ordinary (ignored) word
  TempFolder folder;
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
  const RunResult run = RunHeadless(folder, "", {"-help"}, {"HELIOMAP_MAX_FRAMES=1"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.find("Usage:"), std::string::npos);
  EXPECT_TRUE(folder.Exists("out/frame-0001.pbm"));
}

}  // namespace
}  // namespace e2e
