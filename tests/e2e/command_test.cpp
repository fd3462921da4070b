// Keywords from the parameter files and the command line at start-up, run headless.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"

namespace e2e {
namespace {

// Columns: zone name, standard label, daylight label, standard offset and daylight offset.
const std::string kGmtLine = "     GMT     GMT     GMT   0.00   0.00\n";
const std::string kQuitReport = "Abnormal end to Heliomap, Error 50, Quit requested\n";

// A folder with a CGA configuration whose keyword lines follow the four configuration lines.
void Prepare(const TempFolder& folder, const std::string& configKeywords,
             const std::string& parameterFile) {
  // ConfigFor gives the four configuration lines; any keyword lines must follow them.
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA") + configKeywords);
  // An empty parameterFile means that no HELIOMAP.DAT is written at all.
  if (!parameterFile.empty()) folder.Write("HELIOMAP.DAT", parameterFile);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Searching again from at + 1 counts overlapping matches too: "aa" in "aaa" counts 2.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// rfind(..., 0) == 0 checks that the output starts with the list: the three default zones 0 to 2
// are printed before the frame file shows that graphics started.
TEST(StartupKeywords, ZoneListOnTheCommandLineComesBeforeGraphics) {
  TempFolder folder;
  Prepare(folder, "", "");
  const RunResult run = RunHeadless(folder, "frame 1\nkey Esc\n", {"SHOWZONES"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  EXPECT_EQ(run.output.rfind("   0" + kGmtLine + "   1" + kGmtLine + "   2" + kGmtLine, 0), 0u)
      << run.output;
  EXPECT_TRUE(folder.Exists("out/frame-0001.pbm"));
}

// The expected lists grow one zone at a time. The first SHOWZO sees only the configuration file's
// EST. Then CET comes from the file, and PCZONE EST puts EST at 3. Last comes JST from the words.
// notakeyword is passed over without failing the run, and "SHOWZO" and lower-case "showzones" both
// print a list.
TEST(StartupKeywords, FilesFirstThenTheCommandLineInOrder) {
  TempFolder folder;
  // hmconfig.dat's keyword lines come before heliomap.dat's, and both before the words
  Prepare(folder, "zone est Est -5 Edt -4 88/04/03/02 88/10/30/02\r\n",
          "SHOWZO\r\nZONE CET CET 1\r\n");
  const RunResult run =
      RunHeadless(folder, "frame 1\nkey Esc\n",
                  {"PCZONE EST", "notakeyword", "SHOWZO", "ZONE JST JST 9", "showzones"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  const std::string est =
      "     EST     Est     Edt  -5.00  -4.00  88/04/03 02:00:00-88/10/30 02:00:00\n";
  // without a daylight label the blank-padded standard length stands in its column
  const std::string cet = "     CET     CET" + std::string(8, ' ') + "   1.00   1.00\n";
  const std::string jst = "     JST     JST" + std::string(8, ' ') + "   9.00   9.00\n";
  const std::string first =
      "   0" + kGmtLine + "   1" + est + "   2" + kGmtLine + "   3" + kGmtLine;
  const std::string second =
      "   0" + kGmtLine + "   1" + est + "   2" + cet + "   3" + est + "   4" + kGmtLine;
  const std::string third = "   0" + kGmtLine + "   1" + est + "   2" + cet + "   3" + jst +
                            "   4" + est + "   5" + kGmtLine;
  EXPECT_EQ(run.output.rfind(first + second + third, 0), 0u) << run.output;
}

// The quit stops at once: only the file's first list is printed, the ZONE line after it and the
// command-line words are never read, the quit report ends the output with code 50, and no frame is
// drawn.
TEST(StartupKeywords, QuitInTheParameterFileStopsBeforeTheCommandLine) {
  TempFolder folder;
  Prepare(folder, "", "SHOWZO\r\nquit\r\nZONE NEVER N 1\r\n");
  const RunResult run = RunHeadless(folder, "frame 1\nkey Esc\n", {"SHOWZO"});
  EXPECT_EQ(run.exitCode, 50);
  EXPECT_EQ(Count(run.output, "   0" + kGmtLine), 1u) << run.output;
  EXPECT_EQ(run.output.find("NEVER"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(kQuitReport), std::string::npos) << run.output;
  EXPECT_EQ(run.output.substr(run.output.size() - kQuitReport.size()), kQuitReport);
  EXPECT_FALSE(folder.Exists("out/frame-0001.pbm"));
}

// The second SHOWZO after QUIT never runs, so exactly one list appears.
TEST(StartupKeywords, QuitAmongTheWordsEndsAtThatWord) {
  TempFolder folder;
  Prepare(folder, "", "");
  const RunResult run = RunHeadless(folder, "", {"SHOWZO", "QUIT", "SHOWZO"});
  EXPECT_EQ(run.exitCode, 50);
  EXPECT_EQ(Count(run.output, "   0" + kGmtLine), 1u) << run.output;
  EXPECT_NE(run.output.find(kQuitReport), std::string::npos) << run.output;
  EXPECT_FALSE(folder.Exists("out/frame-0001.pbm"));
}

// A quit in the configuration file's keyword lines comes before HELIOMAP.DAT, so its SHOWZO never
// prints anything.
TEST(StartupKeywords, QuitInTheConfigurationFileAfterItsFourLines) {
  TempFolder folder;
  Prepare(folder, "QUIT\r\n", "SHOWZO\r\n");
  const RunResult run = RunHeadless(folder, "");
  EXPECT_EQ(run.exitCode, 50);
  EXPECT_EQ(run.output.find(kGmtLine), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(kQuitReport), std::string::npos) << run.output;
}

TEST(StartupKeywords, ShortLinesAndLongLinesOfTheParameterFile) {
  TempFolder folder;
  // "?" alone is skipped; the zone line is read up to its 80th character, so the name is cut
  // off after "LONGNAM" and the offset beyond it is lost
  const std::string longZone = "ZONE" + std::string(69, ' ') + "LONGNAMEXYZ 5";
  Prepare(folder, "", "?\r\n" + longZone + "\r\nSHOWZO\r\n");
  const RunResult run = RunHeadless(folder, "frame 1\nkey Esc\n");
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  // Blanks for both the standard and the daylight label, 8 characters each.
  const std::string noLabels(16, ' ');
  EXPECT_EQ(run.output.rfind("   0" + kGmtLine + "   1 LONGNAM" + noLabels + "   0.00   0.00\n", 0),
            0u)
      << run.output;
}

}  // namespace
}  // namespace e2e
