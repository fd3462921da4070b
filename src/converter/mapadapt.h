// MAPADAPT's command line, adapter table, file clean-up and display configuration writing.
#pragma once

#include <cstdint>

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

constexpr int kMaxParameter = 255;  // longest map spec kept; longer words are cut
constexpr int kMaxWords = 64;       // a DOS command line never held more words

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
// converterState. A word starting with "/" or "-" is a switch whose letters D and C set the
// delete and convert-only options; any other word is a map spec, the last one applying.
void ReadParameters(int count, const char* const* words);

// The row of kAdapters with that name, or -1.
int FindAdapter(const char* name);

DerivedValues ComputeDerivedValues(const AdapterRow& row);

// Fills lines[0..3] with the four lines HMCONFIG.DAT starts with, without line ends.
constexpr int kConfigLineCapacity = 48;
void FormatConfiguration(const AdapterRow& row, const DerivedValues& values,
                         char lines[4][kConfigLineCapacity]);

// Deletes the named file in the current directory when the delete option is set and says so
// on success; a file that cannot be deleted is passed over silently.
void ApplyDeleteRule(const char* name);

// Removes 14X9.FON on low screens, and with the delete option every font other than 14X9 and
// 8X8 and every graphics driver other than the adapter's own.
void CleanUpFiles(const AdapterRow& row);

// Keeps the previous HMCONFIG.DAT as HMCONFIG.BAK, writes the new file and carries the
// keyword lines of the backup over. A file that cannot be written ends the program with the
// I/O error.
void WriteConfiguration(const AdapterRow& row);

// The program's heap: every buffer is taken from converterState.freeMemoryBytes. When too
// little is left, prints the allocation report and ends the program with code 203.
void ReserveMemory(int32_t bytes);
void ReleaseMemory(int32_t bytes);

}  // namespace converter
