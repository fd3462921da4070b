// Map conversion: colour rules, the 720-pixel stretch, vertical scaling, output names and the
// EGA plane reader.
#include "converter/convert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "converter/ega_fixture.h"
#include "converter/mapadapt.h"
#include "platform/files.h"

namespace {

using testing_support::Bytes;
using testing_support::ColourPicture;

// Indexes kAdapters with whatever FindAdapter returns; the tests pass only adapter names from the
// table.
const converter::AdapterRow& Adapter(const char* name) {
  return converter::kAdapters[converter::FindAdapter(name)];
}

// Runs the conversion of a picture for an adapter and keeps the resulting image.
class Converted {
 public:
  // Builds an EGA picture from the colour picture's four planes and a descriptor carrying
  // videoClass, then scales it for the adapter into image_, which the pixel checks read.
  Converted(const ColourPicture& colours, const char* videoClass, const char* adapter)
      : row_(Adapter(adapter)), picture_(std::make_unique<converter::EgaPicture>()) {
    for (int k = 0; k < 4; ++k) {
      const Bytes plane = testing_support::Plane(colours, k);
      std::memcpy(picture_->planes[k], plane.data(), plane.size());
    }
    const Bytes descriptor = testing_support::Descriptor(videoClass, "Test");
    std::memcpy(picture_->descriptor, descriptor.data(), descriptor.size());
    // 0xA5 is neither all-lit nor all-dark, so any byte the scaler leaves unwritten makes RowIs
    // fail.
    image_.assign(converter::kMaxImageBytes, 0xA5);  // stale bytes must all be overwritten
    converter::ScaleToAdapter(*picture_, row_, image_.data(), false);
  }
  // maxX and maxY are the last pixel indices, so each size is one more.
  int Width() const { return row_.maxX + 1; }
  int Height() const { return row_.maxY + 1; }
  bool Lit(int x, int y) const {
    // The image starts with a four-byte header, followed by rows of Width()/8 bytes with the
    // leftmost pixel in the high bit. On a 640-wide image, pixel (10, 1) is bit 5 of byte 4 + 80 +
    // 1 = 85.
    return (image_[static_cast<size_t>(4 + y * (Width() / 8) + x / 8)] >> (7 - x % 8)) & 1;
  }
  // On a 720-wide image the columns come from the nine-for-eight stretch, so they are mapped back
  // to picture columns. Other widths match the picture column for column.
  int SourceColumn(int x) const { return Width() == 720 ? testing_support::SourceColumn(x) : x; }
  const Bytes& Image() const { return image_; }
  // Whether every pixel byte of row y holds value.
  bool RowIs(int y, uint8_t value) const {
    const size_t start = static_cast<size_t>(4 + y * (Width() / 8));
    for (size_t i = start; i < start + static_cast<size_t>(Width() / 8); ++i) {
      if (image_[i] != value) return false;
    }
    return true;
  }

