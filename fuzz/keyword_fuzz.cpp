// Any lines as parameters, classified and then applied one after the other.
#include <cstddef>
#include <cstdint>
#include <string>

#include "command_fuzz_support.h"
#include "frame/command/interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  command_fuzz::ResetCommand();
  std::string text(reinterpret_cast<const char*>(data), size);
  command_fuzz::DisarmQuit(text);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    command::SetParameter(text.substr(start, end - start).c_str());
    const uint8_t classified = command::InterpretKeyword(false);
    command_fuzz::Require(classified <= command::keyword::MColor);
    const uint8_t applied = command::InterpretKeyword(true);
    // applying never changes the code, except that MAP may report the map list
    command_fuzz::Require(applied == classified || (classified == command::keyword::Map &&
                                                    applied == command::keyword::Empty));
    command_fuzz::CheckCommandState();
    start = end + 1;
  }
  return 0;
}
