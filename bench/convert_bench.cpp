// Conversion of one EGA map for each adapter: reading the four planes and the descriptor,
// colour rule, stretch and scaling, packing. Uses the shipped world map when it is there,
// otherwise a made-up 640x350 picture with a map's run structure.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/convert.h"
#include "converter/mapadapt.h"
#include "display/mapstream.h"
#include "platform/files.h"

namespace {

converter::EgaPicture picture;
uint8_t image[converter::kMaxImageBytes];
uint8_t packed[display::kPackBufferBytes];

// A coastline-like picture: sea (colour 1) and land (colour 4) with a wavy border, thin
// lines of colour 7.
std::vector<uint8_t> SyntheticMapFile() {
  std::vector<uint8_t> colours(640 * 350);
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int coast = 200 + ((x * 37 + y * 11) % 97) - ((x * 13) % 41);
      colours[static_cast<size_t>(y * 640 + x)] =
          static_cast<uint8_t>(y % 35 == 0 || x % 64 == 0 ? 7 : (x + y / 2 < coast ? 4 : 1));
    }
  }
  std::vector<uint8_t> file;
  for (int k = 0; k < 4; ++k) {
    std::vector<uint8_t> plane(converter::kPlaneBytes, 0);
    for (size_t i = 0; i < colours.size(); ++i) {
      if ((colours[i] >> k) & 1) plane[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    }
    std::vector<uint8_t> stream(display::kPackBufferBytes, 0);
    uint32_t length = 0;
    display::PackStream(plane.data(), converter::kPlaneBytes, stream.data(), length);
    file.insert(file.end(), stream.begin(), stream.begin() + (length + 127) / 128 * 128);
  }
  file.resize(file.size() + converter::kDescriptorBytes, 0);
  return file;
}

// The map the benchmark reads: data/MAP1.EGA, or the synthetic map written to a temporary file.
const std::string& MapPath() {
  static const std::string path = [] {
    const std::string shipped = HELIOMAP_SOURCE_DIR "/data/MAP1.EGA";
    if (std::filesystem::exists(shipped)) return shipped;
    const std::string made = (std::filesystem::temp_directory_path() / "bench-map.EGA").string();
    const std::vector<uint8_t> bytes = SyntheticMapFile();
    FILE* out = std::fopen(made.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return made;
  }();
  return path;
}

void BM_ConvertMap(benchmark::State& state) {
  const converter::AdapterRow& row = converter::kAdapters[state.range(0)];
  const converter::DerivedValues values = converter::ComputeDerivedValues(row);
  converter::ResetConverter();
  state.SetLabel(std::string(row.name) + (MapPath().find("/data/MAP1.EGA") != std::string::npos
                                              ? " MAP1.EGA"
                                              : " synthetic"));
  for (auto _ : state) {
    platform::File file;
    platform::OpenFile(file, MapPath().c_str(), platform::FileMode::ReadOnly, 128);
    const int result = converter::ReadEgaPicture(file, picture);
    platform::CloseFile(file);
    if (result != 0) {
      state.SkipWithError("the map does not read");
      break;
    }
    converter::ScaleToAdapter(picture, row, image, false);
    uint32_t length = 0;
    benchmark::DoNotOptimize(display::PackStream(image, values.imageSize, packed, length));
  }
}
BENCHMARK(BM_ConvertMap)
    ->DenseRange(0, converter::kAdapterCount - 1)
    ->Unit(benchmark::kMicrosecond);

// The in-memory part alone: colour rule, stretch, scaling.
void BM_ScaleToAdapter(benchmark::State& state) {
  const converter::AdapterRow& row = converter::kAdapters[state.range(0)];
  converter::ResetConverter();
  platform::File file;
  platform::OpenFile(file, MapPath().c_str(), platform::FileMode::ReadOnly, 128);
  converter::ReadEgaPicture(file, picture);
  platform::CloseFile(file);
  state.SetLabel(row.name);
  for (auto _ : state) {
    converter::ScaleToAdapter(picture, row, image, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScaleToAdapter)
    ->DenseRange(0, converter::kAdapterCount - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
