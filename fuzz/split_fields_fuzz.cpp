// Any text split into fields.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "command_fuzz_support.h"
#include "state/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  command::SplitFields(text.c_str());
  bool ended = false;
  for (int f = 1; f <= command::kFieldCount; ++f) {
    const command::Field& field = command::fields[f];
    const size_t length = field.length;
    command_fuzz::Require(length <= static_cast<size_t>(command::kFieldLength));
    command_fuzz::Require(std::strlen(field.text) == (length == 0 ? 6 : length));
    for (size_t i = 0; i < length; ++i) command_fuzz::Require(!command::IsSeparator(field.text[i]));
    // no field follows an empty one; empty fields hold six blanks and have a blank before them
    if (ended) command_fuzz::Require(length == 0);
    if (length == 0) {
      ended = true;
      command_fuzz::Require(std::strcmp(field.text, "      ") == 0);
      command_fuzz::Require(command::fieldSeparators[f] == ' ');
    } else {
      command_fuzz::Require(command::IsSeparator(command::fieldSeparators[f]) || f == 1);
    }
  }
  return 0;
}
