// MAPADAPT's command line, the adapter table with its derived values, and the memory report.
#include "converter/mapadapt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// One command line for ReadParameters and the state it should leave. In every case below, the
// first word becomes the adapter name, upper-cased and cut to three characters. So "cgax" gives
// "CGA", and even "/D" is taken as a name, not a switch.
struct ParameterCase {
  std::vector<const char*> words;
  const char* adapter;
  bool deleteFiles;
  bool convertOnly;
  const char* mapSpec;
  const char* inputDirectory;
};

// A later word is a switch when it starts with "-", or when it is "/" followed by letters only and
// not an existing path such as "/dev". D sets deleteFiles and C sets convertOnly in either case;
// other letters are ignored, and a bare "/" or "-" sets nothing. Any other word replaces the
// default spec "MAP*.EGA". Its part up to the last "\", "/" or ":" becomes the input directory.
TEST(ReadParameters, AdapterSwitchesAndMapSpec) {
  const ParameterCase cases[] = {
      {{"cga"}, "CGA", false, false, "MAP*.EGA", ""},
      {{"cgax"}, "CGA", false, false, "MAP*.EGA", ""},
      {{"Hgc"}, "HGC", false, false, "MAP*.EGA", ""},
      {{"cg"}, "CG", false, false, "MAP*.EGA", ""},
      {{"mcg", "/c"}, "MCG", false, true, "MAP*.EGA", ""},
      {{"att", "-d"}, "ATT", true, false, "MAP*.EGA", ""},
      {{"att", "-DC"}, "ATT", true, true, "MAP*.EGA", ""},
      {{"att", "/xdq"}, "ATT", true, false, "MAP*.EGA", ""},
      {{"att", "/", "-"}, "ATT", false, false, "MAP*.EGA", ""},
      {{"327", "/C", "/D"}, "327", true, true, "MAP*.EGA", ""},
      {{"cga", "MAP3.EGA"}, "CGA", false, false, "MAP3.EGA", ""},
      {{"cga", "C:\\HELIO\\MAP*.EGA"}, "CGA", false, false, "C:\\HELIO\\MAP*.EGA", "C:\\HELIO\\"},
      {{"cga", "A:MAP*.EGA"}, "CGA", false, false, "A:MAP*.EGA", "A:"},
      {{"cga", "maps/world/M*.EGA", "/d"}, "CGA", true, false, "maps/world/M*.EGA", "maps/world/"},
      // a later spec without a folder keeps the folder of an earlier one
      {{"cga", "maps\\MAP*.EGA", "MAP1.EGA"}, "CGA", false, false, "MAP1.EGA", "maps\\"},
      {{"cga", "a/MAP*.EGA", "b/MAP2.EGA", "M*.EGA"}, "CGA", false, false, "M*.EGA", "b/"},
      {{"cga", "c/d"}, "CGA", false, false, "c/d", "c/"},
      {{"/D"}, "/D", false, false, "MAP*.EGA", ""},
      // "/" with letters only is a switch; a path starting with "/" is a map spec whatever
      // letters it holds
      {{"mcg", "/srv/maps/MAP1.EGA"}, "MCG", false, false, "/srv/maps/MAP1.EGA", "/srv/maps/"},
      {{"mcg", "/dc/MAP*.EGA", "/c"}, "MCG", false, true, "/dc/MAP*.EGA", "/dc/"},
      {{"mcg", "/MAP1.EGA"}, "MCG", false, false, "/MAP1.EGA", "/"},
      {{"mcg", "/d1"}, "MCG", false, false, "/d1", "/"},
      {{"mcg", "/dev"}, "MCG", false, false, "/dev", "/"},  // an existing path
      {{"mcg", "/DC"}, "MCG", true, true, "MAP*.EGA", ""},
      {{"mcg", "/cD", "/maps/"}, "MCG", true, true, "/maps/", "/maps/"},
      {{"mcg", "-/dev"}, "MCG", true, false, "MAP*.EGA", ""},  // "-" switches as before
  };
  // Each case starts from ResetConverter so its expectations are measured from the defaults,
  // because the directory is kept across words within a call.
  for (const ParameterCase& c : cases) {
    converter::ResetConverter();
    converter::ReadParameters(static_cast<int>(c.words.size()), c.words.data());
    std::string name;
    // The words joined by spaces label any failing expectation.
    for (const char* word : c.words) name += std::string(word) + " ";
    EXPECT_STREQ(converter::converterState.adapterName, c.adapter) << name;
    EXPECT_EQ(converter::converterState.deleteFiles, c.deleteFiles) << name;
    EXPECT_EQ(converter::converterState.convertOnly, c.convertOnly) << name;
    EXPECT_STREQ(converter::converterState.mapSpec, c.mapSpec) << name;
    EXPECT_STREQ(converter::converterState.inputDirectory, c.inputDirectory) << name;
  }
}

