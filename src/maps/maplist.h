// The map list: the text-mode list of installed maps from which the user picks one.
#pragma once

#include <cstdint>

namespace maps {

constexpr int kListRowLength = 71;
constexpr int kListWindowEntries = 23;

// The entries the list window shows with the highlight on selection: first..last.
void ListWindow(int16_t selection, int16_t count, int16_t& first, int16_t& last);

// The list row of catalog entry index (71 characters and a terminator): number, video class,
// title and the list columns. Characters the text screen would take as line controls show as
// blanks.
void FormatListRow(int index, char* row);

// Shows the map list and lets the user move the highlight, sort and pick a map; sets the
// selected map number (0 when the catalog is empty) and asks for a redraw. Enter and Esc
// both choose the highlighted map.
void ShowMapList();

}  // namespace maps
