// The window back-end (placeholder until the SDL window lands).
#include <cstdio>

#include "platform/backend.h"

namespace platform {

namespace {

bool OpenDisplay(int, int, char* message, int size) {
  std::snprintf(message, static_cast<size_t>(size), "no window back-end");
  return false;
}
void PresentGraphics(const uint8_t*, int, int) {}
void PresentText(const TextCell*, int, int) {}
void Poll(bool) {}
double ElapsedSeconds() {
  return 0;
}
InputState State() {
  return InputState::Exhausted;
}
void Sound(int) {}
void Shutdown() {}

constexpr Backend kSdl = {OpenDisplay,    PresentGraphics, PresentText, Poll,
                          ElapsedSeconds, State,           Sound,       Shutdown};

}  // namespace

const Backend& SdlBackend() {
  return kSdl;
}

}  // namespace platform
