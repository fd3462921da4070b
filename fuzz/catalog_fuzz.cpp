// Any bytes as a catalog file: taken or refused whole, then sorted every way and shown as
// list rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "maps/catalog.h"
#include "maps/maplist.h"

namespace {

// Aborts instead of returning, so the fuzzer records the input as a crash.
void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  maps::ResetCatalog();
  const bool taken = maps::TakeCatalogBytes(data, size);
  const maps::CatalogState& catalog = maps::catalogState;
  // A refused input must leave the catalog empty.
  Require(taken || catalog.catalogCount == 0);
  Require(catalog.catalogCount >= 0 && catalog.catalogCount <= maps::kMaxCatalogEntries);
  // Entries are numbered from 1, so with 5 entries and a first byte of 12 the selection is 1 + 12
  // % 5 = 3; an empty catalog gives 0.
  int16_t selection =
      static_cast<int16_t>(catalog.catalogCount > 0 ? 1 + data[0] % catalog.catalogCount : 0);
  for (maps::SortKey key : {maps::SortKey::Number, maps::SortKey::Title, maps::SortKey::Distance}) {
    const int16_t number = catalog.mapCatalog[selection].number;
    maps::SortMapCatalog(key, selection);
    // After each sort, the entry at the selection must carry the same map number as before; the
    // title order itself is not checked.
    Require(catalog.mapCatalog[selection].number == number);
    for (int i = 2; i <= catalog.catalogCount; ++i) {
      const maps::MapCatalogEntry& a = catalog.mapCatalog[i - 1];
      const maps::MapCatalogEntry& b = catalog.mapCatalog[i];
      if (key == maps::SortKey::Number) Require(a.number <= b.number);
      // Distance order runs from the largest span down.
      if (key == maps::SortKey::Distance) Require(a.spanKm >= b.spanKm);
    }
  }
  for (int i = 1; i <= catalog.catalogCount; ++i) {
    char row[maps::kListRowLength + 1];
    maps::FormatListRow(i, row);
    Require(std::strlen(row) <= maps::kListRowLength);
    // A row must not contain a line break or a backspace (8).
    for (const char* p = row; *p != '\0'; ++p) Require(*p != '\r' && *p != '\n' && *p != 8);
  }
  int16_t first = 0;
  int16_t last = 0;
  maps::ListWindow(selection, catalog.catalogCount, first, last);
  // The window covers fewer than kListWindowEntries + 1 entries and never starts at 0 while the
  // catalog has entries.
  Require(last - first < maps::kListWindowEntries && (catalog.catalogCount == 0 || first >= 1));
  Require(last <= catalog.catalogCount);
  return 0;
}
