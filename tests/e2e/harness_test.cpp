// The headless harness itself: a wait that moves the clock, and settings or outputs that
// would otherwise let a run end as a success without having done what the test asked.
#include "e2e/harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace e2e {
namespace {

constexpr int kOutputFailure = 98;

void WriteConfig(const TempFolder& folder) {
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
}

TEST(HarnessWait, MovesTheClockOnAtOnceAndTheNextLinesFollow) {
  TempFolder folder;
  WriteConfig(folder);
  // the cycles run back to back, so the program never idles while the wait is pending
  const RunResult run = RunHeadless(folder, "frame 4\nwait 3600\nframe 6\nkey x\n", {"TIME"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(folder.Read("out/frame-0004.txt"), "236 191 2 00/03/20 12:00:00 GMT\n");
  EXPECT_EQ(folder.Read("out/frame-0006.txt"), "236 191 2 00/03/20 13:00:00 GMT\n");
  EXPECT_FALSE(folder.Exists("out/frame-0008.pbm")) << "x is typed soon after frame 6";
}

TEST(HarnessMaxFrames, ZeroAndMalformedCountsAreRefused) {
  for (const char* count : {"0", "-1", "ten", ""}) {
    TempFolder folder;
    WriteConfig(folder);
    const RunResult run =
        RunHeadless(folder, "", {}, {std::string("HELIOMAP_MAX_FRAMES=") + count});
    EXPECT_EQ(run.exitCode, 2) << count;
    EXPECT_NE(run.errors.find("HELIOMAP_MAX_FRAMES"), std::string::npos) << run.errors;
    EXPECT_FALSE(folder.Exists("out/frame-0001.pbm")) << count;
  }
}

TEST(HarnessOutput, AMissingFolderIsRefusedBeforeStartUp) {
  TempFolder folder;
  WriteConfig(folder);
  folder.Write("plain", "not a folder");
  for (const char* out :
       {"HELIOMAP_OUT=missing", "HELIOMAP_OUT=missing/deeper", "HELIOMAP_OUT=plain"}) {
    const RunResult run = RunHeadless(folder, "frame 3\nkey Esc\n", {}, {out});
    EXPECT_EQ(run.exitCode, 2) << out;
    EXPECT_NE(run.errors.find("HELIOMAP_OUT"), std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "") << "the program itself never started";
  }
}

TEST(HarnessOutput, AFrameThatCannotBeWrittenStopsTheRun) {
  TempFolder folder;
  WriteConfig(folder);
  std::filesystem::create_directories(folder.File("out"));
  // a full disk: the second frame's file is the device that is always full
  ASSERT_EQ(symlink("/dev/full", folder.File("out/frame-0002.pbm").c_str()), 0);
  const RunResult run = RunHeadless(folder, "frame 5\nkey Esc\n");
  EXPECT_EQ(run.exitCode, kOutputFailure) << run.errors;
  EXPECT_NE(run.errors.find("cannot write out/frame-0002.pbm"), std::string::npos) << run.errors;
  EXPECT_TRUE(folder.Exists("out/frame-0001.pbm"));
  EXPECT_FALSE(folder.Exists("out/frame-0003.pbm")) << "no frame after the failed one";
}

TEST(HarnessOutput, ASnapshotThatCannotBeWrittenMakesTheRunFail) {
  for (const char* snapshot :
       {"HELIOMAP_SNAPSHOT=/dev/full", "HELIOMAP_SNAPSHOT=missing/snap.png"}) {
    TempFolder folder;
    WriteConfig(folder);
    const RunResult run = RunHeadless(folder, "frame 3\nkey Esc\n", {}, {snapshot});
    EXPECT_EQ(run.exitCode, kOutputFailure) << snapshot;
    EXPECT_NE(run.errors.find("cannot write the snapshot"), std::string::npos) << run.errors;
  }
}

}  // namespace
}  // namespace e2e
