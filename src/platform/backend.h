// What the two back-ends (window and headless) provide to the platform core, and the core's
// shared state. Only platform sources include this file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/textscreen.h"

namespace platform {

enum class InputState : uint8_t { Open = 0, Exhausted = 1, Closing = 2 };

struct Backend {
  // Opens the display for a screen of the given size; false with a message when it cannot.
  bool (*openDisplay)(int width, int height, char* message, int messageSize);
  // Shows the graphics screen (rows of whole bytes, leftmost pixel in bit 7).
  void (*presentGraphics)(const uint8_t* rows, int width, int height);
  void (*presentText)(const TextCell* cells, int cursorX, int cursorY);
  // Takes in window events or script events; with wait, also lets a little time pass.
  void (*poll)(bool wait);
  // Seconds since the platform started, real or virtual.
  double (*elapsedSeconds)();
  // Whether a read that finds no key can still hope for one.
  InputState (*inputState)();
  void (*sound)(int hertz);  // 0 switches the tone off
  void (*shutdown)();
};

const Backend& HeadlessBackend();
// The window back-end as the core sees it from the start; it loads the window module when
// the first window opens.
const Backend& WindowBackend();

// The window module (libheliomap-window.so) exports one C function of this name and type:
// given the moment the platform started (steady clock, nanoseconds), its back-end.
constexpr const char* kWindowModuleFile = "libheliomap-window.so";
constexpr const char* kWindowModuleEntry = "HeliomapWindowBackend";
using WindowModuleEntry = const Backend* (*)(int64_t startNanoseconds);

constexpr int kKeyBufferSize = 64;
constexpr int kMaxScreenBytes = 720 * 480 / 8;
constexpr int kMaxFrameTexts = 256;
constexpr int kFrameTextLength = 96;

struct FrameText {
  int16_t x, y, font;
  char text[kFrameTextLength];
};

// Platform-wide state, one instance.
struct Core {
  const Backend* backend;
  bool headless;
  // keyboard: BIOS words (scan code in the high byte, character in the low byte)
  uint16_t keys[kKeyBufferSize];
  int keyHead, keyCount;
  int pendingScan;  // -1 or the scan code still to be returned after a 0
  uint16_t keyTail;
  uint8_t shiftFlags;
  volatile int breakRequested;
  int exhaustedReads;
  // mouse
  int mouseX, mouseY, mouseButtons, mouseLastX, mouseLastY;
  // The program's calls on the mouse so far, and the buttons it last read: a window that sees
  // them move knows that the program follows the mouse, and which press it has not seen yet.
  int mouseCalls, mouseButtonsRead;
  // Buttons pressed since the program last read the buttons: a click shorter than the time
  // between two reads is still seen once.
  int mousePresses;
  int mouseXLow, mouseXHigh, mouseYLow, mouseYHigh;
  // clock: universal seconds since 1970-01-01 00:00 at start
  int64_t clockBaseSeconds;
  // graphics
  bool displayOpen, graphicsActive;
  int graphResult;
  int width, height;
  uint8_t screen[kMaxScreenBytes];
  int framesPresented;
  uint8_t lastFrame[kMaxScreenBytes];  // the last presented frame, for the snapshot
  int maxFrames;                       // 0: no limit
  FrameText frameTexts[kMaxFrameTexts];
  int frameTextCount;
  // text screen
  TextCell cells[kTextRows * kTextColumns];
  int windowX1, windowY1, windowX2, windowY2;
  int cursorX, cursorY;  // absolute, 0-based
  uint8_t attribute;
  bool textDirty;    // changed since last shown by the back-end
  bool textChanged;  // changed since last written to the output folder
  int screensWritten;
  // harness output
  char outFolder[512];
  char snapshotPath[512];
  int soundHertz;
};

extern Core core;

void ResetCore();
void PushKey(uint16_t biosKey);  // a typed key: character low, scan code high
// While the window closes, an Esc stays waiting whenever the program waits or presents a
// frame, so that whatever the program was doing when the window closed (a prompt, a list, a
// pointing mode), its next wait ends the run.
void OfferQuitKeyWhileClosing();
void PresentTextScreen();
void WriteTextScreenDump();  // screen-NNNN.txt when an output folder is set
// The snapshot on the way out; false, after a message on standard error, when it could not be
// written.
bool FinishOutputs();
// Exit code of a run whose harness output (frames, screens, snapshot) could not be written.
constexpr int kOutputFailureCode = 98;
// Stops the process with code 2 and a message when HELIOMAP_OUT names no folder.
void CheckOutputFolder();
// A file of the output folder: opened for writing, and closed after checking that every
// write reached it. Any failure (a missing folder, a full disk) stops the run with a message
// on standard error and kOutputFailureCode, so no test reads frames that were never written.
FILE* OpenOutputFile(const char* path);
void CloseOutputFile(FILE* f, const char* path);
// HELIOMAP_MAX_FRAMES, or defaultFrames when it is not set; a malformed value stops the
// process with exit code 2 and a message on standard error.
int MaxFramesSetting(int defaultFrames);
[[noreturn]] void ExitProcess(int code);
void CheckBreak();
// "YYYY-MM-DD HH:MM:SS" (universal time) as seconds since 1970-01-01 00:00; false when
// malformed or outside the years 1945..2099 that the calendar supports.
bool ParseClockSetting(const char* text, int64_t& universalSeconds);
// The computer's real time in universal seconds since 1970-01-01 00:00, whatever its zone.
int64_t HostUniversalSeconds();

}  // namespace platform
