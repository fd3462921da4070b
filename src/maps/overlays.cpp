// The overlay pass and the reader of overlay files with their INCL stack and line cache.
#include "maps/overlays.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "display/display.h"
#include "maps/grid.h"
#include "maps/loadmap.h"
#include "maps/places.h"
#include "maps/recordfields.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "state/fields.h"
#include "state/keywordcodes.h"
#include "state/passflags.h"
#include "state/settings.h"
#include "state/zonetable.h"

namespace maps {

OverlayState overlayState;

namespace {

constexpr int32_t kWholeCacheBytes = 65000;
constexpr int32_t kLeastCacheBytes = 2000;

// Keyword lines take effect in the first pass only; a second pass that reads the files again
// must not apply them twice (two TLSPE slots for one line, a NOCITY between places).
bool ApplyKeywords(const OverlayReader& reader) {
  return !reader.secondPass && (loadState.mapChanged || overlayState.reapplyOverlayKeywords);
}

bool AttachedFileShown() {
  return overlayState.extraOverlayMap == command::commandState.mapNumber;
}

bool SameName(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const char ua = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 'a' + 'A') : *a;
    const char ub = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 'a' + 'A') : *b;
    if (ua != ub) return false;
  }
  return *a == *b;
}

// Reads the line after the one just taken; a file without one is at its end.
void ReadAhead(OverlayFile& entry) {
  int length = 0;
  const int error = platform::ReadTextLine(entry.file, entry.pending, sizeof entry.pending, length);
  if (error > 0) platform::RunError(error);
  entry.hasPending = error == 0;
}

// Opens name as entry `slot` of the stack; false when it cannot be opened.
bool OpenEntry(OverlayReader& reader, int slot, const char* name) {
  OverlayFile& entry = reader.files[slot];
  std::snprintf(entry.name, sizeof entry.name, "%s", name);
  if (platform::OpenTextFile(entry.file, entry.name) != 0) return false;
  ReadAhead(entry);
  return true;
}

// Opens again, from its beginning, a file read before; failing that stops the program.
void ReopenEntry(OverlayReader& reader, int slot) {
  OverlayFile& entry = reader.files[slot];
  if (entry.file.handle >= 0) platform::CloseFile(entry.file);
  const int error = platform::OpenTextFile(entry.file, entry.name);
  if (error != 0) platform::RunError(error);
  ReadAhead(entry);
}

void CloseEntry(OverlayFile& entry) {
  if (entry.file.handle < 0) return;
  const int error = platform::CloseFile(entry.file);
  if (error != 0) platform::RunError(error);
}

// An INCL line: its file goes on the stack unless it is missing, the stack is full, or the
// file is already being read (a file that includes itself would never end). Overlay files are
// plain names in the current folder; a name with a folder in it counts as missing.
void Include(OverlayReader& reader) {
  command::SplitFields(reader.overlayLine);
  const char* name = command::fields[2].text;
  if (FieldEmpty(name) || std::strchr(name, '\\') != nullptr) return;
  if (reader.level >= kOverlayFileLimit) return;
  for (int i = 1; i <= reader.level; ++i) {
    if (SameName(reader.files[i].name, name)) return;
  }
  if (OpenEntry(reader, reader.level + 1, name)) ++reader.level;
}

// The next line of the files on the stack, as the reading of the first pass and of a second
// pass without cache gives it.
void ReadFromFiles(OverlayReader& reader) {
  do {
    OverlayFile& entry = reader.files[reader.level];
    if (entry.hasPending) {
      std::memcpy(reader.overlayLine, entry.pending, sizeof reader.overlayLine);
      ReadAhead(entry);
    } else {
      reader.overlayLine[0] = '\0';  // a file read at its end gives one empty line
    }
    reader.lineCode = command::InterpretKeywordLine(reader.overlayLine, ApplyKeywords(reader));
    if (reader.lineCode == command::keyword::Incl) Include(reader);
    OverlayFile& top = reader.files[reader.level];
    if (!top.hasPending) {
      CloseEntry(top);
      --reader.level;
    }
  } while (reader.level > 0 && reader.lineCode == command::keyword::Incl);
}

void RecordLine(OverlayReader& reader) {
  if (reader.cacheCount < reader.cacheCapacity && reader.lineCode == command::keyword::NotKeyword) {
    uint8_t* entry = reader.lineCache + reader.cacheCount * kCacheEntryBytes;
    const size_t length = std::strlen(reader.overlayLine);
    entry[0] = static_cast<uint8_t>(length);
    std::memcpy(entry + 1, reader.overlayLine, length);
    ++reader.cacheCount;
  } else if (reader.cacheCount >= reader.cacheCapacity) {
    reader.cacheMode = CacheMode::Off;  // the second pass reads the files again
  }
}

// The first line of an overlay file may name the zone that times are shown in.
void TakeHomeZone(const char* line) {
  command::SplitFields(line);
  if (!FieldEmpty(command::fields[2].text)) return;
  const int16_t entry = command::FindZoneEntry(command::fields[1].text);
  if (entry > 0) command::zoneTable.displayZone = command::zoneTable.entries[entry];
}

