// Packing and unpacking map image streams, and reading them from map files.
#include "display/mapstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "display/display.h"
#include "display/screen_fixture.h"
#include "support/working_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Packs a whole input and returns the stream with its 4-byte header. The buffer is static, so each
// call overwrites the last, and a refusal counts as a test failure.
Bytes Pack(const Bytes& input) {
  static uint8_t out[display::kPackBufferBytes];
  uint32_t length = 0;
  EXPECT_TRUE(display::PackStream(input.data(), static_cast<uint32_t>(input.size()), out, length));
  return Bytes(out, out + length);
}

// The header is two little-endian words, the decoded size and the whole stream length, as
// BlankCgaPicture checks; dropping them leaves only the packed data.
Bytes PackedData(const Bytes& input) {
  const Bytes stream = Pack(input);
  return Bytes(stream.begin() + 4, stream.end());
}

// Only 0x00 and 0xFF form runs, each stored as the byte and a count of up to 255, so 600 zeros
// become 255 + 255 + 90 (0x5A). Other bytes stay literal even when repeated, as 0x41 0x41 shows.
TEST(PackStream, Examples) {
  EXPECT_EQ(PackedData({0x00, 0x00, 0xFF, 0x41, 0xFF, 0xFF, 0xFF}),
            (Bytes{0x00, 0x02, 0xFF, 0x01, 0x41, 0xFF, 0x03}));
  EXPECT_EQ(PackedData(Bytes(255, 0x00)), (Bytes{0x00, 0xFF}));
  EXPECT_EQ(PackedData(Bytes(256, 0x00)), (Bytes{0x00, 0xFF, 0x00, 0x01}));
  EXPECT_EQ(PackedData(Bytes(600, 0x00)), (Bytes{0x00, 0xFF, 0x00, 0xFF, 0x00, 0x5A}));
  EXPECT_EQ(PackedData({0x41, 0x41, 0x42}), (Bytes{0x41, 0x41, 0x42}));
}

// After three literal bytes, the 16003 zeros make 62 full pairs plus 193 (0xC1). The stream
// therefore holds 4 + 3 + 63 × 2 = 133 bytes.
TEST(PackStream, BlankCgaPicture) {
  Bytes picture(16006, 0);
  picture[0] = 0x7F;
  picture[1] = 0x02;
  picture[2] = 0xC7;
  const Bytes stream = Pack(picture);
  ASSERT_EQ(stream.size(), 133u);
  EXPECT_EQ(stream[0] | stream[1] << 8, 16006);
  EXPECT_EQ(stream[2] | stream[3] << 8, 133);
  EXPECT_EQ(Bytes(stream.begin() + 4, stream.begin() + 7), (Bytes{0x7F, 0x02, 0xC7}));
  for (size_t i = 7; i < 7 + 62 * 2; i += 2) {
    ASSERT_EQ(stream[i], 0x00);
    ASSERT_EQ(stream[i + 1], 0xFF);
  }
  EXPECT_EQ(stream[131], 0x00);
  EXPECT_EQ(stream[132], 0xC1);
}

