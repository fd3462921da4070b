// The keyword interpreter: classifies the text in `parameter` and, when asked, applies it.
#pragma once

#include <cstdint>

#include "state/keywordcodes.h"

namespace command {

constexpr int kParameterLength = 80;
// The parameter being interpreted: a command-line word, a line of a parameter or overlay
// file, or a line typed at the prompt. At most 80 characters.
extern char parameter[kParameterLength + 1];

// Puts text into `parameter`, cut to 80 characters.
void SetParameter(const char* text);

constexpr int kKeywordCount = 64;
constexpr int kKeywordLength = 6;

// The keyword of a code 2..65 as stored in the table, blank-padded to six characters.
const char* KeywordText(uint8_t code);

// Classifies `parameter`: 0 not a keyword, 1 empty, 2..65 the keyword's code. With apply set
// the keyword also takes effect (settings, map selection, zones, special lines, equinox
// corrections, help, the zone list); QUIT then ends the program with exit code 50 and MAP
// with a number of 0 or less shows the map list and gives 1. With apply clear nothing changes.
uint8_t InterpretKeyword(bool apply);

// SetParameter(text), then InterpretKeyword(apply): the interpreter of overlay lines, installed
// for the overlay pass at start-up.
uint8_t InterpretKeywordText(const char* text, bool apply);

}  // namespace command
