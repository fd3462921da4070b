// Any lines as equinox dates; the sun's position with the corrections they leave.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "command_fuzz_support.h"
#include "frame/command/zones.h"
#include "suntime/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  command_fuzz::ResetCommand();
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  // Running while start equals the size also reads the last piece, so empty input reads one empty
  // line; for "a\nb" the lines are "a", "b", and start then reaches 4, past the size of 3.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    command::ReadEquinox(text.substr(start, end - start).c_str());
    // After every line the count must stay within 0..kMaxEquinoxes.
    command_fuzz::Require(suntime::sunState.equinoxCount >= 0 &&
                          suntime::sunState.equinoxCount <= suntime::kMaxEquinoxes);
    start = end + 1;
  }
  // Stored moments are indexed from 1 up to the count.
  for (int i = 1; i <= suntime::sunState.equinoxCount; ++i) {
    suntime::SunPosition(suntime::sunState.equinoxMoment[i]);
    command_fuzz::Require(std::isfinite(suntime::sunState.sunLat));
  }
  return 0;
}
