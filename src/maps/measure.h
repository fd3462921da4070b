// Measuring great-circle distances and bearings between pointed places.
#pragma once

#include <cstdint>

#include "display/pointer.h"

namespace maps {

struct MeasurePoint {
  double latitude, longitude;  // degrees
  int16_t x, y;                // where it was last set on the screen
  bool valid;                  // its texts are to be drawn again
};

struct MeasureState {
  MeasurePoint points[4];                     // 1-based: point 3 follows the pointer
  uint8_t markers[3][display::kMarkerBytes];  // the screen under the markers of points 1 and 2
  bool showDistance;    // pair lines show kilometres and miles; false: bearings
  bool decimalDegrees;  // coordinates in decimal degrees; false: degrees, minutes, seconds
  int16_t restTicks;    // timer ticks the pointer has stood still
};

extern MeasureState measureState;

// Start-up values: distances, degrees-minutes-seconds, nothing measured.
void ResetMeasure();

// The measuring mode: point 1 set with a left click, point 2 with a right click, point 3
// following the pointer; their coordinates and the distances (or bearings) between them in
// the status area once the pointer rests. Esc, Enter or the middle button end it and ask for
// a redraw.
void Measure();

// Draws the texts of the valid points and of the pairs they belong to into the status area
// and presents it; clears no flag.
void UpdateStatusTexts();

// v in degrees as 11 characters: whole degrees right-aligned in 4, minutes and seconds as two
// digits each, then the hemisphere letter (the first of letters for v >= 0 after bringing v
// into -180..180, else the second).
void FormatDegMin(double v, const char* letters, char* text);

}  // namespace maps
