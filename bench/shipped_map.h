// The benchmarks' maps: a shipped EGA map converted to the MCGA size, as MAPADAPT would.
#pragma once

#include <cstdint>
#include <string>

#include "converter/convert.h"
#include "converter/mapadapt.h"
#include "display/mapstream.h"
#include "platform/files.h"

namespace bench {

// Converts data/MAP<number>.EGA to the MCGA size into folder/Map<number>.MCG.
inline bool WriteMcgaMap(const std::string& folder, int number) {
  // Static so the large buffers stay off the stack; in an inline function there is a single copy
  // shared by every caller, so calls must not overlap.
  static converter::EgaPicture picture;
  static uint8_t image[converter::kMaxImageBytes];
  const std::string source = HELIOMAP_SOURCE_DIR "/data/MAP" + std::to_string(number) + ".EGA";
  converter::ResetConverter();
  platform::File file;
  // A missing source map returns false before anything is written.
  if (platform::OpenFile(file, source.c_str(), platform::FileMode::ReadOnly, 128) != 0)
    return false;
  const int result = converter::ReadEgaPicture(file, picture);
  platform::CloseFile(file);
  if (result != 0) return false;
  const converter::AdapterRow& mcga = converter::kAdapters[1];
  converter::ScaleToAdapter(picture, mcga, image, false);
  const std::string target = folder + "/Map" + std::to_string(number) + ".MCG";
  if (platform::OpenFile(file, target.c_str(), platform::FileMode::Create, 128) != 0) return false;
  // The image stream goes first, then the descriptor as one record; the && skips the descriptor
  // when the stream write fails, and the file is closed in either case.
  const bool ok = display::WriteMapImageStream(
                      file, image, converter::ComputeDerivedValues(mcga).imageSize) == 0 &&
                  platform::WriteRecords(file, picture.descriptor, 1) == 0;
  platform::CloseFile(file);
  return ok;
}

}  // namespace bench
