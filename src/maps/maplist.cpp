// The map list screen: a window of at most 23 entries around the highlight, rows rewritten
// only when they change, cursor keys to move and letters to sort.
#include "maps/maplist.h"

#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "maps/catalog.h"
#include "platform/keyboard.h"
#include "platform/textscreen.h"
#include "state/passflags.h"
#include "state/settings.h"

namespace maps {

namespace {

constexpr uint8_t kHighlightColour = 14;
constexpr uint8_t kRowColour = 7;

// Waits for a key and takes every key typed meanwhile, keeping the last: a user who taps a
// key several times quickly gets one step, not a backlog. An extended key counts as its scan
// code.
char LastTypedKey() {
  char key = platform::ReadKey();
  if (key == 0) key = platform::ReadKey();
  while (platform::KeyPressed()) {
    key = platform::ReadKey();
    if (key == 0) key = platform::ReadKey();
  }
  return key;
}

void ShowRows(int16_t selection) {
  CatalogState& catalog = catalogState;
  int16_t first = 1;
  int16_t last = 0;
  ListWindow(selection, catalog.catalogCount, first, last);
  for (int b = first; b <= last; ++b) {
    const int row = b - first + 2;
    const uint8_t colour = b == selection ? kHighlightColour : kRowColour;
    ListRow& cached = catalog.listRowCache[row];
    if (cached.entry == b && cached.colour == colour) continue;
    char text[kListRowLength + 1];
    FormatListRow(b, text);
    platform::GotoXY(1, row);
    platform::SetTextAttribute(colour);
    platform::WriteTextScreen(text);
    cached.entry = static_cast<int16_t>(b);
    cached.colour = colour;
  }
}

// The text screen takes these characters as line controls; in a row they show as blanks.
char Visible(char c) {
  return c == 0 || c == 7 || c == 8 || c == 10 || c == 13 ? ' ' : c;
}

void AppendShortString(char*& out, const uint8_t* text) {
  for (int i = 1; i <= text[0]; ++i) *out++ = Visible(static_cast<char>(text[i]));
}

}  // namespace

void ListWindow(int16_t selection, int16_t count, int16_t& first, int16_t& last) {
  constexpr int kHalf = kListWindowEntries / 2;
  if (count <= kListWindowEntries) {
    first = 1;
    last = count;
  } else if (selection <= kHalf) {
    first = 1;
    last = kListWindowEntries;
  } else if (selection < count - kHalf) {
    first = static_cast<int16_t>(selection - kHalf);
    last = static_cast<int16_t>(selection + kHalf);
  } else {
    first = static_cast<int16_t>(count - kListWindowEntries + 1);
    last = count;
  }
}

void FormatListRow(int index, char* row) {
  const MapCatalogEntry& entry = catalogState.mapCatalog[index];
  char number[16];  // 1..9999 in a catalog: five columns
  std::snprintf(number, sizeof number, "%5d", entry.number);
  std::memcpy(row, number, 5);
  row[5] = ' ';
  row[6] = Visible(entry.videoClass);
  row[7] = ' ';
  char* out = row + 8;
  AppendShortString(out, entry.title);
  AppendShortString(out, entry.listText);
  *out = '\0';
}

void ShowMapList() {
  BuildMapCatalog();
  CatalogState& catalog = catalogState;
  display::SetScreenMode(0);
  platform::SetTextAttribute(14);
  platform::ClearScreen();
  for (ListRow& row : catalog.listRowCache) row.entry = -1;
  platform::GotoXY(1, 1);
  platform::WriteTextScreen("  Map       Title               N-S Dist     Type            Center");

  int16_t selection = 1;
  for (int i = 1; i <= catalog.catalogCount; ++i) {
    if (catalog.mapCatalog[i].number == command::commandState.mapNumber) {
      selection = static_cast<int16_t>(i);
    }
  }
  char key;
  do {
    ShowRows(selection);
    key = LastTypedKey();
    switch (key) {
      case '8':
      case 'H':
      case 'U':
      case 'u':
        selection--;
        break;
      case '2':
      case 'P':
      case 'D':
      case 'd':
        selection++;
        break;
      case 'I':
        selection -= 11;
        break;
      case 'Q':
        selection += 11;
        break;
      case 'G':
        selection = 1;
        break;
      case 'O':
        selection = catalog.catalogCount;
        break;
      case 'S':
      case 's':
        SortMapCatalog(SortKey::Distance, selection);
        break;
      case 'T':
      case 't':
        SortMapCatalog(SortKey::Title, selection);
        break;
      case 'M':
      case 'm':
      case 'N':
      case 'n':
        SortMapCatalog(SortKey::Number, selection);
        break;
      default:
        break;
    }
    if (selection < 1) selection = 1;
    if (selection > catalog.catalogCount) selection = catalog.catalogCount;
  } while (key != 13 && key != 27 && key != 'X' && key != 'x');
  // Esc does not cancel: it chooses the highlighted map as Enter does
  command::commandState.mapNumber =
      catalog.catalogCount > 0 ? catalog.mapCatalog[selection].number : 0;
  state::passFlags.mapDrawn = false;
  platform::SetTextAttribute(14);
}

}  // namespace maps
