// MAPADAPT keeps every file of the user: what a parameter starting with "/" means, which file
// /D deletes, how HMCONFIG.DAT and the map files are replaced, and what a failure, a full
// disk or Ctrl-C leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "converter/ega_fixture.h"
#include "e2e/harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::AsText;

// A small EGA map: lit rows every seventh row; the title tells maps apart.
std::string EgaMap(const std::string& title) {
  // Rows 0, 7, 14 and so on are filled with colour value 4; the other rows stay as ColourPicture
  // leaves them.
  testing_support::ColourPicture picture;
  for (int y = 0; y < testing_support::kEgaHeight; y += 7) picture.FillRow(y, 4);
  return AsText(testing_support::EgaFile(picture, testing_support::Descriptor("", title)));
}

std::string Descriptor(const std::string& mapFile) {
  // The descriptor is the file's last 128 bytes, and a shorter file gives an empty string; tests
  // compare maps by their titles through it.
  return mapFile.size() >= 128 ? mapFile.substr(mapFile.size() - 128) : "";
}

// Every entry below the folder but the harness's own files, hidden ones (a temporary file left
// behind) included: files with their bytes, folders as "<folder>", anything else "<other>".
using Contents = std::map<std::string, std::string>;
Contents ContentsOf(const TempFolder& folder) {
  Contents contents;
  // Entries are keyed by their path relative to the folder, so a file in a subfolder appears as
  // maps/MAP2.EGA.
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
    const std::string name = fs::relative(entry.path(), folder.path()).string();
    if (name == ".stdout" || name == ".stderr" || name == ".script") continue;
    // Symbolic links are checked first, so a link to a file or folder is listed as <other> and
    // never read.
    if (entry.is_symlink() || (!entry.is_regular_file() && !entry.is_directory())) {
      contents[name] = "<other>";
    } else {
      contents[name] = entry.is_directory() ? "<folder>" : folder.Read(name);
    }
  }
  return contents;
}

// The progress line of a converted map, its stream length read from the written file.
std::string Converted(const TempFolder& folder, const std::string& source,
                      const std::string& output, int imageSize) {
  const std::string map = folder.Read(output);
  // The stream length is bytes 2 and 3 of the written file, low byte first; a file under 4 bytes
  // gives -1.
  const int length =
      map.size() >= 4 ? static_cast<unsigned char>(map[2]) | static_cast<unsigned char>(map[3]) << 8
                      : -1;
  // One dot is printed per started 4096 bytes of image: 38406 gives 10 dots and 16006 gives 4.
  return "Converting " + source + " to " + output + "   oc.....p" +
         std::string(static_cast<size_t>((imageSize + 4095) / 4096), '.') + std::to_string(length) +
         "c\n";
}
constexpr int kMcgImage = 38406;
constexpr int kCgaImage = 16006;

// A map file as HELIOMAP reads it: whole records of the stream, then the descriptor.
bool IsWholeMapFile(const std::string& map) {
  if (map.size() < 4) return false;
  const int length = static_cast<unsigned char>(map[2]) | static_cast<unsigned char>(map[3]) << 8;
  // The size must be the stream length rounded up to whole 128-byte records, plus the 128-byte
  // descriptor. A length of 300 needs 384 + 128 = 512 bytes.
  return map.size() == static_cast<size_t>((length + 127) / 128 * 128 + 128);
}

TEST(MapadaptSafety, AnAbsolutePathIsAMapSpecNotASwitch) {
  TempFolder far;
  fs::create_directory(far.File("dc"));  // its letters once set /D and /C
  far.Write("dc/MAP1.EGA", EgaMap("Far"));
  // The spec is an absolute path, so it begins with / yet must not be read as a switch. The
  // converted map is written in the run's own folder.
  const std::string spec = far.File("dc/MAP1.EGA");
  for (const bool withDelete : {false, true}) {
    SCOPED_TRACE(withDelete ? "with /D" : "without /D");
    TempFolder folder;
    folder.Write("MAP1.EGA", EgaMap("Near 1"));
    folder.Write("MAP2.EGA", EgaMap("Near 2"));
    folder.Write("14X9.FON", "font");
    // The far source is written again before the /D pass, so it exists whatever the earlier pass
    // left.
    if (withDelete) far.Write("dc/MAP1.EGA", EgaMap("Far"));
    std::vector<std::string> args = {"MCG", spec};
    if (withDelete) args.push_back("/D");
    const RunResult run = RunMapadapt(folder, args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "HMCONFIG.DAT written for board type MCG\n" +
                              Converted(folder, "MAP1.EGA", "MAP1.MCG", kMcgImage) +
                              (withDelete ? "deleted " + spec + "\n" : ""));
    // The output carries the far map's descriptor, while the near MAP1.EGA of the same name stays
    // untouched.
    EXPECT_EQ(Descriptor(folder.Read("MAP1.MCG")), Descriptor(EgaMap("Far")));
    EXPECT_EQ(folder.Read("MAP1.EGA"), EgaMap("Near 1"));
    EXPECT_EQ(folder.Read("MAP2.EGA"), EgaMap("Near 2"));
    EXPECT_EQ(folder.Read("14X9.FON"), "font");
    // The far source is deleted only when /D was given.
    EXPECT_EQ(far.Exists("dc/MAP1.EGA"), !withDelete);
  }
}

