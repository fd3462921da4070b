// Shared by the fuzz targets that read files: writing the files a run reads, in the current
// folder, and solid-block fonts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/text.h"

namespace fuzz_files {

// Writes bytes to the file name; a fuzz run that cannot write its own files stops at once.
inline void WriteFile(const std::string& name, const void* bytes, size_t size) {
  FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(bytes, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// Every glyph a solid block, so that the cells of a text are really written.
inline void WriteFonts() {
  for (int font = 0; font < display::kFontCount; ++font) {
    const display::FontInfo& info = display::FontOf(font);
    const std::vector<uint8_t> bytes(static_cast<size_t>(256 * info.rows), 0xFF);
    WriteFile(info.fileName, bytes.data(), bytes.size());
  }
}

}  // namespace fuzz_files
