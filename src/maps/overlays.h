// The overlay pass: loads the map, draws the overlay file's drawing records, the grid and the
// places, and makes the result the clean background. Overlay files are read through a stack
// of included files, and the data lines of the first pass are kept for the second.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace maps {

enum class CacheMode : uint8_t { Recording = 0, Replaying = 1, Off = 2 };

constexpr int kOverlayFileLimit = 10;  // the map's file, an attached file and nested INCLs
constexpr int kOverlayLineLength = 80;
constexpr int kOverlayNameLength = 20;
constexpr uint16_t kMaxCacheLines = 802;
constexpr int kCacheEntryBytes = 81;  // a length byte and 80 characters

struct OverlayFile {
  platform::File file;
  char name[kOverlayNameLength + 1];
  char pending[kOverlayLineLength + 1];  // the next line, read ahead to know the file's end
  bool hasPending;
};

struct OverlayReader {
  OverlayFile files[kOverlayFileLimit + 1];  // 1-based; entry `level` is being read
  int16_t level;                             // 0 when the reading is over
  uint8_t* lineCache;
  uint16_t cacheCapacity, cacheCount, cacheReadIndex;
  CacheMode cacheMode;
  char overlayLine[kOverlayLineLength + 1];
  uint8_t lineCode;  // keywordCode of the last line classified
  bool secondPass;   // keyword lines are then only classified
};

// The state that outlives a pass. The prompt attaches a file to the map on the screen and a
// zoom asks for the keyword lines once more; a map change whose pass was given up for a key
// is still to be applied.
struct OverlayState {
  char extraOverlayFile[kOverlayNameLength + 1];
  int16_t extraOverlayMap;      // the map the file is attached to; -1 none
  bool reapplyOverlayKeywords;  // apply the keyword lines on the next redraw (after a zoom)
  bool mapChangePending;
};

extern OverlayState overlayState;

// Start-up values: no file attached, no keyword lines to apply again.
void ResetOverlays();

// Lines a cache holds in a largest free block of that many bytes: 802 above 65000, none below
// 2000, else one per 81 bytes.
uint16_t CacheCapacityFor(int32_t largestFreeBlockBytes);

// Allocates the cache for the first pass (Recording), or none (Off) when capacity is 0 or the
// allocation fails. ReleaseLineCache gives it back.
void StartLineCache(OverlayReader& reader, uint16_t capacity);
void ReleaseLineCache(OverlayReader& reader);

// Opens the attached file when it belongs to the map on the screen, then "hmp<n>.dat" or else
// "heliomap.dat". True when the map's own or the general file opened; otherwise nothing stays
// open.
bool OpenOverlayFiles(OverlayReader& reader);

// The next line into overlayLine, classifying and (on the first redraw of a map or after a
// zoom) applying keyword lines, following INCL lines into their files and keeping data lines
// in the cache. After the last line `level` is 0. A read error stops the program.
void ReadOverlayLine(OverlayReader& reader);

// Readies the reader for the second pass: replays the cache when every data line fitted,
// otherwise reads the files again from their beginning.
void StartSecondPass(OverlayReader& reader);

// Closes whatever is still open on the stack.
void CloseOverlayFiles(OverlayReader& reader);

// A DRAWL, DRAWC or DRAWA line in overlayLine, drawn into frameImage.
void DrawRecord(const char* line, uint8_t code);

// The whole redraw. Returns early, leaving the picture unfinished, when a key is typed while
// the map loads.
void DrawOverlays();

}  // namespace maps
