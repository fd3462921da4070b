// The map catalog: the catalog file byte for byte, completing it with new maps only, the
// files it does not trust, the entries' list texts, sorting and the list window.
#include "maps/catalog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "maps/map_file_fixture.h"
#include "maps/maplist.h"
#include "support/working_folder.h"

namespace {

using maps::catalogState;
using testing_support::Bytes;
using testing_support::DescriptorFields;

std::string ShortString(const uint8_t* s) {
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

class CatalogTest : public ::testing::Test {
 protected:
  // Each test starts from a reset display whose adapter name is "CGA" and from an emptied catalog;
  // the tests then expect that name in the file names: selecCGA.fil for the catalog and the .CGA
  // extension for maps.
  void SetUp() override {
    display::ResetDisplay();
    std::strcpy(display::state.adapterName, "CGA");
    maps::ResetCatalog();
  }

  // Binary output replaces any earlier file of the same name, and the tests rely on that when they
  // rewrite a map or the catalog file.
  static void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // A map file: one record standing for the picture, then the descriptor.
  static void WriteMap(const std::string& name, const DescriptorFields& fields) {
    Bytes file(128, 0x5A);
    const Bytes descriptor = testing_support::Descriptor(fields);
    file.insert(file.end(), descriptor.begin(), descriptor.end());
    WriteFile(name, file);
  }
  // Only the type, the four edges and the first title part are set; every other descriptor field
  // keeps its DescriptorFields default.
  static DescriptorFields Fields(const char* type, const char* north, const char* south,
                                 const char* west, const char* east, const char* title) {
    DescriptorFields f;
    f.type = type;
    f.north = north;
    f.south = south;
    f.west = west;
    f.east = east;
    f.title[0] = title;
    return f;
  }
  // Maps 1, 2 and 12 are numbered so that ordering by span (1, 12, 2) differs from ordering by
  // number (1, 2, 12); their latitude extents are 180, 30 and 90 degrees.
  static void WriteThreeMaps() {
    WriteMap("MAP1.CGA", Fields("RECT", "90", "-90", "-180", "180", "World"));
    WriteMap("MAP2.CGA", Fields("RECT", "60", "30", "0", "40", "Europe"));
    WriteMap("MAP12.CGA", Fields("POLAR", "90", "0", "-180", "180", "Arctic"));
  }
  // Builds the catalog as a new run does.
  static void NewRun() {
    // The catalog in memory is cleared first, so only selecCGA.fil and the map files carry
    // anything over from the previous build.
    maps::ResetCatalog();
    maps::BuildMapCatalog();
  }
  static std::vector<int> Numbers() {
    std::vector<int> numbers;
    // Catalog entries are numbered from 1, so the loop runs from 1 to catalogCount and leaves
    // index 0 out.
    for (int i = 1; i <= catalogState.catalogCount; ++i) {
      numbers.push_back(catalogState.mapCatalog[i].number);
    }
    return numbers;
  }

  testing_support::WorkingFolder folder;
};

// The bytes the catalog file must hold for an entry, built field by field.
Bytes EntryBytes(int16_t number, double north, double south, double west, double east,
                 uint16_t span, uint8_t polar, const std::string& title, const std::string& list) {
  // An entry is 103 bytes: a little-endian 16-bit map number at 0, four 8-byte reals at 2 to 33, a
  // 16-bit span at 34, the polar flag at 36 and the video class character at 37. After that come a
  // title of up to 21 characters behind its length byte at 38, and a list text of up to 42
  // characters behind its length byte at 60; unused bytes stay zero.
  Bytes b(103, 0);
  b[0] = static_cast<uint8_t>(number);
  b[1] = static_cast<uint8_t>(number >> 8);
  const double values[4] = {north, south, west, east};
  // The reals are copied in the host's own byte order, the same bytes a double holds in memory.
  for (int i = 0; i < 4; ++i) std::memcpy(&b[static_cast<size_t>(2 + 8 * i)], &values[i], 8);
  b[34] = static_cast<uint8_t>(span);
  b[35] = static_cast<uint8_t>(span >> 8);
  b[36] = polar;
  b[37] = ' ';
  b[38] = static_cast<uint8_t>(title.size());
  std::memcpy(&b[39], title.data(), title.size());
  b[60] = static_cast<uint8_t>(list.size());
  std::memcpy(&b[61], list.data(), list.size());
  return b;
}

TEST_F(CatalogTest, ThreeMapsGiveAFileSortedByDecreasingSpan) {
  WriteThreeMaps();
  maps::BuildMapCatalog();
  // The expected spans are 111.2 km per degree of latitude: 180 x 111.2 = 20016 for World, 90 x
  // 111.2 = 10008 for Arctic and 30 x 111.2 = 3336 for Europe, and the entries are written in that
  // decreasing order.
  Bytes expected = EntryBytes(1, 90, -90, -180, 180, 20016, 0, "World                ",
                              "   20016 km  rectangular    0.00N    0.00E");
  const Bytes arctic = EntryBytes(12, 90, 0, -180, 180, 10008, 1, "Arctic               ",
                                  "   10008 km  polar         90.00N    0.00E");
  const Bytes europe = EntryBytes(2, 60, 30, 0, 40, 3336, 0, "Europe               ",
                                  "    3336 km  rectangular   45.00N   20.00E");
  expected.insert(expected.end(), arctic.begin(), arctic.end());
  expected.insert(expected.end(), europe.begin(), europe.end());
  EXPECT_EQ(ReadFile("selecCGA.fil"), expected);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 12, 2}));
  EXPECT_FALSE(std::filesystem::exists("selecCGA.tmp"));
}

