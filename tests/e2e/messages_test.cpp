// Messages a user can act on: after the program's own line, a second line on standard error
// says which file is missing, or which folder was searched for the display configuration and
// how to get one.
#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace e2e {
namespace {

TEST(Messages, FileNotFoundNamesTheMissingFileOnStandardError) {
  TempFolder folder;
  folder.Write("HMCONFIG.DAT", ConfigFor("MCG"));
  for (const char* font : {"8x9.fon", "8x8.fon", "4x6.fon"}) folder.CopyData(font);  // no 14x9
  const RunResult run = e2e::Run(HELIOMAP_EXE, folder, {"HELIOMAP_VIDEO=headless"}, {});
  EXPECT_NE(run.output.find("Abnormal end to Heliomap, Error 2, File not found\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.errors, "HELIOMAP found no file 14x9.fon in " + folder.path() + "\n");
}

TEST(Messages, MissingConfigurationSaysWhereItWasSoughtAndHowToPrepareAFolder) {
  struct Case {
    const char* name;
    bool present;
    const char* hint;
  };
  const Case cases[] = {
      {"missing", false,
       ": start HELIOMAP in a folder that MAPADAPT prepared (bash scripts/run.sh prepares run/ "
       "in the source folder and starts it there).\n"},
      {"not MAPADAPT's", true, " is not as MAPADAPT writes it: run mapadapt there again"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    if (c.present) folder.Write("HMCONFIG.DAT", "CGA\r\n");
    const RunResult run = RunHeadless(folder, "");
    EXPECT_EQ(run.exitCode, 50) << c.name;
    EXPECT_EQ(run.output, "Invalid HMCONFIG.DAT file.  Rerun MAPADAPT.EXE\n") << c.name;
    const std::string where =
        (c.present ? "HMCONFIG.DAT in " : "No HMCONFIG.DAT in ") + folder.path();
    EXPECT_EQ(run.errors.rfind(where + c.hint, 0), 0u) << c.name << ": " << run.errors;
  }
}

}  // namespace
}  // namespace e2e
