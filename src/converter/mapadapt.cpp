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

// Rows are found by FindAdapter's exact name match, and converterState.adapterIndex indexes this
// table, so the row order fixes the index values. The last two numbers are the highest pixel
// column and row: HGC's 719 and 347 give a 720 by 348 screen.
const AdapterRow kAdapters[kAdapterCount] = {
    {"CGA", "CGA.BGI", 1, 4, 639, 199},     {"MCG", "CGA.BGI", 2, 5, 639, 479},
    {"HGC", "HERC.BGI", 7, 0, 719, 347},    {"ATT", "ATT.BGI", 8, 5, 639, 399},
    {"327", "PC3270.BGI", 10, 0, 719, 349},
};

// The one instance every function here reads and changes; ResetConverter puts it back to its
// defaults.
ConverterState converterState;

namespace {

// PrintUsage writes each entry as its own line, so the empty strings come out as blank lines.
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
    " [map spec] is an optional pattern naming the map files to",
    "   be converted.  If omitted, MAP*.EGA is used.  To omit map",
    "   conversion, simply use a spec which results in no matches",
    "",
    "  [/switch...] is one or more of the following switches:",
    "  /D deletes the files not required to run HELIOMAP with the",
    "    specified adapter",
    "  /C only converts map files",
};

constexpr int kKeywordLineCapacity = 101;  // lines of the old file are read as 100 characters

// Upper-cases both sides before comparing. If text is shorter than prefix, text's terminator
// differs from a non-empty prefix character, so the loop returns false without reading past text's
// end. An empty prefix always matches.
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
  // The length check first turns the prefix test into a whole-string test, so "cga.bgi" equals
  // "CGA.BGI" but "CGA.BGI2" does not.
  return std::strlen(a) == std::strlen(b) && StartsWithIgnoringCase(a, b);
}

constexpr char kConfigName[] = "HMCONFIG.DAT";
constexpr char kBackupName[] = "HMCONFIG.BAK";
constexpr int kTempNameCapacity = 2 * kMaxParameter + 16;

// The input directory is the map spec's part up to its last folder mark; "/" counts as well
// as DOS's "\" and ":" so that a Linux path works. A spec without one keeps the directory an
// earlier spec gave.
void TakeMapSpec(const char* word) {
  // A longer word is cut to kMaxParameter characters.
  std::snprintf(converterState.mapSpec, sizeof converterState.mapSpec, "%s", word);
  int end = 0;
  for (int i = 0; converterState.mapSpec[i] != '\0'; ++i) {
    const char c = converterState.mapSpec[i];
    // end points just past the separator, so it stays in the directory: for "C:\MAPS\MAP*.EGA" the
    // last "\" is at index 7, end is 8 and inputDirectory becomes "C:\MAPS\".
    if (c == '\\' || c == '/' || c == ':') end = i + 1;
  }
  // No separator: inputDirectory keeps whatever an earlier spec, or the empty default, left there.
  if (end == 0) return;
  std::memcpy(converterState.inputDirectory, converterState.mapSpec, static_cast<size_t>(end));
  converterState.inputDirectory[end] = '\0';
}

// Turns an error code into the words StopOnFileError prints; any code not listed gives "I/O
// error".
const char* ErrorText(int code) {
  switch (code) {
    case 2:
      return "file not found";
    case 3:
      return "path not found";
    case 4:
      return "too many open files";
    case 5:
      return "file access denied";
    case 100:
      return "disk read error";
    case 101:
      return "disk write error";
    case 103:
      return "file not open";
    default:
      return "I/O error";
  }
}

// Lines of source that start with a letter (or any code from "A" up) are keyword lines the
// user added; the adapter line of the same adapter is not repeated. Writes them to config
// when given and prints them when print is set. Returns 0 or the error, failedName then
// naming the file it concerns. A source that cannot be opened has no lines to give.
int CopyKeywordLines(const char* source, platform::File* config, bool print,
                     const char*& failedName) {
  platform::File from;
  // A missing or unreadable source simply gives no keyword lines and is not an error.
  if (platform::OpenTextFile(from, source) != 0) return 0;
  char line[kKeywordLineCapacity];
  int length = 0;
  int error = 0;
  while ((error = platform::ReadTextLine(from, line, sizeof line, length)) == 0) {
    if (length == 0 || static_cast<unsigned char>(line[0]) < 'A') continue;
    if (std::strcmp(line, converterState.adapterName) == 0) continue;
    if (config != nullptr) {
      error = platform::WriteTextLine(*config, line);
      if (error != 0) {
        platform::CloseFile(from);
        failedName = kConfigName;
        return error;
      }
    }
    if (print) platform::WriteOutputLine(line);
  }
  platform::CloseFile(from);
  // The read loop stops on any non-zero result; end of file is the normal stop and counts as
  // success.
  if (error == platform::kEndOfFile) return 0;
  failedName = source;
  return error;
}