TEST_F(CatalogTest, ListedMapsAreNeverReadAgainAndANewMapIsAdded) {
  WriteThreeMaps();
  maps::BuildMapCatalog();
  // Changed descriptors of listed maps stay unseen: their entries come from the file.
  WriteMap("MAP1.CGA", Fields("RECT", "10", "0", "0", "10", "Changed"));
  // Map 13 spans 160 degrees, 160 x 111.2 = 17792 km, so it sorts between World (20016) and Arctic
  // (10008), giving the order 1, 13, 12, 2.
  WriteMap("MAP13.CGA", Fields("RECT", "80", "-80", "-180", "180", "Wide"));
  NewRun();
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 13, 12, 2}));
  EXPECT_EQ(ShortString(catalogState.mapCatalog[1].title), "World                ");
  EXPECT_EQ(ShortString(catalogState.mapCatalog[2].title), "Wide                 ");
  EXPECT_EQ(ReadFile("selecCGA.fil").size(), 4u * 103);
  // With nothing new the file is left as it is.
  const auto written = std::filesystem::last_write_time("selecCGA.fil");
  // Moving the file's time back an hour makes any rewrite visible, even one within the clock's
  // resolution of the earlier build, because a rewritten file would no longer carry the backdated
  // time.
  std::filesystem::last_write_time("selecCGA.fil", written - std::chrono::hours(1));
  NewRun();
  EXPECT_EQ(std::filesystem::last_write_time("selecCGA.fil"), written - std::chrono::hours(1));
}

TEST_F(CatalogTest, UntrustedCatalogFilesAreRebuilt) {
  WriteThreeMaps();
  maps::BuildMapCatalog();
  const Bytes good = ReadFile("selecCGA.fil");
  Bytes badNumber = good;
  // Bytes 103 and 104 hold the second entry's number, low byte first.
  badNumber[103] = 0x10;  // 10000
  badNumber[104] = 0x27;
  Bytes zeroNumber = good;
  zeroNumber[0] = zeroNumber[1] = 0;
  Bytes longTitle = good;
  // Offset 38 of the second entry is its title length byte; 22 is more than the 21 title
  // characters an entry holds.
  longTitle[103 + 38] = 22;
  Bytes longList = good;
  // Offset 60 of the third entry is its list text length byte; 200 is more than the 42 characters
  // the entry has room for.
  longList[206 + 60] = 200;
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"310 bytes", Bytes(310, 0x41)},
      {"number 10000", badNumber},
      {"number 0", zeroNumber},
      {"title of 22 characters", longTitle},
      {"list text of 200 characters", longList},
  };
  // For each damaged file the catalog is built again from the three map files and written back to
  // match the undamaged bytes exactly; 310 bytes is no whole number of 103-byte entries.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("selecCGA.fil", c.file);
    NewRun();
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 12, 2}));
    EXPECT_EQ(ReadFile("selecCGA.fil"), good);
  }
}

