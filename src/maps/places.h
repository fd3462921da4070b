// The places of the overlay file: markers, labels placed clear of each other, the observer's
// place, the places offered to zoom and measure, and where each clock stands, read by the sun
// cycle to draw the place clocks every cycle.
#pragma once

#include <cstdint>

namespace maps {

struct OverlayReader;

enum class LabelPosition : uint8_t { Auto = 0, Right = 1, Left = 2, Below = 3, Above = 4 };
enum class ClockKind : uint8_t { None = 0, Clock = 1, ClockAndLabel = 2 };

struct PlaceEntry {
  int16_t labelX, labelY;  // top-left pixel of the label
  int16_t clockX;          // x of the clock text; its y is labelY
  uint8_t font;            // fontIndex for label and clock
  uint8_t colour;          // textColor for label and clock
  uint8_t labelLength;     // characters in the label: name, clock gap, zone label
  ClockKind clockKind;
  uint8_t zoneIndex;  // zone-table entry of the clock's zone
};

constexpr int kPlaceNameLength = 80;
constexpr int kHomePlaceNameLength = 20;

struct PlaceSlot {
  double latitude, longitude;  // degrees
  char name[kPlaceNameLength + 1];
};

constexpr int kMaxPlaces = 300;  // entry 300 is reused by every place after the 299th
constexpr int kPlaceSlots = 4;
// Every label ever accepted in one pass, whether or not the table still holds it: labels are
// at least 8 pixels square with a pixel between them, so no screen holds more than this.
constexpr int kMaxLabels = (720 / 9 + 1) * (480 / 9 + 1);

struct LabelBox {
  int16_t x, y, width, height;
};

struct PlacesState {
  PlaceEntry placeTable[kMaxPlaces + 1];         // 1-based
  int16_t placeCount;                            // entries in use, at most 299
  bool clocksPresent;                            // a placed entry has a clock
  PlaceSlot placeSlots[kPlaceSlots + 1];         // 1-based: the first places on the screen
  int16_t slotIndex;                             // the slot the next record is written into
  char homePlaceName[kHomePlaceNameLength + 1];  // the observer's place
  bool firstPlace;                               // no valid place record yet in this pass
  int16_t labelBottom;                           // labels stay above this row
  LabelBox labels[kMaxLabels];                   // the labels accepted in this pass
  int16_t labelCount;
};

extern PlacesState placesState;

void ResetPlaces();

// The second pass of the overlay pass: every place record the reader gives, drawn and entered.
void DrawPlaces(OverlayReader& reader);

// A place's marker (with mark) and its label (with city) at (labelX, labelY).
void DrawPlace(bool mark, bool city, double lat, double lon, const char* name, int16_t labelX,
               int16_t labelY, uint8_t font, uint8_t colour);

// The state of a redraw without overlay file: no places and no clocks, observer's place
// "nowhere", the PC clock taken as universal time.
void SetNoPlaceFile();

}  // namespace maps
