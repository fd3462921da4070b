// Any descriptor, picture, source name and command words through the conversion: the colour
// rule the descriptor picks, the stretch and the scaling stay inside the adapter's image, and
// whatever packs unpacks to the same image.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "converter/convert.h"
#include "converter/mapadapt.h"
#include "display/mapstream.h"

namespace {

converter::EgaPicture picture;
uint8_t image[converter::kMaxImageBytes];
uint8_t packed[display::kPackBufferBytes];
uint8_t unpacked[converter::kMaxImageBytes];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 + converter::kDescriptorBytes + 1) return 0;
  const converter::AdapterRow& row = converter::kAdapters[data[0] % converter::kAdapterCount];
  std::memcpy(picture.descriptor, data + 1, converter::kDescriptorBytes);
  const uint8_t* pixels = data + 1 + converter::kDescriptorBytes;
  const size_t pixelBytes = size - 1 - converter::kDescriptorBytes;
  // the picture bytes repeat over the four planes, shifted so that the planes differ
  for (int k = 0; k < 4; ++k) {
    for (uint32_t i = 0; i < converter::kPlaneBytes; ++i) {
      picture.planes[k][i] = pixels[(i + static_cast<uint32_t>(k) * 7) % pixelBytes];
    }
  }
  converter::ScaleToAdapter(picture, row, image, false);
  const converter::DerivedValues values = converter::ComputeDerivedValues(row);
  if ((image[0] | image[1] << 8) != row.maxX || (image[2] | image[3] << 8) != row.maxY) {
    __builtin_trap();
  }
  uint32_t length = 0;
  if (display::PackStream(image, values.imageSize, packed, length)) {
    if (!display::UnpackStream(packed, length, unpacked, values.imageSize)) __builtin_trap();
    if (std::memcmp(unpacked, image, values.imageSize) != 0) __builtin_trap();
  }

  // the same bytes as a source name and as command words
  const std::string text(reinterpret_cast<const char*>(pixels),
                         pixelBytes < 300 ? pixelBytes : 300);
  const std::string name = text.substr(0, text.find('\0'));
  char outName[converter::kMaxParameter + 8];
  converter::OutputName(name.c_str(), row.name, outName, sizeof outName);
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= name.size() && words.size() < converter::kMaxWords) {
    const size_t blank = name.find(' ', start);
    words.push_back(
        name.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  std::vector<const char*> pointers;
  for (const std::string& word : words) pointers.push_back(word.c_str());
  converter::ResetConverter();
  converter::ReadParameters(static_cast<int>(pointers.size()), pointers.data());
  return 0;
}
