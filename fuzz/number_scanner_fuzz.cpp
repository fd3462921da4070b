// Any typed line read as the prompts read it: numbers one after the other, with the marks of
// the faulty ones.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/keys/scanner.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // a typed line holds no character 0: the scanner's end character stands after it
  const std::string line(reinterpret_cast<const char*>(data),
                         strnlen(reinterpret_cast<const char*>(data), size));
  frame::ResetScanner();
  frame::StartInputLine(line.c_str());
  const frame::ScannerState& s = frame::scannerState;
  for (int i = 0; i < 8; ++i) {
    const double value = frame::ReadNumber(1.5);
    Require(std::isfinite(value));
    Require(s.scanPosition >= 1 &&
            s.scanPosition <= static_cast<int>(std::strlen(s.inputLine)) + 1);
    const int16_t integer = frame::ReadInteger(7);
    (void)integer;
    Require(std::strlen(s.errorMarks) <= frame::kInputLineLength);
  }
  return 0;
}
