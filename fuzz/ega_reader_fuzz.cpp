// Any bytes as an EGA map file: the plane reader accepts, refuses or reports a short file
// without reading or writing out of bounds, gives back every byte of heap it took, and what it
// accepts converts for every adapter.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "converter/convert.h"
#include "converter/mapadapt.h"
#include "platform/files.h"

namespace {

converter::EgaPicture picture;
uint8_t image[converter::kMaxImageBytes];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz-ega-" + std::to_string(getpid()) + ".EGA";
  converter::ResetConverter();
  const int32_t freeAtStart = converter::converterState.freeMemoryBytes;
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  platform::File file;
  if (platform::OpenFile(file, path.c_str(), platform::FileMode::ReadOnly, 128) != 0) return 0;
  const int result = converter::ReadEgaPicture(file, picture);
  platform::CloseFile(file);
  if (converter::converterState.freeMemoryBytes != freeAtStart) __builtin_trap();
  if (result != 0 && result != converter::kNotEgaMap && result != 100) __builtin_trap();
  if (result == 0) {
    for (const converter::AdapterRow& row : converter::kAdapters) {
      converter::ScaleToAdapter(picture, row, image, false);
    }
  }
  return 0;
}
