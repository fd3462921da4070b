// MAPADAPT's command line, adapter table, file clean-up and display configuration writing.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace converter {

// One display adapter MAPADAPT can prepare an installation for.
struct AdapterRow {
  char name[4];         // as typed on the command line, upper case
  char driverFile[12];  // the graphics driver file the adapter needs
  int16_t graphDriver;
  int16_t graphMode;
  int16_t maxX;
  int16_t maxY;
};

constexpr int kAdapterCount = 5;
extern const AdapterRow kAdapters[kAdapterCount];

// The values written to lines 2 to 4 of HMCONFIG.DAT besides the adapter row's own.
struct DerivedValues {
  uint16_t imageSize;  // bytes of a full-screen one-bit image, header and trailer included
  int16_t fontHeight;  // 14 on screens taller than 320 rows, else 8
  int16_t markerHalfWidth;
  int16_t markerHalfHeight;
  int16_t markerOuterHalfWidth;
  int16_t halfFontHeight;
  int16_t statusLineTop;
  int16_t statusAreaTop;
};

constexpr int kMaxParameter = 255;     // longest map spec kept; longer words are cut
constexpr int kMaxWords = 64;          // a DOS command line never held more words
constexpr int kMaxWrittenMaps = 4096;  // maps one run can write

// The run's options and the chosen adapter, one instance.
struct ConverterState {
  char adapterName[4] = "";   // first three characters of parameter 1, upper case
  int16_t adapterIndex = -1;  // row of kAdapters, -1 until the name is looked up
  bool deleteFiles = false;
  bool convertOnly = false;
  char mapSpec[kMaxParameter + 1] = "MAP*.EGA";
  char inputDirectory[kMaxParameter + 1] = "";  // map spec up to its last "\", "/" or ":"
  DerivedValues derived{};
  int32_t freeMemoryBytes = 0;  // what is left of the heap for the conversion buffers
  bool lineOpen = false;        // a progress line has been started and not yet ended
  // The map files this run has written, so that none of them is ever taken as a source.
  int32_t writtenCount = 0;
  platform::FileIdentity written[kMaxWrittenMaps] = {};
};

extern ConverterState converterState;

// Back to the start-up state: no adapter, no options, the default map spec and the whole heap
// free.
void ResetConverter();

// The whole program: reads the command words, prints the usage text when there are none,
// checks the adapter, cleans up and writes HMCONFIG.DAT unless told to convert only, then
// converts the maps. Ends through platform::Halt with 0, 2, 203 or a run-time error code.
[[noreturn]] void RunMapadapt();

void PrintUsage();

// Takes the adapter name from words[0] and the switches and map spec from the rest into
// converterState. Switches set the delete (D) and convert-only (C) options; any other word
// is a map spec, the last one applying, and one without a folder keeps the folder of an
// earlier one.
void ReadParameters(int count, const char* const* words);

// A switch is "-" with anything after it, or "/" with letters only after it ("/D", "/dc",
// "/" alone) that does not name an existing entry. Everything else that starts with "/" is a
// path, so "/srv/maps/MAP1.EGA" or "/dev" is a map spec and sets no option.
bool IsSwitch(const char* word);

// The row of kAdapters with that name, or -1.
int FindAdapter(const char* name);

DerivedValues ComputeDerivedValues(const AdapterRow& row);

// Fills lines[0..3] with the four lines HMCONFIG.DAT starts with, without line ends.
constexpr int kConfigLineCapacity = 48;
void FormatConfiguration(const AdapterRow& row, const DerivedValues& values,
                         char lines[4][kConfigLineCapacity]);

// Deletes the named file (a path, a bare name meaning the current directory) when the delete
// option is set and says so on success; a file that cannot be deleted is passed over
// silently.
void ApplyDeleteRule(const char* name);

// Removes 14X9.FON on low screens, and with the delete option every font other than 14X9 and
// 8X8 and every graphics driver other than the adapter's own.
void CleanUpFiles(const AdapterRow& row);

// Writes the new HMCONFIG.DAT with the keyword lines of the previous file (or of an old
// HMCONFIG.BAK when there is none) and keeps the previous file as HMCONFIG.BAK. The new file
// is written and synced under a temporary name first, so any failure leaves HMCONFIG.DAT and
// HMCONFIG.BAK exactly as they were and ends the program with the error's message and code.
void WriteConfiguration(const AdapterRow& row);

// Ends a started progress line, prints "Error <code>, <what> on <name>" and the cause given
// (the files service's last one when null), and ends the program with the code.
[[noreturn]] void StopOnFileError(int code, const char* name, const char* cause = nullptr);

// Ctrl-C stops the program here, between two files, with exit code 255.
void StopIfBreakRequested();

// The program's heap: every buffer is taken from converterState.freeMemoryBytes. When too
// little is left, prints the allocation report and ends the program with code 203.
void ReserveMemory(int32_t bytes);
void ReleaseMemory(int32_t bytes);

}  // namespace converter