// The new file under its temporary name: the four lines, the keyword lines, then synced to
// the disk and closed. Returns 0 or the error, failedName naming the file it concerns.
int WriteNewConfiguration(const AdapterRow& row, const char* keywordSource, const char* tempName,
                          platform::File& config, const char*& failedName) {
  char lines[4][kConfigLineCapacity];
  FormatConfiguration(row, converterState.derived, lines);
  // Set before the writes so that an error writing the four lines names HMCONFIG.DAT;
  // CopyKeywordLines may replace it with the keyword source's name.
  failedName = kConfigName;
  int error = 0;
  for (const char* line : lines) {
    if (error == 0) error = platform::WriteTextLine(config, line);
  }
  if (error == 0) error = CopyKeywordLines(keywordSource, &config, false, failedName);
  if (error == 0) error = platform::SyncFile(config);
  // The file is closed even after an earlier error, but a close error is reported only if nothing
  // failed before it.
  const int closed = platform::CloseFile(config);
  if (error == 0) error = closed;
  // On any failure the temporary file is removed, so no partial file is left behind.
  if (error != 0) platform::DeleteFile(tempName);
  return error;
}

// Moves the previous file to HMCONFIG.BAK and the new one into its place. An existing backup
// is first moved aside under a temporary name, so that every step can be undone: on a
// failure the renames done so far are reversed and the error returned.
int InstallWithBackup(const char* tempName, const char*& failedName) {
  char asideName[kTempNameCapacity] = "";
  if (platform::KindOfEntry(kBackupName) == platform::EntryKind::RegularFile) {
    platform::File aside;
    const int error =
        platform::CreateTemporaryFile(aside, kBackupName, asideName, sizeof asideName, 1);
    if (error == 0) platform::CloseFile(aside);
    if (error != 0 || platform::ReplaceFile(kBackupName, asideName) != 0) {
      if (error == 0) platform::DeleteFile(asideName);
      failedName = kBackupName;
      // If the rename fails, 5 ("file access denied") is reported, because there is no creation
      // error to pass on.
      return error != 0 ? error : 5;
    }
  }
  // Captures asideName by reference; it does nothing when no old backup was moved aside.
  auto restoreBackup = [&]() {
    if (asideName[0] != '\0') platform::ReplaceFile(asideName, kBackupName);
  };
  int error = platform::ReplaceFile(kConfigName, kBackupName);
  if (error != 0) {
    failedName = kBackupName;
    restoreBackup();
    return error;
  }
  error = platform::ReplaceFile(tempName, kConfigName);
  if (error != 0) {
    failedName = kConfigName;
    // Puts the previous file back as HMCONFIG.DAT before restoring the old backup, reversing the
    // renames in the opposite order.
    platform::ReplaceFile(kBackupName, kConfigName);
    restoreBackup();
    return error;
  }
  // Only after both renames succeed is the set-aside old backup dropped.
  if (asideName[0] != '\0') platform::DeleteFile(asideName);
  return 0;
}

}  // namespace

void StopOnFileError(int code, const char* name, const char* cause) {
  if (cause == nullptr) cause = platform::LastSystemError();
  // Ends a half-written progress line so the message starts on a line of its own.
  if (converterState.lineOpen) platform::WriteOutputLine("");
  converterState.lineOpen = false;
  char line[2 * kMaxParameter + 200];
  // The ": " separator appears only for a non-empty cause, giving for example "Error 2, file not
  // found on HMCONFIG.DAT".
  std::snprintf(line, sizeof line, "Error %d, %s on %s%s%s", code, ErrorText(code), name,
                cause[0] != '\0' ? ": " : "", cause);
  platform::WriteOutputLine(line);
  platform::Halt(code);
}

void StopIfBreakRequested() {
  if (!platform::BreakRequested()) return;
  if (converterState.lineOpen) platform::WriteOutputLine("");
  converterState.lineOpen = false;
  platform::WriteOutputLine("Stopped by Ctrl-C");
  platform::Halt(255);
}

void ResetConverter() {
  converterState = ConverterState{};
  // Measured after the reset, because the default-constructed state has freeMemoryBytes set to 0.
  converterState.freeMemoryBytes = platform::FreeMemoryBytes();
}

void PrintUsage() {
  for (const char* line : kUsage) platform::WriteOutputLine(line);
}

