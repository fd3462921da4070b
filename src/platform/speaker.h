// The PC speaker: one tone switched on and off.
#pragma once

namespace platform {

void SoundOn(int hertz);
void SoundOff();
bool SoundPlaying();

}  // namespace platform
