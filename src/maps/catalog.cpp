// The map catalog: reading and completing the catalog file, making entries from map
// descriptors, and sorting.
#include "maps/catalog.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "display/display.h"
#include "maps/loadmap.h"
#include "platform/files.h"
#include "platform/system.h"
#include "suntime/trig.h"

namespace maps {

// The catalog of this run. BuildMapCatalog fills it once, and SortMapCatalog reorders it and
// clears the list's row cache.
CatalogState catalogState;

namespace {

// One degree of latitude along a meridian is this radius times pi/180, about 111.2 km.
constexpr double kEarthRadiusKm = 6371.22;
// 200 entries of 103 bytes, 20600 bytes: the largest catalog file that is read or written.
constexpr int kCatalogFileBytes = kMaxCatalogEntries * kCatalogEntryBytes;

// Entry field offsets in the file.
constexpr int kNumberAt = 0;
// The four doubles take 8 bytes each, from byte 2 to byte 33, after the 2-byte map number.
constexpr int kNorthAt = 2;
constexpr int kSouthAt = 10;
constexpr int kWestAt = 18;
constexpr int kEastAt = 26;
// The span is a 2-byte word; the polar flag and the video class follow it as one byte each.
constexpr int kSpanAt = 34;
constexpr int kPolarAt = 36;
constexpr int kVideoAt = 37;
// The title takes 22 bytes (its length byte and 21 characters), up to byte 59.
constexpr int kTitleAt = 38;
// The list text takes 43 bytes (its length byte and 42 characters), from byte 60 to byte 102, so
// an entry is exactly kCatalogEntryBytes long.
constexpr int kListTextAt = 60;

void PutDouble(uint8_t* bytes, double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// This is the inverse of PutDouble, so every bit pattern written comes back unchanged.
double GetDouble(const uint8_t* bytes) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

// A length-prefixed string of at most capacity characters from text (cut there).
void SetShortString(uint8_t* target, int capacity, const char* text) {
  // The length byte carries no terminator, so target needs capacity + 1 bytes. With "abc" and
  // capacity 21, the bytes are 3, 'a', 'b', 'c'.
  int length = static_cast<int>(std::strlen(text));
  if (length > capacity) length = capacity;
  target[0] = static_cast<uint8_t>(length);
  std::memcpy(target + 1, text, static_cast<size_t>(length));
}

// snprintf cuts the name to fit size, so a long adapter name cannot run past the buffer.
void CatalogFileName(char* name, size_t size) {
  std::snprintf(name, size, "selec%s.fil", display::state.adapterName);
}

// The map number of a file name "MAP" + number + "." + adapter, or 0 when the number part is
// not one. Only the plain decimal spelling counts (no sign, no leading zero): the map is
// opened and loaded under that spelling, so "MAP01.CGA" would name a file that is not there.
int16_t MapNumberOfName(const char* name) {
  // The first three characters are skipped without being looked at; only the digits up to the
  // first dot are read.
  const char* digits = name + 3;
  const char* dot = std::strchr(name, '.');
  // "MAP.CGA" has its dot right at the digits, so it has no number part and gives 0.
  if (std::strlen(name) < 3 || dot == nullptr || dot <= digits) return 0;
  const long length = dot - digits;
  // Four digits at most, and no leading zero, so "MAP0.X" and "MAP012.X" both give 0.
  if (length > 4 || digits[0] == '0') return 0;
  int value = 0;
  for (const char* p = digits; p < dot; ++p) {
    // Any character other than a digit before the dot, as in "MAP12A.X", makes the name no map.
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + (*p - '0');
  }
  // With at most four digits and no leading zero, a value that passes the loop lies in 1..9999;
  // "MAP123.CGA" gives 123.
  return value >= 1 && value <= kMaxMapNumber ? static_cast<int16_t>(value) : 0;
}

// A linear scan over entries 1..catalogCount, so that a map the file already lists is not read
// again or listed twice.
bool Listed(int16_t number) {
  for (int i = 1; i <= catalogState.catalogCount; ++i) {
    if (catalogState.mapCatalog[i].number == number) return true;
  }
  return false;
}

// The descriptor is the map file's last 128-byte record; the record size given to OpenFile makes
// FileRecordCount count those records.
void ReadDescriptor(int16_t number, uint8_t* descriptor) {
  char name[32];
  std::snprintf(name, sizeof name, "map%d.%s", number, display::state.adapterName);
  platform::File file;
  int error = platform::OpenFile(file, name, platform::FileMode::ReadOnly, kDescriptorBytes);
  if (error != 0) platform::RunError(error);
  int32_t records = 0;
  error = platform::FileRecordCount(file, records);
  if (error == 0 && records < 1) error = 100;  // not even one record: reading it reads past the end
  // Seeking to records - 1 reaches the last record, which holds the descriptor.
  if (error == 0) error = platform::SeekRecord(file, records - 1);
  if (error == 0) error = platform::ReadRecords(file, descriptor, 1, nullptr);
  // The file is closed even after an error. Its own error counts only when nothing failed before,
  // so the first error is the one reported.
  const int closeError = platform::CloseFile(file);
  if (error == 0) error = closeError;
  if (error != 0) platform::RunError(error);
}

// Reads the catalog file into the catalog; a missing, wrongly sized or damaged file leaves
// it empty.
void ReadCatalogFile() {
  // The file is opened with a record size of 1, so FileRecordCount gives its length in bytes.
  char name[32];
  CatalogFileName(name, sizeof name);
  platform::File file;
  if (platform::OpenFile(file, name, platform::FileMode::ReadOnly, 1) != 0) return;
  // The 20600-byte buffer is static, so it stays off the stack.
  static uint8_t bytes[kCatalogFileBytes];
  int32_t size = 0;
  // A length that is not a whole number of entries is not read at all, and the catalog stays as
  // BuildMapCatalog left it, empty.
  if (platform::FileRecordCount(file, size) == 0 && size > 0 && size % kCatalogEntryBytes == 0) {
    // a file longer than any catalog this program writes: its first entries are taken
    const int32_t wanted = size < kCatalogFileBytes ? size : kCatalogFileBytes;
    if (platform::ReadRecords(file, bytes, static_cast<uint32_t>(wanted), nullptr) == 0) {
      // TakeCatalogBytes sets catalogCount to 0 before it checks anything, so a damaged file still
      // leaves an empty catalog.
      TakeCatalogBytes(bytes, static_cast<size_t>(wanted));
    }
  }
  platform::CloseFile(file);
}

// Writes the catalog to a temporary file beside the catalog file and puts it in its place
// only once it is complete, so that a full disk or a killed process leaves the previous
// catalog (or none) rather than a truncated one. A failure stops the program.
void WriteCatalogFile() {
  // Entry i is encoded at byte (i - 1) * 103, so the file holds entries 1..count in their current
  // order.
  char name[32];
  char temporary[32];
  CatalogFileName(name, sizeof name);
  std::snprintf(temporary, sizeof temporary, "selec%s.tmp", display::state.adapterName);
  static uint8_t bytes[kCatalogFileBytes];
  const int count = catalogState.catalogCount;
  for (int i = 1; i <= count; ++i) {
    EncodeCatalogEntry(catalogState.mapCatalog[i], bytes + (i - 1) * kCatalogEntryBytes);
  }
  platform::File file;
  int error = platform::OpenFile(file, temporary, platform::FileMode::Create, 1);
  if (error != 0) platform::RunError(error);
  error = platform::WriteRecords(file, bytes, static_cast<uint32_t>(count * kCatalogEntryBytes));
  // SyncFile puts the data on disk before ReplaceFile, so the catalog file is never replaced by
  // one still held in buffers.
  if (error == 0) error = platform::SyncFile(file);
  const int closeError = platform::CloseFile(file);
  if (error == 0) error = closeError;
  if (error == 0) error = platform::ReplaceFile(temporary, name);
  if (error != 0) {
    // The temporary file is removed before the program stops, and the old catalog file stays in
    // place.
    platform::DeleteFile(temporary);
    platform::RunError(error);
  }
}

// The characters are compared as unsigned bytes up to the shorter length, and then the shorter
// title sorts first: "AB" against "ABC" gives 2 - 3, below zero.
int CompareTitles(const uint8_t* a, const uint8_t* b) {
  const int shorter = a[0] < b[0] ? a[0] : b[0];
  for (int i = 1; i <= shorter; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return a[0] - b[0];
}

// True when a belongs after b: ascending map number, ascending title, and descending span, so the
// widest maps come first.
bool OutOfOrder(SortKey key, const MapCatalogEntry& a, const MapCatalogEntry& b) {
  switch (key) {
    case SortKey::Number:
      return a.number > b.number;
    case SortKey::Title:
      return CompareTitles(a.title, b.title) > 0;
    case SortKey::Distance:
      return a.spanKm < b.spanKm;
  }
  // Reached only by a key value outside the three enumerators; such a key never swaps anything.
  return false;
}

}  // namespace

// Value-initialisation zeroes every entry and count, and the row cache is then set to -1, the mark
// for rows not written yet.
void ResetCatalog() {
  catalogState = CatalogState{};
  for (ListRow& row : catalogState.listRowCache) row.entry = -1;
}

void EncodeCatalogEntry(const MapCatalogEntry& entry, uint8_t* bytes) {
  // The number is stored as 16-bit two's complement, low byte first.
  const auto number = static_cast<uint16_t>(entry.number);
  bytes[kNumberAt] = static_cast<uint8_t>(number & 0xFF);
  bytes[kNumberAt + 1] = static_cast<uint8_t>(number >> 8);
  PutDouble(bytes + kNorthAt, entry.north);
  PutDouble(bytes + kSouthAt, entry.south);
  PutDouble(bytes + kWestAt, entry.west);
  PutDouble(bytes + kEastAt, entry.east);
  bytes[kSpanAt] = static_cast<uint8_t>(entry.spanKm & 0xFF);
  bytes[kSpanAt + 1] = static_cast<uint8_t>(entry.spanKm >> 8);
  bytes[kPolarAt] = entry.polar;
  bytes[kVideoAt] = static_cast<uint8_t>(entry.videoClass);
  // Both strings are copied whole, including any bytes past their length, so the file bytes follow
  // the entry's arrays exactly.
  std::memcpy(bytes + kTitleAt, entry.title, sizeof entry.title);
  std::memcpy(bytes + kListTextAt, entry.listText, sizeof entry.listText);
}

void DecodeCatalogEntry(const uint8_t* bytes, MapCatalogEntry& entry) {
  // The cast restores negative numbers: bytes FF FF give -1, which TakeCatalogBytes then rejects.
  entry.number = static_cast<int16_t>(bytes[kNumberAt] | bytes[kNumberAt + 1] << 8);
  entry.north = GetDouble(bytes + kNorthAt);
  entry.south = GetDouble(bytes + kSouthAt);
  entry.west = GetDouble(bytes + kWestAt);
  entry.east = GetDouble(bytes + kEastAt);
  entry.spanKm = static_cast<uint16_t>(bytes[kSpanAt] | bytes[kSpanAt + 1] << 8);
  entry.polar = bytes[kPolarAt];
  entry.videoClass = static_cast<char>(bytes[kVideoAt]);
  std::memcpy(entry.title, bytes + kTitleAt, sizeof entry.title);
  std::memcpy(entry.listText, bytes + kListTextAt, sizeof entry.listText);
}

bool TakeCatalogBytes(const uint8_t* bytes, size_t size) {
  // The count is set to 0 first, so every return of false leaves an empty catalog even though some
  // slots already hold decoded entries.
  catalogState.catalogCount = 0;
  if (size % kCatalogEntryBytes != 0) return false;
  size_t count = size / kCatalogEntryBytes;
  // A longer buffer gives only its first 200 entries, in slots 1..200; slot 0 is never written
  // here.
  if (count > kMaxCatalogEntries) count = kMaxCatalogEntries;
  for (size_t i = 1; i <= count; ++i) {
    MapCatalogEntry& entry = catalogState.mapCatalog[i];
    DecodeCatalogEntry(bytes + (i - 1) * kCatalogEntryBytes, entry);
    // Entries this program cannot have written: the file is damaged, and none of it is
    // trusted. The maps are then read again and the file is written anew.
    if (entry.number < 1 || entry.number > kMaxMapNumber || entry.title[0] > kCatalogTitleLength ||
        entry.listText[0] > kCatalogListTextLength) {
      return false;
    }
  }
  // The count is set only after every entry has passed its checks.
  catalogState.catalogCount = static_cast<int16_t>(count);
  return true;
}

void MakeCatalogEntry(int16_t number, const uint8_t* descriptor, MapCatalogEntry& entry) {
  // Zeroing the entry fixes the unused string bytes, which EncodeCatalogEntry writes to the file.
  entry = MapCatalogEntry{};
  entry.number = number;
  entry.north = DescriptorNumber(descriptor, kDescriptorNorthField);
  entry.south = DescriptorNumber(descriptor, kDescriptorSouthField);
  entry.west = DescriptorNumber(descriptor, kDescriptorWestField);
  entry.east = DescriptorNumber(descriptor, kDescriptorEastField);
  char text[kDescriptorFieldChars + 1];
  const int typeLength = DescriptorText(descriptor, kDescriptorTypeField, text);
  // The match is exact and case-sensitive, the same test TakeDescriptor makes.
  entry.polar = typeLength == 5 && std::memcmp(text, "POLAR", 5) == 0 ? 1 : 0;
  DescriptorText(descriptor, kDescriptorVideoField, text);
  // "!2" gives 'V', "!3" gives 'S', and any other video field gives a blank.
  entry.videoClass =
      std::strcmp(text, "!2") == 0 ? 'V' : (std::strcmp(text, "!3") == 0 ? 'S' : ' ');

  char title[kCatalogTitleLength + 1] = "";
  for (int offset : kDescriptorTitleFields) {
    DescriptorText(descriptor, offset, text);
    // The limit keeps the joined parts within 21 characters; any part that would go beyond is cut.
    std::strncat(title, text, kCatalogTitleLength - std::strlen(title));
  }
  // Blanks pad the title to exactly 21 characters, so every title made here has length 21.
  // "NORTHERN EUROPE" (15 characters) gets six blanks.
  for (size_t i = std::strlen(title); i < kCatalogTitleLength; ++i) title[i] = ' ';
  title[kCatalogTitleLength] = '\0';
  SetShortString(entry.title, kCatalogTitleLength, title);

  // an extent beyond any real one (or no number at all) must not wrap the 16-bit span
  const double span =
      kEarthRadiusKm * std::fabs(entry.north - entry.south) * std::numbers::pi / 180;
  // !(span < 65535.5) holds both for spans too large and for NaN. NaN becomes 0 and the rest
  // become 65535. Otherwise the span is rounded half-even: north 60 and south 40 give 20 * 111.2,
  // about 2224 km.
  entry.spanKm = !(span < 65535.5) ? (std::isnan(span) ? 0 : 65535)
                                   : static_cast<uint16_t>(suntime::RoundHalfEven(span));

  char listText[1024];
  // "%8u km" takes 11 characters, and the columns after it bring the rectangular text to 11 + 13 +
  // 18 = 42.
  int length = std::snprintf(listText, sizeof listText, "%8u km", entry.spanKm);
  if (entry.polar != 0) {
    std::snprintf(
        listText + length, sizeof listText - static_cast<size_t>(length),
        entry.north > 85 ? "  polar         90.00N    0.00E" : "  polar         90.00S    0.00E");
  } else {
    // A rectangular map lists the midpoint of its extent. North 60, south 40, west -10 and east 30
    // give "   50.00N   10.00E".
    const double latitude = (entry.north + entry.south) / 2;
    const double longitude = (entry.west + entry.east) / 2;
    std::snprintf(listText + length, sizeof listText - static_cast<size_t>(length),
                  "  rectangular%8.2f%c%8.2f%c", std::fabs(latitude), latitude < 0 ? 'S' : 'N',
                  std::fabs(longitude), longitude < 0 ? 'W' : 'E');
  }
  // SetShortString cuts anything past 42 characters, such as coordinates wider than their eight
  // columns.
  SetShortString(entry.listText, kCatalogListTextLength, listText);
}

void SortMapCatalog(SortKey key, int16_t& selection) {
  MapCatalogEntry* catalog = catalogState.mapCatalog;
  const int count = catalogState.catalogCount;
  // The map number that selection designates is remembered so that its new position can be found
  // after the sort.
  const int16_t wanted =
      selection >= 0 && selection <= kMaxCatalogEntries ? catalog[selection].number : 0;
  for (int i = 1; i < count; ++i) {
    for (int j = i + 1; j <= count; ++j) {
      // Each slot i is compared with every later slot and swapped through slot 0, so after pass i,
      // slot i holds the first entry in key order among i..count.
      if (OutOfOrder(key, catalog[i], catalog[j])) {
        catalog[0] = catalog[i];
        catalog[i] = catalog[j];
        catalog[j] = catalog[0];
      }
    }
  }
  // Every slot is checked, so the last entry with that number wins; when none has it, selection
  // keeps its value.
  for (int i = 1; i <= count; ++i) {
    if (catalog[i].number == wanted) selection = static_cast<int16_t>(i);
  }
  // Rows may now show other entries, so every cached row is marked as not written.
  for (ListRow& row : catalogState.listRowCache) row.entry = -1;
}

void BuildMapCatalog() {
  // catalogBuilt is set before any work, so even a build that finds nothing is not repeated in
  // this run.
  if (catalogState.catalogBuilt) return;
  catalogState.catalogBuilt = true;
  // ReadCatalogFile leaves the count alone when the file is missing, so it is zeroed here first.
  catalogState.catalogCount = 0;
  ReadCatalogFile();

  bool added = false;
  char pattern[32];
  std::snprintf(pattern, sizeof pattern, "MAP*.%s", display::state.adapterName);
  platform::FindResult found;
  for (int result = platform::FindFirst(pattern, found); result == 0;
       result = platform::FindNext(found)) {
    // The search stops once 200 entries are held, and further map files stay unlisted.
    if (catalogState.catalogCount >= kMaxCatalogEntries) break;
    const int16_t number = MapNumberOfName(found.name);
    if (number == 0 || Listed(number)) continue;
    uint8_t descriptor[kDescriptorBytes];
    ReadDescriptor(number, descriptor);
    // The pre-increment keeps the catalog 1-based; the first map added goes into slot 1.
    const int index = ++catalogState.catalogCount;
    MakeCatalogEntry(number, descriptor, catalogState.mapCatalog[index]);
    added = true;
  }
  // When nothing was added, the file is neither sorted again nor rewritten, and its order is kept.
  if (!added) return;
  // Only a placeholder for the sort's reference parameter.
  int16_t selection = 1;
  // New maps are put in span order before writing, so the file is always written sorted by
  // distance.
  SortMapCatalog(SortKey::Distance, selection);
  WriteCatalogFile();
}

}  // namespace maps
