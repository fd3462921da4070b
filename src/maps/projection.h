// The projection values of the map on the screen, set by map loading and read by every
// transform between latitude/longitude and pixels.
#pragma once

#include <cstdint>

namespace maps {

struct MapProjection {
  bool isPolar;
  double northLat, southLat, westLong, eastLong;  // degrees
  double longWindowLow, longWindowHigh;           // longitudes are brought into this window
  double xPerDegree, yPerDegree;                  // rectangular pixels per degree
  int16_t poleX, poleY;                           // polar: the pole's pixel
  double polarXPerDegree, polarYPerDegree;        // polar: pixels per degree from the pole
  double polarSweepStart, polarSweepStep;         // polar shading sweep, radians
};

extern MapProjection projection;

void ResetProjection();

}  // namespace maps
