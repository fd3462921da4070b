// The window back-end as the core holds it from the start: until a window opens it keeps the
// clock and idles on its own, and the window module with SDL and its many libraries is loaded
// only when the first window opens or the speaker first sounds. A run that never opens one
// (MAPADAPT, a run that ends before graphics start) pays nothing for it.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/backend.h"

namespace platform {

namespace {

constexpr auto kIdleStep = std::chrono::milliseconds(8);  // what a waiting poll lets pass

struct LoaderState {
  bool started;
  std::chrono::steady_clock::time_point start;
  const Backend* module;  // the window module's back-end once asked for
  bool windowOpen;        // the module has a window: it answers polls from then on
};
LoaderState loader;
// The loaded module stays loaded for the rest of the process.
WindowModuleEntry moduleEntry = nullptr;
bool loadTried = false;
char loadError[200];

void Start() {
  if (loader.started) return;
  loader.started = true;
  loader.start = std::chrono::steady_clock::now();
  core.maxFrames = MaxFramesSetting(0);
}

// The module lies beside the program (the build folder) or, installed, in lib/heliomap beside
// bin; failing both, the system's library path may know it.
void* LoadModule() {
  char program[1024];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  if (length > 0) {
    program[length] = '\0';
    if (char* slash = std::strrchr(program, '/')) *slash = '\0';
    for (const char* folder : {".", HELIOMAP_MODULE_FROM_BIN}) {
      char path[1400];
      std::snprintf(path, sizeof path, "%s/%s/%s", program, folder, kWindowModuleFile);
      if (access(path, F_OK) != 0) continue;
      return dlopen(path, RTLD_NOW | RTLD_LOCAL);
    }
  }
  return dlopen(kWindowModuleFile, RTLD_NOW | RTLD_LOCAL);
}

const Backend* Module() {
  if (loader.module != nullptr) return loader.module;
  if (!loadTried) {
    loadTried = true;
    void* handle = LoadModule();
    void* entry = handle != nullptr ? dlsym(handle, kWindowModuleEntry) : nullptr;
    if (entry == nullptr) {
      std::snprintf(loadError, sizeof loadError, "the window library did not load (%s)", dlerror());
    }
    moduleEntry = reinterpret_cast<WindowModuleEntry>(entry);
  }
  if (moduleEntry == nullptr) return nullptr;
  Start();
  // the module's clock is the platform's: both count from the same moment
  const auto nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(loader.start.time_since_epoch());
  loader.module = moduleEntry(nanoseconds.count());
  return loader.module;
}

bool OpenDisplay(int width, int height, char* message, int messageSize) {
  const Backend* module = Module();
  if (module == nullptr) {
    std::snprintf(message, static_cast<size_t>(messageSize), "%s", loadError);
    return false;
  }
  loader.windowOpen = module->openDisplay(width, height, message, messageSize);
  return loader.windowOpen;
}

void PresentGraphics(const uint8_t* rows, int width, int height) {
  if (loader.windowOpen) loader.module->presentGraphics(rows, width, height);
}

void PresentText(const TextCell* cells, int cursorX, int cursorY) {
  if (loader.windowOpen) loader.module->presentText(cells, cursorX, cursorY);
}

void Poll(bool wait) {
  Start();
  if (loader.windowOpen) {
    loader.module->poll(wait);
  } else if (wait) {
    std::this_thread::sleep_for(kIdleStep);
  }
}

double ElapsedSeconds() {
  Start();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - loader.start).count();
}

InputState WindowInputState() {
  return loader.windowOpen ? loader.module->inputState() : InputState::Open;
}

void Sound(int hertz) {
  if (hertz == 0 && loader.module == nullptr) return;  // nothing sounds yet
  if (const Backend* module = Module()) module->sound(hertz);
}

void Shutdown() {
  if (loader.module != nullptr) loader.module->shutdown();
  loader.windowOpen = false;
}

constexpr Backend kWindow = {OpenDisplay,    PresentGraphics,  PresentText, Poll,
                             ElapsedSeconds, WindowInputState, Sound,       Shutdown};

}  // namespace

const Backend& WindowBackend() {
  if (!loader.windowOpen) loader = LoaderState{};
  return kWindow;
}

}  // namespace platform
