// HELIOMAP start-up, quit keys and the display configuration, run headless.
#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace e2e {
namespace {

// Each parameter is an adapter case: the adapter named in HMCONFIG.DAT and the frame width and
// height that adapter must produce.
class AdapterStartup : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterStartup, StartsWithTheAdaptersFrameSizeAndQuitsOnEachQuitKey) {
  // Each quit key gets a fresh folder and its own run, so a failure names the key that went wrong.
  for (const char* quit : {"Esc", "x", "X"}) {
    TempFolder folder;
    folder.Write("HMCONFIG.DAT", ConfigFor(GetParam().adapter));
    const RunResult run = RunHeadless(folder, std::string("frame 2\nkey ") + quit + "\n");
    EXPECT_EQ(run.exitCode, 0) << quit << "\n" << run.output << run.errors;
    Frame frame;
    ASSERT_TRUE(ReadFrame(folder.File("out/frame-0001.pbm"), frame));
    EXPECT_EQ(frame.width, GetParam().width);
    EXPECT_EQ(frame.height, GetParam().height);
    // Exit code 0 alone would also pass if HELIOMAP reported an error and then returned normally,
    // so the output is searched for the abnormal-end report as well.
    EXPECT_EQ(run.output.find("Abnormal end"), std::string::npos) << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(AllAdapters, AdapterStartup, ::testing::ValuesIn(kAdapterCases),
                         AdapterCaseName);

// Space is typed after frame 3 and must leave the run going past frame 6; Shift-F5 is typed after
// frame 6 and must end the run before frame 8 is written.
TEST(MainLoop, BlankDoesNothingAndShiftF5QuitsAsX) {
  TempFolder folder;
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
  const RunResult run = RunHeadless(folder, "frame 3\nkey Space\nframe 6\nkey S-F5\n");
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  EXPECT_TRUE(folder.Exists("out/frame-0006.pbm")) << "the blank did not end the run";
  EXPECT_FALSE(folder.Exists("out/frame-0008.pbm")) << "Shift-F5 did not end the run";
}

// Both keys of a case are typed in one pass, and the quit test sees only the last one. "x a"
// therefore keeps running, while "a x" and "x" quit before frame 6.
TEST(MainLoop, OnlyTheLastKeyTypedDuringAPassCountsForTheQuitTest) {
  const struct {
    const char* keys;
    bool quits;
  } cases[] = {
      {"key x a\n", false},  // x is handled, then a is read at the end of the pass
      {"key a x\n", true},
      {"key x\n", true},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
    const RunResult run =
        RunHeadless(folder, std::string("frame 3\n") + c.keys + "frame 8\nkey Esc\n");
    EXPECT_EQ(run.exitCode, 0) << c.keys << run.errors;
    EXPECT_EQ(folder.Exists("out/frame-0006.pbm"), !c.quits) << c.keys;
    // Esc after frame 8 must end every case before frame 10, so the cases that keep going still
    // end within the script.
    EXPECT_FALSE(folder.Exists("out/frame-0010.pbm")) << c.keys << ": Esc after frame 8";
  }
}

// The configuration is written under a lower-case name and must still be found; the ATT adapter is
// chosen because its 400-line frame height proves that the file was read.
TEST(DisplayConfiguration, LowerCaseFileNameIsFoundAsOnDos) {
  TempFolder folder;
  folder.Write("hmconfig.dat", ConfigFor("ATT"));
  const RunResult run = RunHeadless(folder, "frame 1\nkey Esc\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  Frame frame;
  ASSERT_TRUE(ReadFrame(folder.File("out/frame-0001.pbm"), frame));
  EXPECT_EQ(frame.height, 400);
}

// Each case leaves HMCONFIG.DAT absent or broken. The two number-field cases put "x" or 99999
// where the valid file holds 4 and 16006, and the cut case drops the valid file's last six
// characters. An empty script suffices because the run must stop before any frame with code 50 and
// exactly this message.
TEST(DisplayConfiguration, InvalidFilesStopWithCode50BeforeGraphics) {
  const std::string valid = ConfigFor("CGA");
  const struct {
    const char* name;
    std::string contents;
    bool present;
  } cases[] = {
      {"missing", "", false},
      {"empty", "", true},
      {"letters where a number belongs",
       "CGA\r\n 639 199   1   x     16006\r\n   5   2   7   4\r\n 183 191\r\n", true},
      {"ends after line 2", "CGA\r\n 639 199   1   4     16006\r\n", true},
      {"ends before the last number", valid.substr(0, valid.size() - 6), true},
      {"number out of range",
       "CGA\r\n 639 199   1   4     99999\r\n   5   2   7   4\r\n 183 191\r\n", true},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    if (c.present) folder.Write("HMCONFIG.DAT", c.contents);
    const RunResult run = RunHeadless(folder, "");
    EXPECT_EQ(run.exitCode, 50) << c.name;
    EXPECT_EQ(run.output, "Invalid HMCONFIG.DAT file.  Rerun MAPADAPT.EXE\n") << c.name;
    EXPECT_FALSE(folder.Exists("out/frame-0001.pbm")) << c.name << ": graphics were entered";
  }
}

// The adapter line carries extra words, the file uses bare line feeds, and REV and LINE15 follow
// the four numeric lines; the reader must skip all of these and start normally.
TEST(DisplayConfiguration, KeywordLinesAndExtraTextDoNotDisturbTheReader) {
  TempFolder folder;
  folder.Write(
      "HMCONFIG.DAT",
      "MCGA with more text\n 639 479   2   5     38406\n   5   5   7   7\n 451 465\nREV\nLINE15\n");
  const RunResult run = RunHeadless(folder, "frame 1\nkey Esc\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

// The driver field is 99 where a valid CGA line holds 1. The output must begin with the graphics
// error line and then hold "Invalid device driver" on a later line, with exit code 3.
TEST(DisplayConfiguration, UnknownDriverIsAGraphicsErrorWithCode3) {
  TempFolder folder;
  folder.Write("HMCONFIG.DAT",
               "CGA\r\n 639 199  99   4     16006\r\n   5   2   7   4\r\n 183 191\r\n");
  const RunResult run = RunHeadless(folder, "");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.output.rfind("graphics error number -4 from initialize\n", 0), 0u) << run.output;
  EXPECT_NE(run.output.find("\nInvalid device driver"), std::string::npos) << run.output;
}

// The frame limit is set so high that it cannot end the run; the test expects code 255 and no
// abnormal-end report.
TEST(Shutdown, CtrlCActsAsCtrlBreakWithCode255AndNoReport) {
  TempFolder folder;
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
  for (const char* font : {"14x9.fon", "8x9.fon", "8x8.fon", "4x6.fon"}) folder.CopyData(font);
  const RunResult run = e2e::Run(
      HELIOMAP_EXE, folder, {"HELIOMAP_VIDEO=headless", "HELIOMAP_MAX_FRAMES=100000000"}, {}, 300);
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.output.find("Abnormal end"), std::string::npos) << run.output;
}

// With an empty script, HELIOMAP_MAX_FRAMES=7 types Escape after frame 7 is written, so frame 8
// never appears.
TEST(Harness, MaxFramesTypesEscape) {
  TempFolder folder;
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
  const RunResult run = RunHeadless(folder, "", {}, {"HELIOMAP_MAX_FRAMES=7"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(folder.Exists("out/frame-0007.pbm"));
  EXPECT_FALSE(folder.Exists("out/frame-0008.pbm"));
}

TEST(Harness, WrongScriptLineStopsBeforeStartUp) {
  TempFolder folder;
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
  const RunResult run = RunHeadless(folder, "frame 1\nkey NoSuchKey\n");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("line 2"), std::string::npos) << run.errors;
  EXPECT_FALSE(folder.Exists("out/frame-0001.pbm"));
}

// A PNG file begins with an 8-byte signature whose bytes 1 to 3 spell "PNG"; the size check keeps
// substr within that signature.
TEST(Harness, SnapshotHoldsTheLastFrameAsPng) {
  TempFolder folder;
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
  const RunResult run =
      RunHeadless(folder, "frame 3\nkey Esc\n", {}, {"HELIOMAP_SNAPSHOT=snap.png"});
  EXPECT_EQ(run.exitCode, 0);
  const std::string png = folder.Read("snap.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

}  // namespace
}  // namespace e2e