TEST_F(CatalogTest, OnlyTheFirst200EntriesOfALargerFileAreTaken) {
  Bytes file;
  // Entries 1 to 250 each cover one degree of latitude with span 111; map 300 is written as well,
  // but the catalog stops at 200 entries.
  for (int i = 1; i <= 250; ++i) {
    const Bytes entry = EntryBytes(static_cast<int16_t>(i), 1, 0, 0, 1, 111, 0, "T", "L");
    file.insert(file.end(), entry.begin(), entry.end());
  }
  WriteFile("selecCGA.fil", file);
  WriteMap("MAP300.CGA", Fields("RECT", "90", "-90", "-180", "180", "Never"));
  NewRun();
  ASSERT_EQ(catalogState.catalogCount, 200);
  EXPECT_EQ(catalogState.mapCatalog[200].number, 200);
  // a full catalog takes no further map
  EXPECT_EQ(ReadFile("selecCGA.fil").size(), 250u * 103);
}

// The skipped names cover a non-digit, zero, a leading zero, a number above 9999, a sign, no
// digits and another adapter's extension. The lower-case map9999.cga is still taken, so the case
// of the name does not keep a map out and 9999 is accepted.
TEST_F(CatalogTest, NamesWithoutAPlainMapNumberAreSkipped) {
  for (const char* name :
       {"MAPX.CGA", "MAP0.CGA", "MAP01.CGA", "MAP10000.CGA", "MAP-3.CGA", "MAP.CGA", "MAP7.EGA"}) {
    WriteMap(name, Fields("RECT", "90", "-90", "-180", "180", "Skip"));
  }
  WriteMap("map9999.cga", Fields("RECT", "90", "-90", "-180", "180", "Last"));
  maps::BuildMapCatalog();
  EXPECT_EQ(Numbers(), (std::vector<int>{9999}));
}