void ReadParameters(int count, const char* const* words) {
  if (count <= 0) return;
  int i = 0;
  // Keeps at most three characters, so "herc" becomes "HER" and fails FindAdapter, while "cga"
  // becomes "CGA".
  for (; i < 3 && words[0][i] != '\0'; ++i) {
    converterState.adapterName[i] =
        static_cast<char>(std::toupper(static_cast<unsigned char>(words[0][i])));
  }
  converterState.adapterName[i] = '\0';
  for (int w = 1; w < count; ++w) {
    const char* word = words[w];
    if (IsSwitch(word)) {
      // Every letter of a switch word counts, so "/dc" sets both options; other letters are
      // ignored.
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

bool IsSwitch(const char* word) {
  if (word[0] == '-') return true;
  if (word[0] != '/') return false;
  for (const char* c = word + 1; *c != '\0'; ++c) {
    if (!std::isalpha(static_cast<unsigned char>(*c))) return false;
  }
  // Letters-only words such as "/dev" count as switches only when no such entry exists.
  return word[1] == '\0' || platform::KindOfEntry(word) == platform::EntryKind::Missing;
}

int FindAdapter(const char* name) {
  for (int i = 0; i < kAdapterCount; ++i) {
    // A case-sensitive comparison; ReadParameters has already upper-cased the name.
    if (std::strcmp(kAdapters[i].name, name) == 0) return i;
  }
  return -1;
}

DerivedValues ComputeDerivedValues(const AdapterRow& row) {
  DerivedValues values{};
  // Computed in 32 bits so the product cannot overflow int16_t. For CGA, 200 rows of 80 bytes plus
  // 6 gives 16006; MCG's 480 rows give 38406, which still fits the uint16_t field.
  const int32_t bytes = static_cast<int32_t>(row.maxY + 1) * ((row.maxX + 1) / 8) + 6;
  values.imageSize = static_cast<uint16_t>(bytes);
  values.fontHeight = row.maxY > 320 ? 14 : 8;
  // For CGA, 639 × 3 / 400 = 4.79 rounds to 5 and 199 / 100 rounds to 2. The outer half width is
  // then 7, half the font height 4, the status line top 199 − 8 = 191 and the status area top 183.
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
  // Fixed-width fields, so CGA's line is " 639 199   1   4     16006" with the size right-aligned
  // in ten columns.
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
    // Name prefixes are compared without regard to case, so "8x8.fon" is kept like "8X8.FON".
    if (!StartsWithIgnoringCase(found.name, "14X9") && !StartsWithIgnoringCase(found.name, "8X8")) {
      ApplyDeleteRule(found.name);
    }
  }
  for (int e = platform::FindFirst("*.BGI", found); e == 0; e = platform::FindNext(found)) {
    // Keeps only the adapter's own driver, compared without regard to case.
    if (!EqualIgnoringCase(found.name, row.driverFile)) ApplyDeleteRule(found.name);
  }
}

void WriteConfiguration(const AdapterRow& row) {
  // The keyword lines come from the current file, which becomes the backup, or from an old
  // backup when there is no current file. A current file that exists but cannot be read is
  // not replaced: it could not be kept.
  platform::File previous;
  const int opened = platform::OpenTextFile(previous, kConfigName);
  if (opened == 0) platform::CloseFile(previous);
  // Code 2 (file not found) means there is no previous file; any other open error stops the
  // program before anything is written.
  if (opened != 0 && opened != 2) StopOnFileError(opened, kConfigName);
  const bool hasPrevious = opened == 0;
  // Checked before anything is created, because InstallWithBackup would have to rename the current
  // file onto that entry.
  if (hasPrevious && platform::KindOfEntry(kBackupName) == platform::EntryKind::Other) {
    StopOnFileError(5, kBackupName, "not a regular file");
  }

  char tempName[kTempNameCapacity];
  platform::File config;
  const char* failedName = kConfigName;
  int error = platform::CreateTemporaryFile(config, kConfigName, tempName, sizeof tempName, 1);
  if (error == 0) {
    // Without a previous file, the keyword lines are carried over from an old backup instead.
    error = WriteNewConfiguration(row, hasPrevious ? kConfigName : kBackupName, tempName, config,
                                  failedName);
  }
  if (error == 0) {
    if (hasPrevious) {
      error = InstallWithBackup(tempName, failedName);
    } else {
      error = platform::ReplaceFile(tempName, kConfigName);
    }
    // A failed install leaves the written temporary file, so it is removed here.
    if (error != 0) platform::DeleteFile(tempName);
  }
  if (error != 0) StopOnFileError(error, failedName);

  if (hasPrevious) platform::WriteOutputLine("Previous HMCONFIG file saved");
  // After the install HMCONFIG.BAK holds the previous file, or the old backup when there was none,
  // so this prints exactly the keyword lines just copied.
  error = CopyKeywordLines(kBackupName, nullptr, true, failedName);
  if (error != 0) StopOnFileError(error, failedName);
  platform::WriteOutput("HMCONFIG.DAT written for board type ");
  platform::WriteOutputLine(converterState.adapterName);
}

void ReserveMemory(int32_t bytes) {
  // Each reservation is meant to be paired with a ReleaseMemory of the same size, which adds the
  // bytes back.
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
  // A bare command prints the usage text and ends with code 0.
  if (count == 0) {
    PrintUsage();
    platform::Halt(0);
  }
  const char* words[kMaxWords];
  // Words past kMaxWords are ignored.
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
  // Clean-up runs before the configuration is written, and /C skips both; map conversion runs in
  // either case.
  if (!converterState.convertOnly) {
    CleanUpFiles(row);
    StopIfBreakRequested();
    WriteConfiguration(row);
    StopIfBreakRequested();
  }
  ConvertMaps();
  platform::Halt(0);
}

}  // namespace converter
