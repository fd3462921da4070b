// The questions of the key commands: the simulated time step, the cycle interval, the date and
// time, and the parameter prompt.
#pragma once

#include <cstdint>

namespace frame {

// Key "F": the simulated hours added after each cycle.
void AskTimeStep();
// Key "U": the seconds between cycles.
void AskCycleInterval();
// Key "T": a date and time that becomes the displayed moment.
void AskDateTime();
// Key "P": keyword lines until an empty one.
void ParameterPrompt();

// A year typed at the date question: below 1900 the last two digits count, 0..44 as
// 2000..2044 and 45..99 as 1945..1999.
int16_t FullYear(int16_t year);

// One line of the parameter prompt, already in `parameter`: applies it (twice, to the working
// settings and to the defaults, for the keywords that must outlast a change of map), attaches
// or detaches an extra overlay file for INCL, and gives the keyword code.
uint8_t ApplyPromptParameter();

}  // namespace frame
