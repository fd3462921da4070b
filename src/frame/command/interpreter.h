// The keyword interpreter: classifies the text in `parameter` and, when asked, applies it.
#pragma once

#include <cstdint>

namespace command {

constexpr int kParameterLength = 80;
extern char parameter[kParameterLength + 1];

// Puts text into `parameter`, cut to 80 characters.
void SetParameter(const char* text);
// 0 not a keyword, 1 empty, 2..65 the keyword's code.
uint8_t InterpretKeyword(bool apply);

}  // namespace command
