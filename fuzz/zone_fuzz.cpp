// Any lines as zone definitions, one after the other, then the zone list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "command_fuzz_support.h"
#include "frame/command/zones.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  command_fuzz::ResetCommand();
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    command::DefineZone(line.c_str());
    command_fuzz::Require(command::FindZone(line.c_str()) >= 0);
    command_fuzz::CheckCommandState();
    start = end + 1;
  }
  command::ShowZones();
  return 0;
}
