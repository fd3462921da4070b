// The map image stream shared by HELIOMAP and MAPADAPT: a packed picture in whole 128-byte
// records. Header: decoded size and stream length (both 16-bit little-endian, the length
// counting the 4 header bytes), then the packed bytes: 0x00 and 0xFF are always followed by a
// repeat count 1..255, every other byte stands for itself.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace display {

constexpr uint32_t kStreamRecordBytes = 128;
constexpr uint32_t kPackBufferBytes = 43200;  // the largest stream the packer will produce

// Unpacks stream (streamBytes bytes, header included) into out, which receives exactly
// decodedSize bytes. False, with out untouched, when the stream is malformed: a length that
// is too short or longer than the bytes given, a count of 0, a pair reaching beyond
// decodedSize, or packed data that ends before decodedSize bytes.
bool UnpackStream(const uint8_t* stream, uint32_t streamBytes, uint8_t* out, uint32_t decodedSize);

// Reads the stream at the file's position (a map file opened in 128-byte records) into
// mapImage, using frameImage as scratch, and leaves the file at the record after the stream.
// False, with mapImage untouched, when the stream does not describe a picture of imageSize
// bytes whose records fit in imageSize bytes; the caller treats the file like a missing map.
// A read error or a file shorter than its stream stops the program with the I/O error.
bool DecodeMapImage(platform::File& file);

// Packs n bytes (n at most 65535) into out (kPackBufferBytes bytes) and gives the stream
// length. False when the packed form would not fit in kPackBufferBytes.
bool PackStream(const uint8_t* data, uint32_t n, uint8_t* out, uint32_t& streamLength);

// Packs n bytes and writes the stream to the file in whole records, zero padded. Returns 0,
// the file error, or kPictureTooLarge when the picture does not pack into kPackBufferBytes.
constexpr int kPictureTooLarge = -1;
int WriteMapImageStream(platform::File& file, const uint8_t* data, uint32_t n);

}  // namespace display
