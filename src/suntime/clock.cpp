// The running clock and simulated time.
#include "suntime/clock.h"

namespace suntime {

ClockState clockState;

void ResetClock() {
  clockState = ClockState{};
}

void InitClock() {
  // The calendar, the zones' daylight dates and the PC clock's offset from GMT come with
  // the solar position and clock module.
}

void AdvanceSimulation() {
  if (clockState.simStep != 0) clockState.simHours += clockState.simStep;
}

}  // namespace suntime
