// The places of the overlay file: where each label and clock stands, read by the sun cycle
// to draw the place clocks every cycle.
#pragma once

#include <cstdint>

namespace maps {

enum class LabelPosition : uint8_t { Auto = 0, Right = 1, Left = 2, Below = 3, Above = 4 };
enum class ClockKind : uint8_t { None = 0, Clock = 1, ClockAndLabel = 2 };

struct PlaceEntry {
  int16_t labelX, labelY;  // top-left pixel of the label
  int16_t clockX;          // x of the clock text; its y is labelY
  uint8_t font;            // fontIndex for label and clock
  uint8_t colour;          // textColor for label and clock
  uint8_t labelLength;
  ClockKind clockKind;
  uint8_t zoneIndex;  // zone-table entry of the clock's zone
};

struct PlaceSlot {
  double latitude, longitude;
  char name[81];
};

constexpr int kMaxPlaces = 300;
constexpr int kPlaceSlots = 4;

struct PlacesState {
  PlaceEntry placeTable[kMaxPlaces + 1];  // 1-based
  int16_t placeCount;
  bool clocksPresent;
  PlaceSlot placeSlots[kPlaceSlots + 1];  // 1-based
  int16_t slotIndex;
  char homePlaceName[21];  // the observer's place
};

extern PlacesState placesState;

void ResetPlaces();

}  // namespace maps
