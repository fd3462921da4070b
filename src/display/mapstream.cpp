// Packing and unpacking of map image streams.
#include "display/mapstream.h"

#include <cstring>

#include "display/display.h"
#include "platform/system.h"

namespace display {

namespace {

// Walks the packed data; with out null it only checks that it decodes to exactly
// decodedSize bytes.
bool Unpack(const uint8_t* packed, uint32_t packedBytes, uint8_t* out, uint32_t decodedSize) {
  // Each byte stands for itself, except 0x00 and 0xFF, which take the next byte as a repeat count.
  // For example, 00 03 41 FF 02 decodes to 00 00 00 41 FF FF.
  uint32_t in = 0;
  uint32_t written = 0;
  while (written < decodedSize) {
    if (in >= packedBytes) return false;
    const uint8_t value = packed[in++];
    uint32_t count = 1;
    if (value == 0x00 || value == 0xFF) {
      if (in >= packedBytes) return false;
      count = packed[in++];
      // decodedSize - written cannot underflow, because the loop runs only while written <
      // decodedSize.
      if (count == 0 || count > decodedSize - written) return false;
    }
    if (out != nullptr) std::memset(out + written, value, count);
    written += count;
  }
  return true;
}

}  // namespace

// Bytes 2 and 3 hold the little-endian length; bytes 0 and 1 are not read here. The first pass
// only validates the data, so out is written only when the whole stream is sound.
bool UnpackStream(const uint8_t* stream, uint32_t streamBytes, uint8_t* out, uint32_t decodedSize) {
  if (streamBytes < 4) return false;
  const uint32_t length = stream[2] | stream[3] << 8;
  if (length < 4 || length > streamBytes) return false;
  if (!Unpack(stream + 4, length - 4, nullptr, decodedSize)) return false;
  return Unpack(stream + 4, length - 4, out, decodedSize);
}

// The first record lands in frameImage, so the frame being composed is overwritten. For example,
// length 300 gives further = 299 / 128 = 2, which makes three records.
bool DecodeMapImage(platform::File& file) {
  uint8_t* scratch = images.frameImage;
  int error = platform::ReadRecords(file, scratch, 1, nullptr);
  if (error != 0) platform::RunError(error);
  const uint32_t decodedSize = scratch[0] | scratch[1] << 8;
  const uint32_t length = scratch[2] | scratch[3] << 8;
  const uint32_t further = length >= 1 ? (length - 1) / kStreamRecordBytes : 0;
  // The decoded size must equal the screen's image size, and all records must fit within imageSize
  // bytes of the scratch buffer.
  if (decodedSize != state.imageSize || (further + 1) * kStreamRecordBytes > state.imageSize) {
    return false;
  }
  if (further > 0) {
    error = platform::ReadRecords(file, scratch + kStreamRecordBytes, further, nullptr);
    if (error != 0) platform::RunError(error);
  }
  return UnpackStream(scratch, (further + 1) * kStreamRecordBytes, images.mapImage, decodedSize);
}

// Writing starts at offset 4, and the header is filled last, once the length is known. A run of
// 0x00 or 0xFF becomes value-and-count pairs of at most 255 each. For example, 300 zeros become 00
// FF 00 2D, that is, 255 followed by 45.
bool PackStream(const uint8_t* data, uint32_t n, uint8_t* out, uint32_t& streamLength) {
  uint32_t at = 4;
  uint8_t runValue = 0;
  uint32_t runLength = 0;
  auto emit = [&](uint8_t byte) {
    if (at >= kPackBufferBytes) return false;
    out[at++] = byte;
    return true;
  };
  auto flush = [&]() {
    while (runLength > 0) {
      const uint32_t count = runLength > 255 ? 255 : runLength;
      if (!emit(runValue) || !emit(static_cast<uint8_t>(count))) return false;
      runLength -= count;
    }
    return true;
  };
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t byte = data[i];
    // A run is flushed as soon as a different byte arrives.
    if (runLength > 0 && byte != runValue && !flush()) return false;
    if (byte == 0x00 || byte == 0xFF) {
      runValue = byte;
      runLength++;
    } else if (!emit(byte)) {
      return false;
    }
  }
  if (!flush()) return false;
  out[0] = static_cast<uint8_t>(n & 0xFF);
  out[1] = static_cast<uint8_t>(n >> 8);
  out[2] = static_cast<uint8_t>(at & 0xFF);
  out[3] = static_cast<uint8_t>(at >> 8);
  streamLength = at;
  return true;
}

int WriteMapImageStream(platform::File& file, const uint8_t* data, uint32_t n) {
  static uint8_t buffer[kPackBufferBytes];
  // Zeroing the buffer makes the tail of the last record zero padding.
  std::memset(buffer, 0, sizeof buffer);
  uint32_t length = 0;
  if (n > 65535 || !PackStream(data, n, buffer, length)) return kPictureTooLarge;
  // The length is rounded up to whole records. For example, 300 bytes give 3 records.
  const uint32_t records = (length + kStreamRecordBytes - 1) / kStreamRecordBytes;
  file.recordSize = kStreamRecordBytes;
  return platform::WriteRecords(file, buffer, records);
}

}  // namespace display
