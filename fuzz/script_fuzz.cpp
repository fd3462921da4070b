// Any bytes as one line of the headless harness's input script.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  platform::ScriptEvent event;
  char error[128];
  platform::ParseScriptLine(line.c_str(), event, error, sizeof error);
  return 0;
}
