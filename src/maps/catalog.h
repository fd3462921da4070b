// The catalog of installed maps: one entry per map file of this adapter with the facts the
// map list shows and the extent that zooming tests, kept in the file "selec" + adapter +
// ".fil" so that a map's descriptor is read only once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace maps {

constexpr int kCatalogEntryBytes = 103;
constexpr int kMaxCatalogEntries = 200;
constexpr int kCatalogTitleLength = 21;
constexpr int kCatalogListTextLength = 42;
constexpr int kMaxMapNumber = 9999;

// One map. The title and list text are length-prefixed strings as the file stores them:
// byte 0 is the length, the characters follow.
struct MapCatalogEntry {
  int16_t number;  // 1..9999
  double north, south, west, east;
  uint16_t spanKm;  // north-south extent along a meridian
  uint8_t polar;    // 1 for a polar map
  char videoClass;  // 'V', 'S' or a blank
  uint8_t title[kCatalogTitleLength + 1];
  uint8_t listText[kCatalogListTextLength + 1];  // the list columns from "N-S Dist" on
};

enum class SortKey : uint8_t { Distance = 0, Number = 1, Title = 2 };

struct ListRow {
  int16_t entry;  // -1: the row is not written yet
  uint8_t colour;
};

struct CatalogState {
  MapCatalogEntry mapCatalog[kMaxCatalogEntries + 1];  // 1-based; entry 0 is the swap buffer
  int16_t catalogCount;
  bool catalogBuilt;
  ListRow listRowCache[26];  // screen rows 1..25 of the map list
};

extern CatalogState catalogState;

// Start-up values: an empty catalog, not yet built.
void ResetCatalog();

// Brings the catalog up to date, once per run: reads the catalog file, adds the maps it does
// not list yet from their descriptors, and rewrites the file when a map was added. A map file
// that cannot be read stops the program with the I/O error, and so does a failed write of the
// catalog, which never leaves a damaged catalog file behind.
void BuildMapCatalog();

// Takes the bytes of a catalog file as the catalog: false (and an empty catalog) unless they
// are whole entries that a catalog can hold (numbers 1..9999, strings within their lengths).
// At most the first 200 entries are taken.
bool TakeCatalogBytes(const uint8_t* bytes, size_t size);

// The 103 file bytes of an entry, and an entry from them.
void EncodeCatalogEntry(const MapCatalogEntry& entry, uint8_t* bytes);
void DecodeCatalogEntry(const uint8_t* bytes, MapCatalogEntry& entry);

// The entry of map `number` from its 128-byte descriptor record.
void MakeCatalogEntry(int16_t number, const uint8_t* descriptor, MapCatalogEntry& entry);

// Sorts entries 1..catalogCount by key with an exchange sort (equal keys stay as the sort
// leaves them); selection then designates the last entry with the map number it designated.
void SortMapCatalog(SortKey key, int16_t& selection);

}  // namespace maps
