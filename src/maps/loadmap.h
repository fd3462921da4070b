// Map loading: the per-map reset, the map file of the selected number for this adapter, the
// projection values from its descriptor record, the label and border, and the bare map shown.
#pragma once

#include <cstdint>

namespace maps {

constexpr int kDescriptorBytes = 128;

// Byte offsets of the descriptor's short-string fields (a length byte and 7 characters).
constexpr int kDescriptorTypeField = 0;
constexpr int kDescriptorNorthField = 8;
constexpr int kDescriptorSouthField = 16;
constexpr int kDescriptorWestField = 24;
constexpr int kDescriptorEastField = 32;
constexpr int kDescriptorVideoField = 96;
constexpr int kDescriptorTitleFields[3] = {104, 112, 120};
constexpr int kDescriptorFieldChars = 7;

constexpr int kMapLabelLength = 30;

struct MapLoadState {
  int16_t loadedMapNumber;  // the map number for which the per-map reset ran last
  bool mapChanged;          // the last LoadMap saw a new number; the overlay pass clears it
  bool firstMapLoad;        // no LoadMap has run yet
  uint8_t mapDescriptor[kDescriptorBytes];  // the descriptor read last, zero before any
};

extern MapLoadState loadState;

// Start-up values: nothing loaded, first load ahead, descriptor all zero.
void ResetLoadState();

// The text of the short-string field at offset: as many characters as its length byte says,
// but never more than the field's 7 (a longer length byte cannot be trusted to stay inside the
// field), zero-terminated in text (8 bytes). Gives the number of characters.
int DescriptorText(const uint8_t* descriptor, int offset, char* text);

// The field at offset converted as a decimal real; 0 when it does not convert.
double DescriptorNumber(const uint8_t* descriptor, int offset);

// Puts the selected map on the screen and sets up `projection` from its descriptor. A map
// file that is missing, whose picture does not fit this screen or whose extent is empty makes
// the map 0: an unlit picture, with the whole world on the very first load and the previous
// extent otherwise. A read error or a short file stops the program with the I/O error.
void LoadMap();

}  // namespace maps