TEST_F(CatalogTest, EntriesCarryTheDescriptorsFacts) {
  const struct {
    DescriptorFields fields;
    const char* video;
    uint16_t span;
    const char* title;
    const char* list;
    char videoClass;
  } cases[] = {
      {Fields("RECT", "72.5", "12.5", "-170", "-50", "N Amer"), "", 6672, "N Amerabcdefghijklmn ",
       "    6672 km  rectangular   42.50N  110.00W", ' '},
      {Fields("POLAR", "-50", "-90", "10", "20", "Ant"), "!2", 4448, "Antabcdefghijklmn    ",
       "    4448 km  polar         90.00S    0.00E", 'V'},
      {Fields("polar", "bad", "-30", "", "", "x"), "!3", 3336, "xabcdefghijklmn      ",
       "    3336 km  rectangular   15.00S    0.00E", 'S'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The title joins the three parts and pads them to 21 characters, and the list text gives the
    // centre of the extent: 72.5 and 12.5 give 42.50N, and -170 and -50 give 110.00W. A polar map
    // lists its pole with 0.00E. Lower-case "polar" counts as rectangular, and "bad" reads as 0,
    // which gives a 30-degree span of 3336 km and a centre at 15.00S.
    Bytes descriptor = testing_support::Descriptor(c.fields);
    // An empty video field gives a blank class, while "!2" and "!3" give 'V' and 'S'.
    testing_support::PutField(descriptor, 96, c.video);
    testing_support::PutField(descriptor, 112, "abcdefg");
    testing_support::PutField(descriptor, 120, "hijklmn");
    maps::MapCatalogEntry entry;
    // The entry is made straight from the descriptor bytes with map number 5, with no file
    // involved.
    maps::MakeCatalogEntry(5, descriptor.data(), entry);
    EXPECT_EQ(entry.spanKm, c.span);
    EXPECT_EQ(entry.videoClass, c.videoClass);
    EXPECT_EQ(ShortString(entry.title), c.title);
    EXPECT_EQ(ShortString(entry.listText), c.list);
  }
}

TEST_F(CatalogTest, SortingKeepsTheSelectedMap) {
  const struct {
    int16_t number;
    const char* title;
    uint16_t span;
  } entries[] = {{3, "beta", 500}, {1, "Alpha", 900}, {2, "alpha", 500}, {4, "Beta", 100}};
  Bytes file;
  for (const auto& e : entries) {
    const Bytes b = EntryBytes(e.number, 1, 0, 0, 1, e.span, 0, e.title, "L");
    file.insert(file.end(), b.begin(), b.end());
  }
  ASSERT_TRUE(maps::TakeCatalogBytes(file.data(), file.size()));
  // The selection is a catalog index, not a map number: index 3 holds map 2 in the file order 3,
  // 1, 2, 4, and each sort moves the index to wherever map 2 ends up.
  int16_t selection = 3;  // map 2
  maps::SortMapCatalog(maps::SortKey::Number, selection);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(selection, 2);
  maps::SortMapCatalog(maps::SortKey::Title, selection);
  // Titles compare by character code, so "Alpha" and "Beta" come before "alpha" and "beta", which
  // puts map 2 at index 3.
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 4, 2, 3}));  // upper case first
  EXPECT_EQ(selection, 3);
  // equal spans stay as the exchange sort leaves them: map 2 before map 3 here
  maps::SortMapCatalog(maps::SortKey::Distance, selection);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(selection, 2);
}

TEST(MapListWindow, ShowsAtMost23EntriesAroundTheHighlight) {
  const struct {
    int16_t selection, count, first, last;
  } cases[] = {{20, 30, 8, 30}, {15, 30, 4, 26}, {11, 30, 1, 23}, {12, 30, 1, 23},
               {18, 30, 7, 29}, {1, 10, 1, 10},  {5, 23, 1, 23},  {1, 0, 1, 0}};
  // The window holds 23 rows with the highlight centred: 15 of 30 gives 15 - 11 = 4 to 15 + 11 =
  // 26. Near the start the window is pinned at 1, so 11 and 12 give 1..23; near the end it is
  // pinned at the count, so 20 gives 30 - 22 = 8 to 30. Short lists show whole, and an empty list
  // gives 1..0.
  for (const auto& c : cases) {
    int16_t first = -1;
    int16_t last = -1;
    maps::ListWindow(c.selection, c.count, first, last);
    EXPECT_EQ(first, c.first) << c.selection << " of " << c.count;
    EXPECT_EQ(last, c.last) << c.selection << " of " << c.count;
  }
}

TEST_F(CatalogTest, ListRowsAre71CharactersWithoutLineControls) {
  Bytes entry = EntryBytes(42, 1, 0, 0, 1, 111, 0, "Ti\r\ntle", "list");
  entry[37] = 'V';
  ASSERT_TRUE(maps::TakeCatalogBytes(entry.data(), entry.size()));
  char row[maps::kListRowLength + 1];
  maps::FormatListRow(1, row);
  // The row is the number right-aligned in five columns, a blank, the video class, a blank, then
  // the title and the list text at their stored lengths; the carriage return and line feed come
  // out as blanks.
  EXPECT_STREQ(row, "   42 V Ti  tlelist");
  entry[37] = '\n';  // a damaged video class byte
  ASSERT_TRUE(maps::TakeCatalogBytes(entry.data(), entry.size()));
  maps::FormatListRow(1, row);
  // A class byte that is a line control is shown as a blank too.
  EXPECT_STREQ(row, "   42   Ti  tlelist");
}

}  // namespace