TEST(MapadaptSafety, DeleteWithAFolderSpecDeletesTheConvertedSourceInItsFolder) {
  // the folder also holds for a later spec without one
  for (const std::vector<std::string>& specs :
       {std::vector<std::string>{"maps/MAP*.EGA"}, {"maps\\MAP*.EGA", "MAP2.EGA"}}) {
    SCOPED_TRACE(specs.back());
    TempFolder folder;
    fs::create_directory(folder.File("maps"));
    folder.Write("maps/MAP2.EGA", EgaMap("In maps"));
    folder.Write("MAP2.EGA", "an unrelated file of the same name");
    std::vector<std::string> args = {"cga"};
    args.insert(args.end(), specs.begin(), specs.end());
    args.insert(args.end(), {"/c", "/d"});
    const RunResult run = RunMapadapt(folder, args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, Converted(folder, "MAP2.EGA", "MAP2.CGA", kCgaImage) + "deleted maps" +
                              specs[0][4] + "MAP2.EGA\n");
    // The unrelated MAP2.EGA at the top survives, and the maps folder is left empty. The output is
    // written beside the run, not in maps.
    EXPECT_EQ(ContentsOf(folder), (Contents{{"MAP2.CGA", folder.Read("MAP2.CGA")},
                                            {"MAP2.EGA", "an unrelated file of the same name"},
                                            {"maps", "<folder>"}}));
    EXPECT_EQ(Descriptor(folder.Read("MAP2.CGA")), Descriptor(EgaMap("In maps")));
  }
}

