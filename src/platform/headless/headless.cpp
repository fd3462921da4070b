// The deterministic back-end: no window, no sound, virtual time, input from a script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/script.h"

namespace platform {

namespace {

constexpr double kTickSeconds = 65536.0 / 1193182.0;

struct HeadlessState {
  bool started = false;
  std::vector<ScriptEvent> events;
  size_t next = 0;
  double virtualSeconds = 0;
  // the program has waited or presented a picture since it read the last typed keys
  bool keysDue = true;
};
HeadlessState headless;

void LoadScript() {
  const char* path = std::getenv("HELIOMAP_SCRIPT");
  if (path == nullptr || *path == '\0') return;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "HELIOMAP_SCRIPT: cannot read %s\n", path);
    std::exit(2);
  }
  char line[1024];
  int number = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    ++number;
    line[std::strcspn(line, "\r\n")] = '\0';
    ScriptEvent event;
    char error[128];
    if (!ParseScriptLine(line, event, error, sizeof error)) {
      std::fprintf(stderr, "HELIOMAP_SCRIPT %s line %d: %s: %s\n", path, number, error, line);
      std::fclose(f);
      std::exit(2);
    }
    if (event.type != ScriptEventType::None) headless.events.push_back(event);
  }
  std::fclose(f);
}

void Start() {
  headless.started = true;
  core.maxFrames = MaxFramesSetting(100);
  LoadScript();
}

// Applies the script's events as far as they can go now.
void RunScript() {
  while (headless.next < headless.events.size()) {
    const ScriptEvent& event = headless.events[headless.next];
    switch (event.type) {
      case ScriptEventType::Frame:
        if (core.framesPresented < event.number) return;
        break;
      case ScriptEventType::Keys:
        // Keys are typed when the previous ones have been read and the program has since
        // waited or shown something, as a person types: a program that reads every waiting
        // key and keeps the last sees the keys of one event together, not those of the next.
        if (core.keyCount > 0 || core.pendingScan >= 0 || !headless.keysDue) return;
        headless.keysDue = false;
        for (int i = 0; i < event.keyCount; ++i) PushKey(event.keys[i]);
        break;
      case ScriptEventType::Hold:
        core.shiftFlags = static_cast<uint8_t>(core.shiftFlags | event.number);
        break;
      case ScriptEventType::Release:
        core.shiftFlags = static_cast<uint8_t>(core.shiftFlags & ~event.number);
        break;
      case ScriptEventType::Mouse:
        core.mouseX = event.x;
        core.mouseY = event.y;
        break;
      case ScriptEventType::Press:
        core.mouseButtons |= event.number;
        core.mousePresses |= event.number;
        break;
      case ScriptEventType::ReleaseButton:
        core.mouseButtons &= ~event.number;
        break;
      case ScriptEventType::Wait:
        // The time passes at once, as if the program had been busy for it: a main loop that
        // runs cycles back to back never idles, so a wait that counted idle time only would
        // hold back every later line.
        headless.virtualSeconds += event.seconds;
        break;
      case ScriptEventType::None:
        break;
    }
    headless.next++;
  }
}

bool OpenDisplay(int, int, char*, int) {
  return true;
}
void NoteProgramWaited() {
  if (core.keyCount == 0 && core.pendingScan < 0) headless.keysDue = true;
}

void PresentGraphics(const uint8_t*, int, int) {
  NoteProgramWaited();
}
void PresentText(const TextCell*, int, int) {}

void Poll(bool wait) {
  if (!headless.started) Start();
  if (wait) {
    headless.virtualSeconds += kTickSeconds;
    NoteProgramWaited();
  }
  RunScript();
}

double ElapsedSeconds() {
  return headless.virtualSeconds;
}

InputState HeadlessInputState() {
  RunScript();
  if (core.keyCount > 0 || core.pendingScan >= 0) return InputState::Open;  // typed just now
  if (headless.next >= headless.events.size()) return InputState::Exhausted;
  // a reader that waits for a key cannot make frames appear: the script is stuck
  if (headless.events[headless.next].type == ScriptEventType::Frame) return InputState::Exhausted;
  return InputState::Open;
}

void Sound(int) {}
void Shutdown() {}

constexpr Backend kHeadless = {OpenDisplay,    PresentGraphics,    PresentText, Poll,
                               ElapsedSeconds, HeadlessInputState, Sound,       Shutdown};

}  // namespace

const Backend& HeadlessBackend() {
  headless = HeadlessState{};
  return kHeadless;
}

}  // namespace platform
