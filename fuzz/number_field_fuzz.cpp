// Any text with any field number read as a keyword's number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "command_fuzz_support.h"
#include "state/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int n = static_cast<int8_t>(data[0]);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const double value = command::NumberField(text.c_str(), n);
  command_fuzz::Require(std::isfinite(value));
  // a field that holds no digit has no number
  if (text.find_first_of("0123456789") == std::string::npos) command_fuzz::Require(value == 0);
  return 0;
}