void FirstPass(OverlayReader& reader) {
  command::zoneTable.displayZone = command::zoneTable.pcZone;
  bool firstLine = true;
  do {
    ReadOverlayLine(reader);
    if (reader.lineCode == command::keyword::NotKeyword && firstLine) {
      TakeHomeZone(reader.overlayLine);
    }
    if (reader.lineCode == command::keyword::DrawL || reader.lineCode == command::keyword::DrawC ||
        reader.lineCode == command::keyword::DrawA) {
      DrawRecord(reader.overlayLine, reader.lineCode);
    }
    firstLine = false;
  } while (reader.level > 0);
}

}  // namespace

void ResetOverlays() {
  overlayState = OverlayState{};
  overlayState.extraOverlayMap = -1;
}

uint16_t CacheCapacityFor(int32_t largestFreeBlockBytes) {
  if (largestFreeBlockBytes > kWholeCacheBytes) return kMaxCacheLines;
  if (largestFreeBlockBytes < kLeastCacheBytes) return 0;
  return static_cast<uint16_t>(largestFreeBlockBytes / kCacheEntryBytes);
}

void StartLineCache(OverlayReader& reader, uint16_t capacity) {
  reader.lineCache = nullptr;
  if (capacity > 0) {
    reader.lineCache = new (std::nothrow) uint8_t[static_cast<size_t>(capacity) * kCacheEntryBytes];
  }
  reader.cacheCapacity = reader.lineCache != nullptr ? capacity : 0;
  reader.cacheMode = reader.cacheCapacity > 0 ? CacheMode::Recording : CacheMode::Off;
  reader.cacheCount = 0;
  reader.cacheReadIndex = 0;
}

void ReleaseLineCache(OverlayReader& reader) {
  delete[] reader.lineCache;
  reader.lineCache = nullptr;
  reader.cacheCapacity = 0;
}

bool OpenOverlayFiles(OverlayReader& reader) {
  reader.level = 1;
  if (AttachedFileShown()) {
    OverlayFile& entry = reader.files[1];
    std::snprintf(entry.name, sizeof entry.name, "%s", overlayState.extraOverlayFile);
    const int error = platform::OpenTextFile(entry.file, entry.name);
    if (error != 0) platform::RunError(error);
    ReadAhead(entry);
    reader.level = 2;
  }
  char name[kOverlayNameLength + 1];
  std::snprintf(name, sizeof name, "hmp%d.dat", command::commandState.mapNumber);
  if (OpenEntry(reader, reader.level, name) || OpenEntry(reader, reader.level, "heliomap.dat")) {
    return true;
  }
  // without a file of its own the attached file is not read, and must not stay open
  CloseOverlayFiles(reader);
  return false;
}

void ReadOverlayLine(OverlayReader& reader) {
  if (reader.level > 0) {
    if (reader.cacheMode == CacheMode::Replaying) {
      if (reader.cacheReadIndex < reader.cacheCount) {
        const uint8_t* entry = reader.lineCache + reader.cacheReadIndex * kCacheEntryBytes;
        std::memcpy(reader.overlayLine, entry + 1, entry[0]);
        reader.overlayLine[entry[0]] = '\0';
        ++reader.cacheReadIndex;
      } else {
        reader.overlayLine[0] = '\0';
        reader.level = 0;
      }
    } else {
      ReadFromFiles(reader);
    }
  }
  if (reader.cacheMode == CacheMode::Recording) RecordLine(reader);
}

void StartSecondPass(OverlayReader& reader) {
  reader.level = 1;
  reader.secondPass = true;
  if (reader.cacheMode == CacheMode::Recording) {
    reader.cacheMode = CacheMode::Replaying;
    return;
  }
  reader.cacheMode = CacheMode::Off;
  ReopenEntry(reader, 1);
  if (AttachedFileShown()) {
    ReopenEntry(reader, 2);
    reader.level = 2;
  }
}

void CloseOverlayFiles(OverlayReader& reader) {
  for (OverlayFile& entry : reader.files) {
    if (entry.file.handle >= 0) platform::CloseFile(entry.file);
  }
  reader.level = 0;
}

void DrawOverlays() {
  LoadMap();
  // A pass given up for a key leaves the new map's keyword lines unapplied; the map counts as
  // changed until a pass has finished, though the retry loads the same number again.
  loadState.mapChanged = loadState.mapChanged || overlayState.mapChangePending;
  // a key typed while the map loaded is handled first; the redraw comes after it
  if (platform::KeyboardTail() != state::passFlags.keyTailAtStart) {
    overlayState.mapChangePending = loadState.mapChanged;
    return;
  }
  overlayState.mapChangePending = false;
  static OverlayReader reader;
  reader = OverlayReader{};
  StartLineCache(reader, CacheCapacityFor(platform::LargestFreeBlockBytes()));
  display::state.textColor = 15;
  const bool opened = OpenOverlayFiles(reader);
  if (opened) FirstPass(reader);
  DrawGrid();
  overlayState.reapplyOverlayKeywords = false;
  if (opened) {
    StartSecondPass(reader);
    DrawPlaces(reader);
  } else {
    SetNoPlaceFile();
  }
  ReleaseLineCache(reader);
  CloseOverlayFiles(reader);
  display::state.fontIndex = display::state.maxY > 320 ? 0 : 2;
  display::state.textColor = 15;
  std::memcpy(display::images.mapImage, display::images.frameImage, display::state.imageSize);
  display::SetScreenMode(1);
  state::passFlags.mapDrawn = true;
  loadState.mapChanged = false;
}

}  // namespace maps
