// Process-level services: back-end start-up, command-line words, exit chain, standard output,
// idling.
#pragma once

#include <cstdint>

namespace platform {

// Chooses the back-end from the environment (HELIOMAP_VIDEO and friends) and keeps the
// command-line words for the program. A wrong harness setting (a bad script line, an
// unreadable script file) stops the process with a message on standard error.
void InitPlatform(int argc, char** argv, const char* programName);

// Command-line words after the program name, first to last.
int CommandWordCount();
const char* CommandWord(int index);

// Exit chain as DOS run-time libraries kept it: Halt runs the installed exit procedure,
// which may hand over to the one it replaced, then ends the process with ExitCode().
using ExitProc = void (*)();
ExitProc SetExitProc(ExitProc proc);  // returns the procedure that was installed before
int ExitCode();
[[noreturn]] void Halt(int code);
// A run-time error (I/O errors included): ends the program through the exit chain.
[[noreturn]] void RunError(int code);

// Standard output and standard error. Standard output also appears on the emulated text
// screen, as it did on a DOS console.
void WriteOutput(const char* text);
void WriteOutputLine(const char* text);
void WriteError(const char* text);

// Whether Ctrl-C was pressed; for programs that never wait and stop only between steps.
bool BreakRequested();

// The full name of the current folder, for messages; "" when it cannot be told.
const char* CurrentFolder();

// Called by every wait loop on every turn: lets the window breathe (or advances the
// headless virtual clock) so that no wait spins a CPU core.
void Idle();

}  // namespace platform
