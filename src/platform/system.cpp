// Back-end choice, command-line words, the exit chain and standard output.
#include "platform/system.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/graphics.h"

namespace platform {

// Holds the state shared with the other platform modules: the chosen back-end, the Ctrl-C flag,
// the output and snapshot paths, the clock base and the text-screen flags.
Core core;

namespace {

struct SystemState {
  int argc = 0;
  char** argv = nullptr;
  ExitProc exitProc = nullptr;
  int exitCode = 0;
  // Once set, any further Halt only updates the exit code and goes straight to ExitProcess,
  // skipping the rest of the chain.
  bool halting = false;
};
SystemState systemState;

// Only sets a flag; the halt itself happens later in CheckBreak, outside the signal handler.
void OnInterrupt(int) {
  core.breakRequested = 1;
}

}  // namespace

void InitPlatform(int argc, char** argv, const char* programName) {
  ResetCore();
  // Starts from no exit procedure and exit code 0 even when called a second time.
  systemState = SystemState{};
  systemState.argc = argc;
  systemState.argv = argv;
  const char* video = std::getenv("HELIOMAP_VIDEO");
  // "headless" picks the headless back-end; unset, empty or "sdl" picks the window; any other
  // value stops the process with code 2.
  if (video != nullptr && std::strcmp(video, "headless") == 0) {
    core.headless = true;
    core.backend = &HeadlessBackend();
  } else if (video == nullptr || *video == '\0' || std::strcmp(video, "sdl") == 0) {
    core.backend = &WindowBackend();
  } else {
    std::fprintf(stderr, "%s: HELIOMAP_VIDEO must be 'sdl' or 'headless', not '%s'\n", programName,
                 video);
    std::exit(2);
  }
  if (const char* out = std::getenv("HELIOMAP_OUT")) {
    // snprintf cuts an over-long value to the buffer's size.
    std::snprintf(core.outFolder, sizeof core.outFolder, "%s", out);
    CheckOutputFolder();
  }
  if (const char* snap = std::getenv("HELIOMAP_SNAPSHOT")) {
    std::snprintf(core.snapshotPath, sizeof core.snapshotPath, "%s", snap);
  }
  // Host time is the default, replaced only by a valid HELIOMAP_CLOCK.
  core.clockBaseSeconds = HostUniversalSeconds();
  if (const char* clock = std::getenv("HELIOMAP_CLOCK")) {
    if (!ParseClockSetting(clock, core.clockBaseSeconds)) {
      std::fprintf(stderr,
                   "%s: HELIOMAP_CLOCK must be 'YYYY-MM-DD HH:MM:SS' from 1945-01-01 00:00:00 "
                   "to 2099-12-31 23:59:59, the years the calendar supports, not '%s'\n",
                   programName, clock);
      std::exit(2);
    }
  }
  std::signal(SIGINT, OnInterrupt);
  core.backend->poll(false);  // the back-end reads its own settings on the first poll
}

int CommandWordCount() {
  // For example, argc 3 gives two words, argv[1] and argv[2]; argc 0 or 1 gives none.
  return systemState.argc > 1 ? systemState.argc - 1 : 0;
}

const char* CommandWord(int index) {
  // An out-of-range index gives "" rather than a null pointer.
  if (index < 0 || index >= CommandWordCount()) return "";
  return systemState.argv[index + 1];
}

ExitProc SetExitProc(ExitProc proc) {
  ExitProc previous = systemState.exitProc;
  systemState.exitProc = proc;
  return previous;
}

int ExitCode() {
  return systemState.exitCode;
}

void Halt(int code) {
  systemState.exitCode = code;
  if (!systemState.halting) {
    systemState.halting = true;
    // Each procedure runs once; it may install the one it replaced, which then runs next.
    while (systemState.exitProc != nullptr) {
      ExitProc proc = systemState.exitProc;
      systemState.exitProc = nullptr;
      proc();
    }
  }
  // Reached on re-entry too, so the most recent code is the one the process ends with.
  ExitProcess(systemState.exitCode);
}

void RunError(int code) {
  Halt(code);
}

void ExitProcess(int code) {
  // a run that ended well but could not leave its snapshot has not done what it was asked
  if (!FinishOutputs() && code == 0) code = kOutputFailureCode;
  CloseAllFiles();
  if (core.backend != nullptr) core.backend->shutdown();
  std::fflush(stdout);
  std::exit(code);
}

void CheckBreak() {
  if (core.breakRequested) {
    // Cleared before Halt: otherwise an exit procedure that idles would call Halt again and end
    // the process before the rest of the chain ran.
    core.breakRequested = 0;
    Halt(255);
  }
}

bool BreakRequested() {
  return core.breakRequested != 0;
}

void WriteOutput(const char* text) {
  // Flushed on each write so standard output keeps pace with the emulated screen.
  std::fputs(text, stdout);
  std::fflush(stdout);
  WriteTextScreen(text);
}

void WriteOutputLine(const char* text) {
  WriteOutput(text);
  WriteOutput("\n");
}

void WriteError(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}

const char* CurrentFolder() {
  static char folder[1024];
  // A failing getcwd leaves "" instead of a partial name.
  if (getcwd(folder, sizeof folder) == nullptr) folder[0] = '\0';
  return folder;
}

void Idle() {
  CheckBreak();
  if (core.backend != nullptr) core.backend->poll(true);
  if (!core.headless) OfferQuitKeyWhileClosing();
  // The text screen is repainted only when it changed and no graphics are showing.
  if (!core.graphicsActive && core.textDirty) PresentTextScreen();
  // Checked again after the poll, which may sleep, so a Ctrl-C during the wait ends the run in
  // this same turn.
  CheckBreak();
}

}  // namespace platform
