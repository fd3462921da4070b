// MAPADAPT's command line, usage text, adapter table, file clean-up and HMCONFIG.DAT writing.
#include "converter/mapadapt.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "converter/convert.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/system.h"

namespace converter {

const AdapterRow kAdapters[kAdapterCount] = {
    {"CGA", "CGA.BGI", 1, 4, 639, 199},     {"MCG", "CGA.BGI", 2, 5, 639, 479},
    {"HGC", "HERC.BGI", 7, 0, 719, 347},    {"ATT", "ATT.BGI", 8, 5, 639, 399},
    {"327", "PC3270.BGI", 10, 0, 719, 349},
};

ConverterState converterState;

namespace {

constexpr const char* kUsage[] = {
    "",
    " MAPADAPT",
    "MAPADAPT converts the standard HELIOMAP EGA/VGA files to support",
    "  other display systems.  It is invoked by:",
    " MAPADAPT <adapter> [map spec] [/switch ...]",
    "",
    " <adapter> is required and should be",
    "   CGA  if you have a color or B&W CGA system",
    "   HGC  if you have a Hercules monochrome system",
    "   MCG  if you have an MCGA monochrome system",
    "   327  if you have a PC3270 system",
    "   ATT  if you have a 640x400 AT&T monochrome system",
    "",
    " [map spec] is an optional specification of the map files to",
    "   be converted.  If omitted, MAP*.EGA is used.  To omit map",
    "   conversion, simply use a spec which results in no matches",
    "",
    "  [/switch...] is one or more of the following switches:",
    "  /D deletes the files not required to run HELIOMAP with the",
    "    specified adapter",
    "  /C only converts map files",
};

constexpr int kKeywordLineCapacity = 101;  // lines of the old file are read as 100 characters

bool StartsWithIgnoringCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (std::toupper(static_cast<unsigned char>(*text)) !=
        std::toupper(static_cast<unsigned char>(*prefix))) {
      return false;
    }
  }
  return true;
}

bool EqualIgnoringCase(const char* a, const char* b) {
  return std::strlen(a) == std::strlen(b) && StartsWithIgnoringCase(a, b);
}

void CheckIo(int error) {
  if (error != 0) platform::RunError(error);
}

// The input directory is the map spec's part up to its last folder mark; "/" counts as well
// as DOS's "\" and ":" so that a Linux path works.
void TakeMapSpec(const char* word) {
  std::snprintf(converterState.mapSpec, sizeof converterState.mapSpec, "%s", word);
  int end = 0;
  for (int i = 0; converterState.mapSpec[i] != '\0'; ++i) {
    const char c = converterState.mapSpec[i];
    if (c == '\\' || c == '/' || c == ':') end = i + 1;
  }
  std::memcpy(converterState.inputDirectory, converterState.mapSpec, static_cast<size_t>(end));
  converterState.inputDirectory[end] = '\0';
}

// Keeps the previous configuration as HMCONFIG.BAK. Nothing here may stop the run: a backup
// that cannot be made is no reason not to write the new file.
void SavePreviousConfiguration() {
  platform::File previous;
  if (platform::OpenTextFile(previous, "HMCONFIG.DAT") != 0) return;
  platform::CloseFile(previous);
  platform::DeleteFile("HMCONFIG.BAK");
  platform::RenameFile("HMCONFIG.DAT", "HMCONFIG.BAK");
  platform::WriteOutputLine("Previous HMCONFIG file saved");
}

// Lines of the backup that start with a letter (or any code from "A" up) are keyword lines
// the user added; the adapter line of the same adapter is not repeated.
void CarryKeywordLines(platform::File& config) {
  platform::File backup;
  if (platform::OpenTextFile(backup, "HMCONFIG.BAK") != 0) return;
  char line[kKeywordLineCapacity];
  int length = 0;
  int error = 0;
  while ((error = platform::ReadTextLine(backup, line, sizeof line, length)) == 0) {
    if (length == 0 || static_cast<unsigned char>(line[0]) < 'A') continue;
    if (std::strcmp(line, converterState.adapterName) == 0) continue;
    CheckIo(platform::WriteTextLine(config, line));
    platform::WriteOutputLine(line);
  }
  if (error != platform::kEndOfFile) platform::RunError(error);
  platform::CloseFile(backup);
}

}  // namespace

void ResetConverter() {
  converterState = ConverterState{};
  converterState.freeMemoryBytes = platform::FreeMemoryBytes();
}

void PrintUsage() {
  for (const char* line : kUsage) platform::WriteOutputLine(line);
}

void ReadParameters(int count, const char* const* words) {
  if (count <= 0) return;
  int i = 0;
  for (; i < 3 && words[0][i] != '\0'; ++i) {
    converterState.adapterName[i] =
        static_cast<char>(std::toupper(static_cast<unsigned char>(words[0][i])));
  }
  converterState.adapterName[i] = '\0';
  for (int w = 1; w < count; ++w) {
    const char* word = words[w];
    if (word[0] == '/' || word[0] == '-') {
      for (const char* c = word + 1; *c != '\0'; ++c) {
        const int letter = std::toupper(static_cast<unsigned char>(*c));
        if (letter == 'D') converterState.deleteFiles = true;
        if (letter == 'C') converterState.convertOnly = true;
      }
    } else {
      TakeMapSpec(word);
    }
  }
}