// The 300 leading "d" characters push the only "/" past kMaxParameter when it is at most 300. The
// cut spec then has no folder part, and inputDirectory stays empty.
TEST(ReadParameters, CutsAnOverlongMapSpec) {
  converter::ResetConverter();
  const std::string longSpec = std::string(300, 'd') + "/MAP*.EGA";
  const char* words[] = {"cga", longSpec.c_str()};
  converter::ReadParameters(2, words);
  EXPECT_EQ(std::string(converter::converterState.mapSpec),
            longSpec.substr(0, converter::kMaxParameter));
  EXPECT_STREQ(converter::converterState.inputDirectory, "");
}

// Lookup is by exact name. Lower-case "cga", the prefix "CG" (which ReadParameters still stores as
// a name), an empty name and names outside the table all give -1.
TEST(FindAdapter, KnowsOnlyTheFiveAdapters) {
  EXPECT_EQ(converter::FindAdapter("CGA"), 0);
  EXPECT_EQ(converter::FindAdapter("327"), 4);
  for (const char* name : {"EGA", "VGA", "cga", "CG", "", "HERC"}) {
    EXPECT_EQ(converter::FindAdapter(name), -1) << name;
  }
}

// The expected numbers follow from the coordinates in line2. imageSize is (maxX + 1) / 8 bytes
// times (maxY + 1) rows plus 6, e.g. CGA gives 80 × 200 + 6 = 16006. statusLineTop is maxY −
// fontHeight (199 − 8 = 191), statusAreaTop is one font height above it (183), and halfFontHeight
// is fontHeight / 2.
TEST(DerivedValues, MatchTheConfigurationTable) {
  const struct {
    const char* adapter;
    const char* driverFile;
    int imageSize, fontHeight;
    int halfWidth, halfHeight, outerHalfWidth, halfFontHeight, statusAreaTop, statusLineTop;
    const char* line2;
  } cases[] = {
      {"CGA", "CGA.BGI", 16006, 8, 5, 2, 7, 4, 183, 191, " 639 199   1   4     16006"},
      {"MCG", "CGA.BGI", 38406, 14, 5, 5, 7, 7, 451, 465, " 639 479   2   5     38406"},
      {"HGC", "HERC.BGI", 31326, 14, 5, 3, 7, 7, 319, 333, " 719 347   7   0     31326"},
      {"ATT", "ATT.BGI", 32006, 14, 5, 4, 7, 7, 371, 385, " 639 399   8   5     32006"},
      {"327", "PC3270.BGI", 31506, 14, 5, 3, 7, 7, 321, 335, " 719 349  10   0     31506"},
  };
  for (const auto& c : cases) {
    const int index = converter::FindAdapter(c.adapter);
    ASSERT_GE(index, 0) << c.adapter;
    // The row comes from kAdapters at the found index, so a mismatch between FindAdapter and the
    // table shows up as wrong values.
    const converter::AdapterRow& row = converter::kAdapters[index];
    const converter::DerivedValues v = converter::ComputeDerivedValues(row);
    EXPECT_STREQ(row.driverFile, c.driverFile);
    EXPECT_EQ(v.imageSize, c.imageSize) << c.adapter;
    EXPECT_EQ(v.fontHeight, c.fontHeight) << c.adapter;
    EXPECT_EQ(v.markerHalfWidth, c.halfWidth) << c.adapter;
    EXPECT_EQ(v.markerHalfHeight, c.halfHeight) << c.adapter;
    EXPECT_EQ(v.markerOuterHalfWidth, c.outerHalfWidth) << c.adapter;
    EXPECT_EQ(v.halfFontHeight, c.halfFontHeight) << c.adapter;
    EXPECT_EQ(v.statusAreaTop, c.statusAreaTop) << c.adapter;
    EXPECT_EQ(v.statusLineTop, c.statusLineTop) << c.adapter;
    // FormatConfiguration fills four fixed-size lines, and only the first two are checked: the
    // adapter name, then right-aligned numbers ending in imageSize.
    char lines[4][converter::kConfigLineCapacity];
    converter::FormatConfiguration(row, v, lines);
    EXPECT_STREQ(lines[0], c.adapter);
    EXPECT_STREQ(lines[1], c.line2);
  }
}

TEST(ReserveMemory, ReportsWhatWasAskedAndWhatIsLeftThenEndsWith203) {
  converter::ResetConverter();
  converter::ReserveMemory(40000);
  converter::ReleaseMemory(40000);
  // Setting the free count directly fixes the start. 30000 − 2000 leaves 28000, one byte short of
  // the 28001 asked next, which must exit with code 203 and quote both numbers.
  converter::converterState.freeMemoryBytes = 30000;
  converter::ReserveMemory(2000);
  EXPECT_EQ(converter::converterState.freeMemoryBytes, 28000);
  // standard output goes to standard error inside the dying child, where the check reads it
  EXPECT_EXIT(
      {
        dup2(2, 1);
        converter::ReserveMemory(28001);
      },
      ::testing::ExitedWithCode(203),
      "\nCannot allocate enough memory, need 28001 bytes, have 28000\\.\n");
}

}  // namespace