 private:
  // A reference into kAdapters, which outlives every Converted.
  const converter::AdapterRow& row_;
  std::unique_ptr<converter::EgaPicture> picture_;
  Bytes image_;
};

const char* const kAdapterNames[] = {"CGA", "MCG", "HGC", "ATT", "327"};

TEST(ColourRule, EachColourIsLitExactlyAsItsRuleSays) {
  // A solid fill must give rows that are wholly 0xFF or wholly 0x00. The two sets list the colours
  // each rule lights, and only 7 and 15 are lit by both.
  const std::set<int> plainLit = {4, 6, 7, 12, 14, 15};
  const std::set<int> classOneLit = {0, 3, 7, 8, 11, 15};
  for (int colour = 0; colour < 16; ++colour) {
    ColourPicture picture;
    picture.Fill(colour);
    for (const char* adapter : {"CGA", "HGC"}) {
      const Converted plain(picture, "", adapter);
      const Converted classOne(picture, "!1", adapter);
      const uint8_t plainByte = plainLit.count(colour) == 1 ? 0xFF : 0x00;
      const uint8_t classOneByte = classOneLit.count(colour) == 1 ? 0xFF : 0x00;
      for (int y = 0; y < plain.Height(); ++y) {
        ASSERT_TRUE(plain.RowIs(y, plainByte))
            << "colour " << colour << " " << adapter << " row " << y;
        ASSERT_TRUE(classOne.RowIs(y, classOneByte))
            << "colour " << colour << " !1 " << adapter << " row " << y;
      }
    }
  }
}

TEST(ColourRule, OnlyTheExactFieldOneSelectsTheOtherRule) {
  ColourPicture red;
  red.Fill(4);  // lit under the plain rule, dark under "!1"
  // Near misses such as "!1x", "!" or "1" must fall back to the plain rule, which lights colour 4.
  for (const char* videoClass : {"", "!2", "!3", "!1x", "!", "1"}) {
    EXPECT_TRUE(Converted(red, videoClass, "CGA").Lit(0, 0)) << videoClass;
  }
  EXPECT_FALSE(Converted(red, "!1", "CGA").Lit(0, 0));
}

TEST(ColourRule, WorksPixelByPixelAcrossWordsAndBytes) {
  // every pixel a different colour from its neighbours, so a rule applied to the wrong bits
  // or a byte swapped inside a word shows up
  ColourPicture picture;
  for (int y = 0; y < testing_support::kEgaHeight; ++y) {
    // Across a row neighbouring colours differ by 7, and down a column by 1, modulo 16, so no
    // pixel shares a colour with its neighbours.
    for (int x = 0; x < testing_support::kEgaWidth; ++x) picture.Set(x, y, (x * 7 + y) % 16);
  }
  const std::set<int> plainLit = {4, 6, 7, 12, 14, 15};
  const std::set<int> classOneLit = {0, 3, 7, 8, 11, 15};
  for (const char* videoClass : {"", "!1"}) {
    const std::set<int>& lit = std::string(videoClass).empty() ? plainLit : classOneLit;
    const Converted rowForRow(picture, videoClass, "327");  // 350 rows: no scaling
    int wrong = 0;
    std::string first;
    for (int y = 0; y < rowForRow.Height(); ++y) {
      for (int x = 0; x < rowForRow.Width(); ++x) {
        const int colour = (rowForRow.SourceColumn(x) * 7 + y) % 16;
        // The post-increment test records the position of only the first mismatch while still
        // counting every one.
        if (rowForRow.Lit(x, y) != (lit.count(colour) == 1) && wrong++ == 0) {
          first = std::to_string(x) + "," + std::to_string(y);
        }
      }
    }
    EXPECT_EQ(wrong, 0) << videoClass << ": first wrong pixel at " << first;
  }
}

TEST(StretchRow, EachByteGivesNinePixelsWithItsFourthTwice) {
  const struct {
    uint8_t byte;
    const char* pixels;
  } cases[] = {
      {0x10, "000110000"}, {0x08, "000001000"}, {0x80, "100000000"}, {0x01, "000000001"},
      {0x20, "001000000"}, {0xFF, "111111111"}, {0xEF, "111001111"}, {0x00, "000000000"},
  };
  for (const auto& c : cases) {
    // Byte at's nine-pixel group starts at pixel 9 × at, which is bit at mod 8 of its output byte.
    // These positions put the group at offsets 0, 1 and 7, so it straddles byte boundaries.
    for (int at : {0, 1, 7, 8, 40, 79}) {  // byte boundaries fall differently for each
      uint8_t row[converter::kEgaRowBytes] = {};
      uint8_t wide[converter::kWideRowBytes];
      // 0x5A has lit bits, so any output byte StretchRow fails to write shows up in litElsewhere.
      std::memset(wide, 0x5A, sizeof wide);
      row[at] = c.byte;
      converter::StretchRow(row, wide);
      std::string pixels;
      int litElsewhere = 0;
      for (int x = 0; x < 720; ++x) {
        const bool lit = (wide[x / 8] >> (7 - x % 8)) & 1;
        // The 720 output pixels, nine per source byte, cover 80 source bytes. The fourth bit, mask
        // 0x10, takes two pixels: 0xEF leaves pixels 3 and 4 dark.
        if (x / 9 == at) {
          pixels += lit ? '1' : '0';
        } else if (lit) {
          ++litElsewhere;
        }
      }
      EXPECT_EQ(pixels, c.pixels) << "byte " << int(c.byte) << " at " << at;
      EXPECT_EQ(litElsewhere, 0) << "byte " << int(c.byte) << " at " << at;
    }
  }
}

// One lit pixel per source row, in column r for row r: each output row shows which source
// rows went into it.
TEST(VerticalScaling, EverySourceRowLandsInOrderInExactlyTheAdaptersRows) {
  ColourPicture picture;
  for (int r = 0; r < testing_support::kEgaHeight; ++r) picture.Set(r, r, 4);
  for (const char* adapter : kAdapterNames) {
    SCOPED_TRACE(adapter);
    const Converted out(picture, "", adapter);
    const int rows = out.Height();
    int previousHigh = -1;
    int merged = 0;
    int repeated = 0;
    std::vector<int> lastRowOf(testing_support::kEgaHeight, -1);
    for (int y = 0; y < rows; ++y) {
      std::set<int> sources;
      for (int x = 0; x < out.Width(); ++x) {
        // Mapping lit columns back through SourceColumn turns this output row into the set of
        // source rows merged into it.
        if (out.Lit(x, y)) sources.insert(out.SourceColumn(x));
      }
      ASSERT_FALSE(sources.empty()) << "output row " << y << " got no source row";
      const int low = *sources.begin();
      const int high = *sources.rbegin();
      ASSERT_EQ(high - low + 1, static_cast<int>(sources.size()))
          << "row " << y << " not contiguous";
      // A row that starts at the previous row's last source must be a plain repeat of that one
      // row. Otherwise the next source row must follow directly, so none is skipped.
      if (low == previousHigh) {
        ASSERT_EQ(low, high) << "a repeated row must be a copy, row " << y;
        ++repeated;
      } else {
        ASSERT_EQ(low, previousHigh + 1) << "source rows skipped before output row " << y;
      }
      merged += high - low;
      previousHigh = high;
      for (int r = low; r <= high; ++r) lastRowOf[static_cast<size_t>(r)] = y;
    }
    // a source row ends in the output row that holds its centre
    for (int r = 0; r < testing_support::kEgaHeight; ++r) {
      // The centre of source row r lies at (r + 0.5)/350 of the height, giving output row (2r + 1)
      // × rows / 700 in integer division. With 200 rows, source row 3 ends in output row 1400/700
      // = 2.
      ASSERT_EQ(lastRowOf[static_cast<size_t>(r)], (2 * r + 1) * rows / 700) << "source row " << r;
    }
    EXPECT_EQ(previousHigh, testing_support::kEgaHeight - 1);
    // Each extra source row merged in removes one output row and each repeat adds one, so the
    // totals must equal the difference from 350 exactly.
    EXPECT_EQ(merged, rows < 350 ? 350 - rows : 0);
    EXPECT_EQ(repeated, rows > 350 ? rows - 350 : 0);
  }
}

TEST(VerticalScaling, NoLoneLitRowIsLost) {
  for (const char* adapter : {"CGA", "HGC"}) {  // the adapters that merge rows
    for (int r = 0; r < testing_support::kEgaHeight; ++r) {
      ColourPicture picture;
      // Colour 12 is lit under the plain rule. A lone lit source row must come out as exactly one
      // all-lit output row, whatever dark row it is merged with.
      picture.FillRow(r, 12);
      const Converted out(picture, "", adapter);
      int litRows = 0;
      for (int y = 0; y < out.Height(); ++y) {
        const bool lit = out.RowIs(y, 0xFF);
        ASSERT_TRUE(lit || out.RowIs(y, 0x00)) << adapter << " source row " << r;
        litRows += lit;
      }
      ASSERT_EQ(litRows, 1) << adapter << " source row " << r;
    }
  }
}

TEST(ScaleToAdapter, WritesTheImageHeaderAndZeroTrailer) {
  ColourPicture picture;
  picture.Fill(15);
  for (const char* adapter : kAdapterNames) {
    const Converted out(picture, "", adapter);
    const converter::DerivedValues values = converter::ComputeDerivedValues(Adapter(adapter));
    const Bytes& image = out.Image();
    // Bytes 0–1 and 2–3 hold width − 1 and height − 1, low byte first. The image, imageSize bytes
    // long, ends in two zero bytes after a last pixel byte that is all lit, because colour 15 is
    // lit.
    EXPECT_EQ(image[0] | image[1] << 8, out.Width() - 1) << adapter;
    EXPECT_EQ(image[2] | image[3] << 8, out.Height() - 1) << adapter;
    EXPECT_EQ(image[values.imageSize - 2], 0) << adapter;
    EXPECT_EQ(image[values.imageSize - 1], 0) << adapter;
    EXPECT_EQ(image[values.imageSize - 3], 0xFF) << adapter << ": last pixel byte";
  }
}

TEST(OutputName, TakesTheAdapterAsExtensionAndTurnsAFourthLetterIntoADigit) {
  const struct {
    const char* source;
    const char* adapter;
    const char* expected;
  } cases[] = {
      {"MAP1.EGA", "CGA", "MAP1.CGA"}, {"MAP3.EGA", "HGC", "MAP3.HGC"},
      {"MAPA.EGA", "CGA", "MAP1.CGA"}, {"MAPI.EGA", "327", "MAP9.327"},
      {"mapb.ega", "MCG", "map2.MCG"}, {"MAP10.EGA", "ATT", "MAP10.ATT"},
      {"MAP.EGA", "CGA", "MAP.CGA"},   {"MAP1.X.EGA", "ATT", "MAP1.ATT"},
      {"MAPFILE", "CGA", "CGA"},       {"MAPA.", "MCG", "MAP1.MCG"},
  };
  for (const auto& c : cases) {
    char out[64];
    converter::OutputName(c.source, c.adapter, out, sizeof out);
    EXPECT_STREQ(out, c.expected) << c.source;
  }
}

// The plane reader on files written in the test.
class EgaPlaneReader : public ::testing::Test {
 protected:
  void SetUp() override {
    converter::ResetConverter();
    // The file name carries the run's random seed and the test's name, so each test writes its own
    // file.
    path_ = (std::filesystem::temp_directory_path() /
             ("ega-reader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".EGA"))
                .string();
  }
  void TearDown() override {
    // Every platform file is closed first, so no open handle remains on the file when it is
    // removed.
    platform::CloseAllFiles();
    std::filesystem::remove(path_);
  }
  // Reads the file with the converter's reader and gives its result.
  int Read(const Bytes& bytes, converter::EgaPicture& picture) {
    // The temporary stream is flushed and closed at the end of this statement, before OpenFile
    // opens the same path.
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    platform::File file;
    EXPECT_EQ(platform::OpenFile(file, path_.c_str(), platform::FileMode::ReadOnly, 128), 0);
    const int result = converter::ReadEgaPicture(file, picture);
    platform::CloseFile(file);
    return result;
  }
  std::string path_;
};

TEST_F(EgaPlaneReader, ReadsAWholeFileAndLeavesTheHeapAsItFoundIt) {
  ColourPicture colours;
  for (int i = 0; i < 5000; ++i) colours.Set(i * 37 % 640, i % 350, i % 16);
  const Bytes descriptor = testing_support::Descriptor("!1", "Dots");
  auto picture = std::make_unique<converter::EgaPicture>();
  // The free-memory count must be the same afterwards, so any scratch the reader takes is given
  // back.
  const int32_t freeBefore = converter::converterState.freeMemoryBytes;
  ASSERT_EQ(Read(testing_support::EgaFile(colours, descriptor), *picture), 0);
  EXPECT_EQ(converter::converterState.freeMemoryBytes, freeBefore);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Bytes(picture->planes[k], picture->planes[k] + converter::kPlaneBytes),
              testing_support::Plane(colours, k))
        << "plane " << k;
  }
  EXPECT_EQ(Bytes(picture->descriptor, picture->descriptor + 128), descriptor);
}

TEST_F(EgaPlaneReader, TellsForeignFilesFromTruncatedOnes) {
  ColourPicture colours;
  colours.Fill(4);
  const Bytes good = testing_support::EgaFile(colours, testing_support::Descriptor("", "X"));
  const Bytes plane0 = testing_support::StreamRecords(testing_support::Plane(colours, 0));
  auto withByte = [&good](size_t at, uint8_t value) {
    Bytes bytes = good;
    bytes[at] = value;
    return bytes;
  };
  Bytes badCount = good;  // a zero count inside plane 0's packed data
  // Scanning from byte 4, past the two 16-bit header fields, it finds the first 0x00 or 0xFF byte
  // in plane 0's packed data and zeroes the count byte that follows it.
  for (size_t i = 4; i < plane0.size(); ++i) {
    if (badCount[i] == 0x00 || badCount[i] == 0xFF) {
      badCount[i + 1] = 0;
      break;
    }
  }
  const Bytes cgaMap = testing_support::StreamRecords(Bytes(16006, 0));
  Bytes longStream = good;  // claims more than a plane's scratch area can hold
  // Bytes 2 and 3 hold the stream length, low byte first.
  longStream[2] = 0x62;
  longStream[3] = 0x6D;  // 28002
  const struct {
    const char* name;
    Bytes bytes;
    int expected;
  } cases[] = {
      {"a converted map", cgaMap, converter::kNotEgaMap},
      {"decoded size 27999", withByte(0, 0x5F), converter::kNotEgaMap},
      {"stream length below its header", withByte(2, 3), converter::kNotEgaMap},
      {"stream longer than the scratch area", longStream, converter::kNotEgaMap},
      {"zero repeat count", badCount, converter::kNotEgaMap},
      {"plane 2 declares another size", withByte(2 * plane0.size(), 0x5F), converter::kNotEgaMap},
      {"no descriptor", Bytes(good.begin(), good.end() - 128), 100},
      {"half a descriptor", Bytes(good.begin(), good.end() - 64), 100},
      {"ends inside plane 3", Bytes(good.begin(), good.begin() + 3 * plane0.size() + 200), 100},
      {"shorter than one record", Bytes(good.begin(), good.begin() + 50), 100},
      {"empty", Bytes(), 100},
  };
  for (const auto& c : cases) {
    // Each case reads into a fresh picture, so nothing left by an earlier case can decide its
    // result.
    auto picture = std::make_unique<converter::EgaPicture>();
    EXPECT_EQ(Read(c.bytes, *picture), c.expected) << c.name;
  }
}

}  // namespace
