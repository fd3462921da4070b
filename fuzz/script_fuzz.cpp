// Any bytes as one line of the headless harness's input script. A line is either refused with
// a reason or gives one event within the limits the harness documents.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/headless/script.h"
#include "platform/keyboard.h"

namespace {

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

bool IsModifier(int flag) {
  return flag == platform::kLeftShiftFlag || flag == platform::kCtrlFlag ||
         flag == platform::kAltFlag;
}

bool IsButton(int bit) {
  return bit == 1 || bit == 2 || bit == 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line.resize(std::strlen(line.c_str()));  // the reader hands over one zero-terminated line
  platform::ScriptEvent event;
  char error[128];
  std::memset(error, 'x', sizeof error);
  const bool taken = platform::ParseScriptLine(line.c_str(), event, error, sizeof error);
  Require(std::memchr(error, '\0', sizeof error) != nullptr);
  if (!taken) {
    Require(error[0] != '\0');  // a refused line always says why
    return 0;
  }
  Require(error[0] == '\0');
  using Type = platform::ScriptEventType;
  switch (event.type) {
    case Type::None:
      break;
    case Type::Frame:
      Require(event.number >= 0 && event.number <= 1000000);
      break;
    case Type::Keys:
      Require(event.keyCount >= 0 && event.keyCount <= platform::kMaxScriptKeys);
      // only "type" with nothing after it types nothing
      Require(event.keyCount >= 1 || line.find("type") != std::string::npos);
      for (int i = 0; i < event.keyCount; ++i) {
        Require(event.keys[i] != 0xFFFF && event.keys[i] != 0);
      }
      break;
    case Type::Hold:
    case Type::Release:
      Require(IsModifier(event.number));
      break;
    case Type::ReleaseButton:
    case Type::Press:
      Require(IsButton(event.number));
      break;
    case Type::Mouse:
      Require(event.x >= -32768 && event.x <= 32767 && event.y >= -32768 && event.y <= 32767);
      break;
    case Type::Wait:
      Require(std::isfinite(event.seconds) && event.seconds >= 0 && event.seconds <= 1e7);
      break;
    default:
      Require(false);
  }
  // a key name the parser knows gives the same key again when typed on its own
  if (event.type == Type::Keys && line.rfind("key ", 0) == 0 && event.keyCount == 1) {
    char name[64];
    if (std::sscanf(line.c_str() + 4, "%63s", name) == 1) {
      Require(platform::KeyFromName(name) == event.keys[0]);
    }
  }
  return 0;
}
