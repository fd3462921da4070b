// The keyword interpreter. The keyword table and its effects land with the command language.
#include "frame/command/interpreter.h"

#include <cstdio>

namespace command {

char parameter[kParameterLength + 1];

void SetParameter(const char* text) {
  std::snprintf(parameter, sizeof parameter, "%s", text);
}

uint8_t InterpretKeyword(bool) {
  return parameter[0] == '\0' ? 1 : 0;
}

}  // namespace command