TEST(MapadaptSafety, APatternWithoutADotTakesNamesWithoutExtensionAndKeepsForeignFiles) {
  TempFolder folder;
  folder.Write("MAP1.EGA", EgaMap("One"));
  folder.Write("MAP2", EgaMap("Two"));
  folder.Write("MAP3", std::string(300, 'x'));
  // MAP* takes only the names with no extension, MAP2 and MAP3, and skips MAP1.EGA. The output of
  // MAP2 is named MCG.
  const RunResult run = RunMapadapt(folder, {"MCG", "MAP*", "/C", "/D"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, Converted(folder, "MAP2", "MCG", kMcgImage) +
                            "deleted MAP2\n"
                            "Converting MAP3 to MCG   o  Not an EGA map file c\n");
  // MAP3 is not an EGA map, so it is neither converted nor deleted; only the converted MAP2 is
  // removed.
  EXPECT_EQ(ContentsOf(folder), (Contents{{"MAP1.EGA", EgaMap("One")},
                                          {"MAP3", std::string(300, 'x')},
                                          {"MCG", folder.Read("MCG")}}));
  EXPECT_EQ(Descriptor(folder.Read("MCG")), Descriptor(EgaMap("Two")));
}

TEST(MapadaptSafety, FilesWrittenByTheRunAreNeverTakenAsSources) {
  TempFolder folder;
  folder.Write("MAP1.EGA", EgaMap("One"));
  folder.Write("MAP1.MCG", "the map of an earlier run");
  folder.Write("MAP2.EGA", EgaMap("Two"));
  // MAP*.* also matches MAP1.MCG, which exists before the run and is written during it. That file
  // is replaced, never converted.
  const RunResult run = RunMapadapt(folder, {"MCG", "MAP*.*", "/C", "/D"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output,
            Converted(folder, "MAP1.EGA", "MAP1.MCG", kMcgImage) + "deleted MAP1.EGA\n" +
                Converted(folder, "MAP2.EGA", "MAP2.MCG", kMcgImage) + "deleted MAP2.EGA\n");
  const Contents left = ContentsOf(folder);
  // Only the two outputs remain: both sources were deleted and no other file appeared.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(Descriptor(left.at("MAP1.MCG")), Descriptor(EgaMap("One")));
  EXPECT_EQ(Descriptor(left.at("MAP2.MCG")), Descriptor(EgaMap("Two")));
}

// A configuration with many keyword lines, as a user's grows.
std::string UsersConfiguration() {
  std::string text = ConfigFor("CGA");
  // The 2000 lines run from ZONE Z10001 1 to ZONE Z12000 1, each ending in CR LF.
  for (int i = 1; i <= 2000; ++i) text += "ZONE Z" + std::to_string(10000 + i) + " 1\r\n";
  return text;
}

TEST(MapadaptSafety, ConfigurationFailuresLeaveBothFilesAsTheyWere) {
  const struct {
    const char* what;
    void (*setUp)(const TempFolder&);
    RunOptions options;
    int exitCode;
    std::string output;
  } cases[] = {
      {"a folder the user cannot write", [](const TempFolder& f) { chmod(f.path().c_str(), 0555); },
       RunOptions{0, 0, 0, true}, 5,
       "Error 5, file access denied on HMCONFIG.DAT: Permission denied\n"},
      {"a full disk", [](const TempFolder&) {}, RunOptions{0, 20000, 0, false}, 101,
       "Error 101, disk write error on HMCONFIG.DAT: File too large\n"},
      {"HMCONFIG.BAK is a folder",
       [](const TempFolder& f) {
         // HMCONFIG.BAK was written before setUp runs, so it is removed first, and a folder with
         // content takes its place.
         fs::remove(f.File("HMCONFIG.BAK"));
         fs::create_directories(f.File("HMCONFIG.BAK/inside"));
       },
       RunOptions{}, 5, "Error 5, file access denied on HMCONFIG.BAK: not a regular file\n"},
      {"HMCONFIG.DAT is a folder",
       [](const TempFolder& f) {
         fs::remove(f.File("HMCONFIG.DAT"));
         fs::create_directory(f.File("HMCONFIG.DAT"));
       },
       RunOptions{}, 5, "Error 5, file access denied on HMCONFIG.DAT: is a folder\n"},
      {"HMCONFIG.DAT is a pipe",
       [](const TempFolder& f) {
         fs::remove(f.File("HMCONFIG.DAT"));
         // A named pipe in place of the configuration must be refused as not a regular file.
         mkfifo(f.File("HMCONFIG.DAT").c_str(), 0644);
       },
       RunOptions{0, 0, 20000, false}, 5,
       "Error 5, file access denied on HMCONFIG.DAT: not a regular file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.Write("HMCONFIG.DAT", UsersConfiguration());
    folder.Write("HMCONFIG.BAK", ConfigFor("HGC") + "REV\r\n");
    folder.Write("MAP1.EGA", EgaMap("Not reached"));
    // the harness's output files exist before the folder may become read-only
    folder.Write(".stdout", "");
    folder.Write(".stderr", "");
    c.setUp(folder);
    // The snapshot is taken after setUp, so each run is judged only on what it changes itself.
    const Contents before = ContentsOf(folder);
    // the second run is what a user tries next; it must not make things worse
    for (int attempt = 1; attempt <= 2; ++attempt) {
      const RunResult run = RunMapadapt(folder, {"att"}, c.options);
      // Every case, the pipe one included, must end on its own rather than be timed out by the
      // harness.
      EXPECT_FALSE(run.timedOut);
      EXPECT_EQ(run.exitCode, c.exitCode) << attempt;
      EXPECT_EQ(run.output, c.output) << attempt;
      // HMCONFIG.DAT, HMCONFIG.BAK, the map source and every other entry must be byte for byte as
      // before, after each attempt.
      EXPECT_TRUE(ContentsOf(folder) == before) << attempt;
    }
    // Write access for the owner is given back, which the read-only case took away; the other
    // cases get the same mode.
    chmod(folder.path().c_str(), 0700);
  }
}

TEST(MapadaptSafety, AfterAFullDiskTheNextRunStillKeepsEveryKeywordLine) {
  TempFolder folder;
  folder.Write("HMCONFIG.DAT", UsersConfiguration());
  // The first run fails on the full disk with error 101, and whatever it leaves is what the second
  // run starts from.
  ASSERT_EQ(RunMapadapt(folder, {"att"}, RunOptions{0, 20000, 0, false}).exitCode, 101);
  const RunResult run = RunMapadapt(folder, {"att"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.substr(0, 29), "Previous HMCONFIG file saved\n");
  // The backup equals the user's original file, so the failed run left HMCONFIG.DAT whole.
  EXPECT_EQ(folder.Read("HMCONFIG.BAK"), UsersConfiguration());
  EXPECT_EQ(folder.Read("HMCONFIG.DAT"),
            ConfigFor("ATT") + "CGA\r\n" + UsersConfiguration().substr(ConfigFor("CGA").size()));
  // Only HMCONFIG.DAT and HMCONFIG.BAK may remain; ContentsOf already skips the harness's own
  // files.
  EXPECT_EQ(ContentsOf(folder).size(), 2u) << "a temporary file was left";
}

TEST(MapadaptSafety, MapFailuresKeepThePreviousMapAndTheSourceAndNameTheFile) {
  const struct {
    const char* what;
    void (*setUp)(const TempFolder&);
    RunOptions options;
    int exitCode;
    std::string lastLine;
  } cases[] = {
      {"a full disk", [](const TempFolder&) {}, RunOptions{0, 128, 0, false}, 101,
       "Error 101, disk write error on MAP1.MCG: File too large\n"},
      {"the map file is a folder",
       [](const TempFolder& f) {
         fs::remove(f.File("MAP1.MCG"));
         fs::create_directory(f.File("MAP1.MCG"));
       },
       RunOptions{}, 5, "Error 5, file access denied on MAP1.MCG: Is a directory\n"},
      {"a truncated source",
       [](const TempFolder& f) {
         const std::string map = EgaMap("New");
         f.Write("MAP1.EGA", map.substr(0, map.size() - 100));
       },
       RunOptions{}, 100, "Error 100, disk read error on MAP1.EGA: the file ends too soon\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.Write("MAP1.EGA", EgaMap("Old"));
    // A first, successful run makes MAP1.MCG from the Old source. With no /d the source is kept,
    // and it is then rewritten with New.
    ASSERT_EQ(RunMapadapt(folder, {"mcg", "/c"}).exitCode, 0);
    folder.Write("MAP1.EGA", EgaMap("New"));
    c.setUp(folder);
    const Contents before = ContentsOf(folder);
    // Each failure must leave the Old output and the New source exactly as setUp left them, even
    // though /d is given.
    const RunResult run = RunMapadapt(folder, {"mcg", "/c", "/d"}, c.options);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.output.substr(0, 35), "Converting MAP1.EGA to MAP1.MCG   o");
    // Searching from size - 2 skips the final newline and finds the one before the last line. For
    // "A\nB\n", rfind gives 1, leaving "B\n".
    const size_t lastLine = run.output.rfind('\n', run.output.size() - 2);
    ASSERT_NE(lastLine, std::string::npos) << "the progress line was not ended: " << run.output;
    EXPECT_EQ(run.output.substr(lastLine + 1), c.lastLine);
    // There must be exactly two lines: the progress line, ended even though it was cut short, and
    // the error line.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 2);
    EXPECT_TRUE(ContentsOf(folder) == before);
  }
}

TEST(MapadaptSafety, CtrlCStopsBetweenFilesLeavingOnlyWholeMaps) {
  const int maps = 100;
  const std::string map = EgaMap("M");
  // Ctrl-C comes sooner and sooner until one lands inside the run, whatever the machine's speed
  int interrupted = 0;
  // Delays of 150, 60 and 20 ms are tried in turn, and the loop stops at the first run that
  // reports the Ctrl-C.
  for (const int delayMs : {150, 60, 20}) {
    SCOPED_TRACE(delayMs);
    TempFolder folder;
    for (int i = 1; i <= maps; ++i) folder.Write("MAP" + std::to_string(i) + ".EGA", map);
    RunOptions options;
    options.interruptAfterMs = delayMs;
    const RunResult run = RunMapadapt(folder, {"mcg", "/c", "/d"}, options);
    // each map is either still a source or wholly converted, never both or neither
    int converted = 0;
    for (int i = 1; i <= maps; ++i) {
      const std::string name = "MAP" + std::to_string(i);
      const bool output = folder.Exists(name + ".MCG");
      // Exactly one of MAPn.EGA and MAPn.MCG must exist, and any output present must be a whole
      // map file.
      EXPECT_NE(folder.Exists(name + ".EGA"), output) << name;
      if (output) {
        EXPECT_TRUE(IsWholeMapFile(folder.Read(name + ".MCG"))) << name;
        ++converted;
      }
    }
    // Exactly 100 entries must remain, one file for each map, with no leftover temporary file.
    EXPECT_EQ(ContentsOf(folder).size(), static_cast<size_t>(maps)) << "a temporary file was left";
    if (run.exitCode == 255) {
      // Exit 255 marks a run that took the Ctrl-C. Its output then ends in the 18 characters of
      // "Stopped by Ctrl-C\n", and at least one map is left unconverted.
      EXPECT_EQ(run.output.substr(run.output.size() - 18), "Stopped by Ctrl-C\n");
      EXPECT_LT(converted, maps);
      ++interrupted;
      break;
    }
    // too late, the run had ended; or too early, before the program could take Ctrl-C
    EXPECT_TRUE(run.exitCode == 0 || (run.exitCode == 128 + SIGINT && converted == 0))
        << run.exitCode;
  }
  // Exactly one delay must land inside a run; the break above keeps the count from going past one.
  EXPECT_EQ(interrupted, 1) << "no Ctrl-C landed inside the run";
}

}  // namespace
}  // namespace e2e