int FindAdapter(const char* name) {
  for (int i = 0; i < kAdapterCount; ++i) {
    if (std::strcmp(kAdapters[i].name, name) == 0) return i;
  }
  return -1;
}

DerivedValues ComputeDerivedValues(const AdapterRow& row) {
  DerivedValues values{};
  const int32_t bytes = static_cast<int32_t>(row.maxY + 1) * ((row.maxX + 1) / 8) + 6;
  values.imageSize = static_cast<uint16_t>(bytes);
  values.fontHeight = row.maxY > 320 ? 14 : 8;
  values.markerHalfWidth = static_cast<int16_t>(std::nearbyint(row.maxX * 3.0 / 400.0));
  values.markerHalfHeight = static_cast<int16_t>(std::nearbyint(row.maxY / 100.0));
  values.markerOuterHalfWidth = static_cast<int16_t>(values.markerHalfWidth + 2);
  values.halfFontHeight = static_cast<int16_t>(values.fontHeight / 2);
  values.statusLineTop = static_cast<int16_t>(row.maxY - values.fontHeight);
  values.statusAreaTop = static_cast<int16_t>(values.statusLineTop - values.fontHeight);
  return values;
}

void FormatConfiguration(const AdapterRow& row, const DerivedValues& values,
                         char lines[4][kConfigLineCapacity]) {
  std::snprintf(lines[0], kConfigLineCapacity, "%s", row.name);
  std::snprintf(lines[1], kConfigLineCapacity, "%4d%4d%4d%4d%10u", row.maxX, row.maxY,
                row.graphDriver, row.graphMode, static_cast<unsigned>(values.imageSize));
  std::snprintf(lines[2], kConfigLineCapacity, "%4d%4d%4d%4d", values.markerHalfWidth,
                values.markerHalfHeight, values.markerOuterHalfWidth, values.halfFontHeight);
  std::snprintf(lines[3], kConfigLineCapacity, "%4d%4d", values.statusAreaTop,
                values.statusLineTop);
}

void ApplyDeleteRule(const char* name) {
  if (!converterState.deleteFiles) return;
  if (platform::DeleteFile(name) != 0) return;
  platform::WriteOutput("deleted ");
  platform::WriteOutputLine(name);
}

void CleanUpFiles(const AdapterRow& row) {
  // The large font only serves screens taller than 320 rows.
  if (row.maxY <= 320) ApplyDeleteRule("14X9.FON");
  if (!converterState.deleteFiles) return;
  platform::FindResult found;
  for (int e = platform::FindFirst("*.FON", found); e == 0; e = platform::FindNext(found)) {
    if (!StartsWithIgnoringCase(found.name, "14X9") && !StartsWithIgnoringCase(found.name, "8X8")) {
      ApplyDeleteRule(found.name);
    }
  }
  for (int e = platform::FindFirst("*.BGI", found); e == 0; e = platform::FindNext(found)) {
    if (!EqualIgnoringCase(found.name, row.driverFile)) ApplyDeleteRule(found.name);
  }
}

void WriteConfiguration(const AdapterRow& row) {
  SavePreviousConfiguration();
  char lines[4][kConfigLineCapacity];
  FormatConfiguration(row, converterState.derived, lines);
  platform::File config;
  CheckIo(platform::CreateTextFile(config, "HMCONFIG.DAT"));
  for (const char* line : lines) CheckIo(platform::WriteTextLine(config, line));
  CarryKeywordLines(config);
  CheckIo(platform::CloseFile(config));
  platform::WriteOutput("HMCONFIG.DAT written for board type ");
  platform::WriteOutputLine(converterState.adapterName);
}

void ReserveMemory(int32_t bytes) {
  if (bytes <= converterState.freeMemoryBytes) {
    converterState.freeMemoryBytes -= bytes;
    return;
  }
  char line[96];
  std::snprintf(line, sizeof line, "Cannot allocate enough memory, need %ld bytes, have %ld.",
                static_cast<long>(bytes), static_cast<long>(converterState.freeMemoryBytes));
  platform::WriteOutputLine("");
  platform::WriteOutputLine(line);
  platform::Halt(203);
}

void ReleaseMemory(int32_t bytes) {
  converterState.freeMemoryBytes += bytes;
}

void RunMapadapt() {
  ResetConverter();
  const int count = platform::CommandWordCount();
  if (count == 0) {
    PrintUsage();
    platform::Halt(0);
  }
  const char* words[kMaxWords];
  const int used = count < kMaxWords ? count : kMaxWords;
  for (int i = 0; i < used; ++i) words[i] = platform::CommandWord(i);
  ReadParameters(used, words);

  converterState.adapterIndex = static_cast<int16_t>(FindAdapter(converterState.adapterName));
  if (converterState.adapterIndex < 0) {
    platform::WriteOutputLine("MAPADAPT <Board Type>");
    platform::WriteOutputLine("Board type must be CGA,MCG,HGC,ATT, or 327");
    platform::Halt(2);
  }
  const AdapterRow& row = kAdapters[converterState.adapterIndex];
  converterState.derived = ComputeDerivedValues(row);
  if (!converterState.convertOnly) {
    CleanUpFiles(row);
    WriteConfiguration(row);
  }
  ConvertMaps();
  platform::Halt(0);
}

}  // namespace converter
