// Names that stand for a pipe or a device instead of a file: HELIOMAP treats them as files
// that cannot be opened and never waits on them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST(SpecialFiles, APipeOrADeviceInPlaceOfAFileNeverHoldsHeliomap) {
  const struct {
    const char* name;
    bool pipe;  // else a link to /dev/zero
    int exitCode;
    const char* output;  // what the output holds
  } cases[] = {
      // a parameter file that cannot be opened is no parameter file
      {"heliomap.dat", true, 0, ""},
      {"heliomap.dat", false, 0, ""},
      {"HMCONFIG.DAT", true, 50, "Invalid HMCONFIG.DAT file.  Rerun MAPADAPT.EXE\n"},
      {"HMCONFIG.DAT", false, 50, "Invalid HMCONFIG.DAT file.  Rerun MAPADAPT.EXE\n"},
      // the CGA's status line font
      {"8x8.fon", true, 5, "Abnormal end to Heliomap, Error 5, File access denied"},
      {"8x8.fon", false, 5, "Abnormal end to Heliomap, Error 5, File access denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.pipe ? " as a pipe" : " as /dev/zero"));
    TempFolder folder;
    // an installation with a map, so that the status line needs its font
    folder.CopyData("MAP1.EGA");
    ASSERT_EQ(RunMapadapt(folder, {"cga"}).exitCode, 0);
    for (const char* font : {"14x9.fon", "8x9.fon", "8x8.fon", "4x6.fon"}) folder.CopyData(font);
    fs::remove(folder.File(c.name));
    if (c.pipe) {
      ASSERT_EQ(mkfifo(folder.File(c.name).c_str(), 0644), 0);
    } else {
      fs::create_symlink("/dev/zero", folder.File(c.name));
    }
    fs::create_directories(folder.File("out"));
    folder.Write(".script", "frame 4\nkey Esc\n");  // the status line is drawn by then
    RunOptions options;
    options.timeoutMs = 20000;
    const RunResult run =
        e2e::Run(HELIOMAP_EXE, folder,
                 {"HELIOMAP_VIDEO=headless", "HELIOMAP_OUT=out", "HELIOMAP_SCRIPT=.script",
                  "HELIOMAP_CLOCK=2000-03-20 12:00:00"},
                 {}, options);
    ASSERT_FALSE(run.timedOut) << "HELIOMAP waited on the special file";
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output << run.errors;
    if (c.output[0] == '\0') {
      EXPECT_TRUE(folder.Exists("out/frame-0002.pbm")) << run.output;
    } else {
      EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
  }
}

}  // namespace
}  // namespace e2e
