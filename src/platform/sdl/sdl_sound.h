// The speaker's tone through SDL audio. Only the window back-end includes this file.
#pragma once

namespace platform {

// Plays a square wave of the given pitch until StopTone. The audio device is opened on first
// use; when there is none, the tone stays silent without complaint.
void StartTone(int hertz);
void StopTone();
void CloseTone();  // gives the audio device back

}  // namespace platform
