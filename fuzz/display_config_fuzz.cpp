// Any bytes as the display configuration file's lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "display/display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> text(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      text.emplace_back();
    } else {
      text.back().push_back(static_cast<char>(data[i]));
    }
  }
  std::vector<const char*> lines;
  for (const std::string& line : text) lines.push_back(line.c_str());
  display::DisplayConfig config;
  display::ParseDisplayConfig(lines.data(), static_cast<int>(lines.size()), config);
  return 0;
}
