// Conversion of EGA map files: plane reading, colour rule, 720-pixel stretch, vertical scaling,
// packing and the progress line.
#include "converter/convert.h"

#include <cstdio>
#include <cstring>

#include "display/mapstream.h"
#include "platform/system.h"

namespace converter {

namespace {

constexpr uint32_t kRecordBytes = display::kStreamRecordBytes;
constexpr uint32_t kScratchRecords = (kScratchBytes + kRecordBytes - 1) / kRecordBytes;
constexpr uint32_t kDotBytes = 4096;  // one progress dot per this many bytes packed

// The conversion's buffers. They live for the whole run; ReserveMemory accounts for them as
// the program's heap.
struct ConversionBuffers {
  EgaPicture picture;
  uint8_t scratch[kScratchRecords * kRecordBytes];
  uint8_t image[kMaxImageBytes];
  uint8_t packed[display::kPackBufferBytes];
};
ConversionBuffers buffers;

uint16_t LoadWord(const uint8_t* bytes) {
  uint16_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Everything after the plane is read into the scratch area, which is only reserved while one
// plane is being read.
int ReadPlaneStream(platform::File& file, uint8_t* plane) {
  uint8_t* scratch = buffers.scratch;
  int error = platform::ReadRecords(file, scratch, 1, nullptr);
  if (error != 0) return error;
  const uint32_t decodedSize = scratch[0] | scratch[1] << 8;
  const uint32_t length = scratch[2] | scratch[3] << 8;
  if (decodedSize != kPlaneBytes) return kNotEgaMap;
  // A plane that packs larger than itself was never written by the map tools; refusing it
  // keeps the stream inside the scratch area.
  if (length < 4 || length > kScratchBytes) return kNotEgaMap;
  const uint32_t further = (length - 1) / kRecordBytes;
  if (further > 0) {
    error = platform::ReadRecords(file, scratch + kRecordBytes, further, nullptr);
    if (error != 0) return error;
  }
  if (!display::UnpackStream(scratch, (further + 1) * kRecordBytes, plane, kPlaneBytes)) {
    return kNotEgaMap;
  }
  return 0;
}

// The map file goes to disk under a temporary name and replaces the old one only when it is
// whole, so neither a failure nor a crash leaves a partial map file or loses the old one.
// Returns 0 or the error; the temporary file is gone either way.
int WriteMapFile(const char* outName, uint32_t records, uint32_t length) {
  char tempName[kMaxParameter + 32];
  platform::File output;
  int error = platform::CreateTemporaryFile(output, outName, tempName, sizeof tempName,
                                            static_cast<uint16_t>(kRecordBytes));
  if (error != 0) return error;
  error = platform::WriteRecords(output, buffers.packed, records);
  if (error == 0) {
    char number[16];
    std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(length));
    platform::WriteOutput(number);
    error = platform::WriteRecords(output, buffers.picture.descriptor, 1);
  }
  if (error == 0) error = platform::SyncFile(output);
  const int closed = platform::CloseFile(output);
  if (error == 0) error = closed;
  if (error == 0) error = platform::ReplaceFile(tempName, outName);
  if (error != 0) platform::DeleteFile(tempName);
  return error;
}

void RememberWrittenMap(const char* outName) {
  if (converterState.writtenCount >= kMaxWrittenMaps) {
    platform::WriteOutputLine("");
    platform::WriteOutputLine("Too many maps for one run");
    platform::Halt(203);
  }
  platform::FileIdentity identity{};
  if (platform::IdentifyFile(outName, identity) == 0) {
    converterState.written[converterState.writtenCount++] = identity;
  }
}

bool SameIdentity(const platform::FileIdentity& a, const platform::FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode;
}

bool WrittenThisRun(const char* path) {
  platform::FileIdentity identity{};
  if (platform::IdentifyFile(path, identity) != 0) return false;
  for (int32_t i = 0; i < converterState.writtenCount; ++i) {
    if (SameIdentity(converterState.written[i], identity)) return true;
  }
  return false;
}

// Packs the adapter image and writes the map file: stream, then the descriptor unchanged.
// False, with no file written, when the picture does not pack into whole records within its
// own size (HELIOMAP could not load it). A write failure ends the program.
bool WriteAdapterMap(const char* outName, uint32_t imageSize) {
  for (uint32_t at = 0; at < imageSize; at += kDotBytes) platform::WriteOutput(".");
  ReserveMemory(static_cast<int32_t>(display::kPackBufferBytes));
  uint32_t length = 0;
  const bool packed = display::PackStream(buffers.image, imageSize, buffers.packed, length);
  const uint32_t records = (length + kRecordBytes - 1) / kRecordBytes;
  if (!packed || records * kRecordBytes > imageSize) {
    ReleaseMemory(static_cast<int32_t>(display::kPackBufferBytes));
    platform::WriteOutput("  Picture too detailed to pack ");
    return false;
  }
  std::memset(buffers.packed + length, 0, records * kRecordBytes - length);
  const int error = WriteMapFile(outName, records, length);
  if (error != 0) StopOnFileError(error, outName);
  RememberWrittenMap(outName);
  ReleaseMemory(static_cast<int32_t>(display::kPackBufferBytes));
  return true;
}

// The map spec's name part searched for in the input directory.
void SearchPattern(char* pattern, int capacity) {
  const char* name = converterState.mapSpec;
  for (const char* c = converterState.mapSpec; *c != '\0'; ++c) {
    if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
  }
  std::snprintf(pattern, static_cast<size_t>(capacity), "%s%s", converterState.inputDirectory,
                name);
}

}  // namespace

ColourRule ChooseColourRule(const uint8_t* descriptor) {
  const uint8_t* field = descriptor + 96;
  return field[0] == 2 && field[1] == '!' && field[2] == '1' ? ColourRule::ClassOne
                                                             : ColourRule::Plain;
}

uint16_t LitWord(ColourRule rule, uint16_t p0, uint16_t p1, uint16_t p2) {
  if (rule == ColourRule::ClassOne) {
    return static_cast<uint16_t>((p0 & p1) | (~p0 & ~p1 & ~p2));
  }
  return static_cast<uint16_t>((p1 | ~p0) & p2);
}

void StretchRow(const uint8_t* row, uint8_t* wide) {
  uint32_t bits = 0;  // pixels not yet written, the oldest in the highest bit
  int pending = 0;
  int out = 0;
  for (int i = 0; i < kEgaRowBytes; ++i) {
    const uint32_t b = row[i];
    const uint32_t nine = (b & 0xF0) << 1 | (b & 0x10) | (b & 0x0F);
    bits = bits << 9 | nine;
    pending += 9;
    while (pending >= 8) {
      pending -= 8;
      wide[out++] = static_cast<uint8_t>(bits >> pending);
    }
    bits &= (1u << pending) - 1;
  }
}

void OutputName(const char* sourceName, const char* adapterName, char* out, int capacity) {
  const char* dot = std::strchr(sourceName, '.');
  const int keep = dot != nullptr ? static_cast<int>(dot - sourceName) + 1 : 0;
  std::snprintf(out, static_cast<size_t>(capacity), "%.*s%s", keep, sourceName, adapterName);
  // Maps numbered past 9 were once named MAPA, MAPB, ...; their letter becomes the digit.
  if (std::strlen(out) >= 4 && static_cast<unsigned char>(out[3]) >= 'A') {
    out[3] = static_cast<char>('0' + (out[3] & 15));
  }
}

void ScaleToAdapter(const EgaPicture& picture, const AdapterRow& row, uint8_t* image,
                    bool showProgress) {
  const ColourRule rule = ChooseColourRule(picture.descriptor);
  const int rowBytes = (row.maxX + 1) / 8;
  const bool wide = row.maxX != 639;
  const int32_t outputRows = row.maxY + 1;
  const int32_t imageSize = outputRows * rowBytes + 6;
  image[0] = static_cast<uint8_t>(row.maxX & 0xFF);
  image[1] = static_cast<uint8_t>(row.maxX >> 8);
  image[2] = static_cast<uint8_t>(row.maxY & 0xFF);
  image[3] = static_cast<uint8_t>(row.maxY >> 8);
  image[imageSize - 2] = 0;
  image[imageSize - 1] = 0;

  uint8_t rowBuffer[kEgaRowBytes];
  uint8_t wideBuffer[kWideRowBytes];
  const uint8_t* lit = wide ? wideBuffer : rowBuffer;
  // The accumulator starts half an output row in, so that the first source row always opens
  // output row 0 and exactly outputRows rows are written.
  int32_t accumulator = kEgaRows - outputRows / 2;
  int32_t offset = 4 - rowBytes;  // one row before the first
  for (int r = 0; r < kEgaRows; ++r) {
    const int base = r * kEgaRowBytes;
    for (int w = 0; w < kEgaRowBytes; w += 2) {
      const uint16_t word =
          LitWord(rule, LoadWord(picture.planes[0] + base + w),
                  LoadWord(picture.planes[1] + base + w), LoadWord(picture.planes[2] + base + w));
      std::memcpy(rowBuffer + w, &word, sizeof word);
    }
    if (wide) StretchRow(rowBuffer, wideBuffer);
    accumulator += outputRows;
    // Rows that fall into the same output row are merged, so thin lit lines survive.
    if (accumulator < kEgaRows) {
      for (int i = 0; i < rowBytes; ++i) image[offset + i] |= lit[i];
    }
    while (accumulator >= kEgaRows) {
      offset += rowBytes;
      accumulator -= kEgaRows;
      std::memcpy(image + offset, lit, static_cast<size_t>(rowBytes));
    }
    if (showProgress && r % 64 == 63) platform::WriteOutput(".");
  }
}

int ReadEgaPlane(platform::File& file, uint8_t* plane) {
  ReserveMemory(static_cast<int32_t>(kScratchBytes));
  const int result = ReadPlaneStream(file, plane);
  ReleaseMemory(static_cast<int32_t>(kScratchBytes));
  return result;
}

int ReadEgaPicture(platform::File& file, EgaPicture& picture) {
  for (uint8_t* plane : picture.planes) {
    const int result = ReadEgaPlane(file, plane);
    if (result != 0) return result;
  }
  return platform::ReadRecords(file, picture.descriptor, 1, nullptr);
}

void ConvertMap(const char* sourceName) {
  const AdapterRow& row = kAdapters[converterState.adapterIndex];
  char outName[kMaxParameter + 8];
  OutputName(sourceName, converterState.adapterName, outName, sizeof outName);
  platform::WriteOutput("Converting ");
  platform::WriteOutput(sourceName);
  platform::WriteOutput(" to ");
  platform::WriteOutput(outName);
  platform::WriteOutput("   o");
  converterState.lineOpen = true;

  char path[2 * kMaxParameter + 2];
  std::snprintf(path, sizeof path, "%s%s", converterState.inputDirectory, sourceName);
  platform::File source;
  const int opened = platform::OpenFile(source, path, platform::FileMode::ReadOnly, kRecordBytes);
  if (opened != 0) StopOnFileError(opened, path);
  ReserveMemory(static_cast<int32_t>(4 * kPlaneBytes));
  const int result = ReadEgaPicture(source, buffers.picture);
  platform::CloseFile(source);
  if (result > 0) StopOnFileError(result, path);

  // A source whose output name is its own name would be replaced by its conversion.
  platform::FileIdentity sourceId{}, outputId{};
  const bool replacesSource = platform::IdentifyFile(path, sourceId) == 0 &&
                              platform::IdentifyFile(outName, outputId) == 0 &&
                              SameIdentity(sourceId, outputId);
  bool written = false;
  if (result == kNotEgaMap) {
    platform::WriteOutput("  Not an EGA map file ");
  } else if (replacesSource) {
    platform::WriteOutput("  Would replace its own source ");
  } else {
    platform::WriteOutput("c");
    ScaleToAdapter(buffers.picture, row, buffers.image, true);
    platform::WriteOutput("p");
    written = WriteAdapterMap(outName, converterState.derived.imageSize);
  }
  ReleaseMemory(static_cast<int32_t>(4 * kPlaneBytes));
  platform::WriteOutputLine("c");
  converterState.lineOpen = false;
  // Only a source that now has its converted map may go; a file that is no EGA map, or a map
  // that could not be converted, is kept.
  if (written) ApplyDeleteRule(path);
}

void ConvertMaps() {
  if (converterState.adapterIndex < 0) return;
  // The output image is taken once and reused for every map.
  ReserveMemory(converterState.derived.imageSize);
  char pattern[2 * kMaxParameter + 2];
  SearchPattern(pattern, sizeof pattern);
  char path[2 * kMaxParameter + 2];
  platform::FindResult found;
  for (int e = platform::FindFirst(pattern, found); e == 0; e = platform::FindNext(found)) {
    std::snprintf(path, sizeof path, "%s%s", converterState.inputDirectory, found.name);
    if (WrittenThisRun(path)) continue;
    ConvertMap(found.name);
    StopIfBreakRequested();
  }
}

}  // namespace converter
