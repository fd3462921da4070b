// Any bytes as the display configuration file's lines. A configuration that is taken holds
// eleven whole numbers within their 16-bit ranges and an adapter name of at most three
// characters, and reads back the same from the layout MAPADAPT writes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"

namespace {

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

bool Parse(const std::vector<std::string>& text, display::DisplayConfig& config) {
  std::vector<const char*> lines;
  for (const std::string& line : text) lines.push_back(line.c_str());
  return display::ParseDisplayConfig(lines.data(), static_cast<int>(lines.size()), config);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> text(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      text.emplace_back();
    } else {
      text.back().push_back(static_cast<char>(data[i]));
    }
  }
  display::DisplayConfig config;
  if (!Parse(text, config)) {
    // four lines are needed: name, five numbers, four numbers, two numbers
    return 0;
  }
  Require(text.size() >= 4);
  Require(std::strlen(config.adapterName) <= 3);
  Require(std::strncmp(config.adapterName, text[0].c_str(), 3) == 0);

  // the same values in the converter's layout: numbers right-aligned, each after a blank
  char line2[80], line3[80], line4[80];
  std::snprintf(line2, sizeof line2, " %4d %4d %4d %4d %10u", config.maxX, config.maxY,
                config.graphDriver, config.graphMode, static_cast<unsigned>(config.imageSize));
  std::snprintf(line3, sizeof line3, " %4d %4d %4d %4d", config.markerHalfWidth,
                config.markerHalfHeight, config.markerOuterHalfWidth, config.halfFontHeight);
  std::snprintf(line4, sizeof line4, " %4d %4d", config.statusAreaTop, config.statusLineTop);
  display::DisplayConfig again;
  Require(Parse({config.adapterName, line2, line3, line4}, again));
  Require(std::memcmp(&config, &again, sizeof config) == 0);
  return 0;
}