TEST(PackStream, RoundTripsAndRefusesWhatDoesNotFit) {
  // runs of every length up to 600 of 0x00, 0xFF and other bytes, like a map's rows
  Bytes picture;
  // The fixed linear congruential seed makes the 38406-byte picture the same on every run. Each
  // run is 1 to 600 bytes of 0x00, 0xFF or a byte taken from r.
  uint32_t seed = 7;
  while (picture.size() < 38406) {
    seed = seed * 1103515245 + 12345;
    const uint32_t r = seed >> 8;
    const uint8_t value = r % 3 == 0 ? 0x00 : (r % 3 == 1 ? 0xFF : static_cast<uint8_t>(r >> 8));
    picture.insert(picture.end(), 1 + (r >> 12) % 600, value);
  }
  picture.resize(38406);
  uint8_t out[display::kPackBufferBytes];
  uint32_t length = 0;
  ASSERT_TRUE(display::PackStream(picture.data(), 38406, out, length));
  Bytes decoded(38406);
  ASSERT_TRUE(display::UnpackStream(out, length, decoded.data(), 38406));
  EXPECT_EQ(decoded, picture);

  // With alternating 0x00 and 0x55, each lone zero becomes a two-byte pair. So 40000 bytes would
  // pack to 60000 plus the header, and PackStream must return false.
  Bytes noise(40000);
  for (size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<uint8_t>(i % 2 == 0 ? 0x00 : 0x55);
  EXPECT_FALSE(display::PackStream(noise.data(), 40000, out, length));
}

// Each stream breaks one rule: a zero count, a run past the decoded size, too few data bytes, a
// pair missing its count, or a length field below 4 or beyond the bytes given.
TEST(UnpackStream, MalformedStreamsAreRefusedWithoutWriting) {
  const struct {
    const char* name;
    Bytes stream;
    uint32_t decodedSize;
  } cases[] = {
      {"count of zero", {8, 0, 6, 0, 0x00, 0x00}, 8},
      {"pair beyond the decoded size", {4, 0, 6, 0, 0xFF, 0x05}, 4},
      {"data ends early", {8, 0, 6, 0, 0x41, 0x42}, 8},
      {"pair cut by the stream end", {8, 0, 5, 0, 0x00}, 8},
      {"length below the header", {8, 0, 2, 0}, 8},
      {"length beyond the bytes given", {2, 0, 200, 0, 0x41, 0x41}, 2},
  };
  for (const auto& c : cases) {
    // The output is filled with 0xEE to four bytes past the decoded size, so any write, inside or
    // beyond, shows as a change.
    Bytes out(c.decodedSize + 4, 0xEE);
    EXPECT_FALSE(display::UnpackStream(c.stream.data(), static_cast<uint32_t>(c.stream.size()),
                                       out.data(), c.decodedSize))
        << c.name;
    EXPECT_EQ(out, Bytes(c.decodedSize + 4, 0xEE)) << c.name;
  }
}

// Map files in a temporary working folder, read through the platform's record files.
class DecodeMapImageTest : public ::testing::Test {
 protected:
  // A 640 × 200 screen makes 16006 the decoded size that DecodeMapImage accepts.
  void SetUp() override { testing_support::PrepareScreen(640, 200); }
  static void WriteFile(const Bytes& bytes) {
    std::ofstream("MAP1.CGA", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes Picture() {
    Bytes picture(16006, 0);
    picture[0] = 0x7F;
    picture[1] = 0x02;
    picture[2] = 0xC7;
    for (int i = 4; i < 16004; i += 7) picture[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    return picture;
  }
  // The packed stream is padded to whole 128-byte records with the given byte, then followed by a
  // descriptor record of 0x33.
  static Bytes StreamFile(const Bytes& picture, uint8_t padding) {
    uint8_t out[display::kPackBufferBytes];
    uint32_t length = 0;
    EXPECT_TRUE(
        display::PackStream(picture.data(), static_cast<uint32_t>(picture.size()), out, length));
    Bytes file(out, out + length);
    file.resize((length + 127) / 128 * 128, padding);
    Bytes descriptor(128, 0x33);
    file.insert(file.end(), descriptor.begin(), descriptor.end());
    return file;
  }
  testing_support::WorkingFolder workingFolder_;
};

// Whatever the padding byte, the decoder must stop at the stream's length so the next record read
// is the descriptor. The lowercase name must still open MAP1.CGA.
TEST_F(DecodeMapImageTest, UnpacksIntoMapImageAndStopsAtTheDescriptor) {
  const Bytes picture = Picture();
  for (uint8_t padding : {0x00, 0xFF, 0x41}) {
    WriteFile(StreamFile(picture, padding));
    platform::File file;
    ASSERT_EQ(platform::OpenFile(file, "map1.cga", platform::FileMode::ReadOnly, 128), 0);
    ASSERT_TRUE(display::DecodeMapImage(file));
    EXPECT_EQ(Bytes(display::images.mapImage, display::images.mapImage + 16006), picture);
    uint8_t descriptor[128];
    ASSERT_EQ(platform::ReadRecords(file, descriptor, 1, nullptr), 0);
    EXPECT_EQ(descriptor[0], 0x33);
    platform::CloseFile(file);
  }
}

TEST_F(DecodeMapImageTest, AStreamOfWholeRecordsEndsAtItsLastRecord) {
  // 126 literal bytes and 15880 zeros pack into 126 + 63 x 2 bytes: with the header exactly
  // 256 bytes, two records and no padding, so the descriptor is the very next record
  Bytes picture(16006, 0);
  for (int i = 0; i < 126; ++i) picture[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
  uint8_t out[display::kPackBufferBytes];
  uint32_t length = 0;
  ASSERT_TRUE(display::PackStream(picture.data(), 16006, out, length));
  ASSERT_EQ(length, 256u);
  Bytes file(out, out + length);
  const Bytes descriptor(128, 0x33);
  file.insert(file.end(), descriptor.begin(), descriptor.end());
  WriteFile(file);
  platform::File f;
  ASSERT_EQ(platform::OpenFile(f, "MAP1.CGA", platform::FileMode::ReadOnly, 128), 0);
  // With no padding, the decoder must not read a record past the stream's last one.
  ASSERT_TRUE(display::DecodeMapImage(f));
  EXPECT_EQ(Bytes(display::images.mapImage, display::images.mapImage + 16006), picture);
  uint8_t next[128];
  ASSERT_EQ(platform::ReadRecords(f, next, 1, nullptr), 0) << "the descriptor is still there";
  EXPECT_EQ(next[0], 0x33);
  platform::CloseFile(f);
}

// Zeroing the low byte turns the decoded size 16006 (0x3E86) into 15872, and a length of 0x7FFF
// asks for 256 records. Both must be refused before mapImage is touched.
TEST_F(DecodeMapImageTest, StreamOfOtherSizeOrTooManyRecordsIsRefused) {
  Bytes wrongSize = StreamFile(Picture(), 0);
  wrongSize[0] = 0x00;  // decoded size no longer the screen's image size
  Bytes tooLong = StreamFile(Picture(), 0);
  tooLong[2] = 0xFF;
  tooLong[3] = 0x7F;  // announces far more records than an image holds
  for (const Bytes& bytes : {wrongSize, tooLong}) {
    std::memset(display::images.mapImage, 0x5C, 16006);
    WriteFile(bytes);
    platform::File file;
    ASSERT_EQ(platform::OpenFile(file, "MAP1.CGA", platform::FileMode::ReadOnly, 128), 0);
    EXPECT_FALSE(display::DecodeMapImage(file));
    EXPECT_EQ(display::images.mapImage[0], 0x5C);
    platform::CloseFile(file);
  }
}

// Cut to 200 bytes, the file ends partway through its second record while the stream needs many
// more, so the read fails and the process exits with code 100.
TEST_F(DecodeMapImageTest, ShortFileStopsWithReadError) {
  Bytes bytes = StreamFile(Picture(), 0);
  bytes.resize(200);
  WriteFile(bytes);
  platform::File file;
  ASSERT_EQ(platform::OpenFile(file, "MAP1.CGA", platform::FileMode::ReadOnly, 128), 0);
  EXPECT_EXIT(display::DecodeMapImage(file), ::testing::ExitedWithCode(100), "");
}

}  // namespace
