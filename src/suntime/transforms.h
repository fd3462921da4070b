// The transforms between latitude/longitude and screen pixels for the map on the screen:
// linear for rectangular maps, azimuthal equidistant about a pole for polar maps. They read
// maps::projection (set by map loading) and display::state.maxX/maxY.
#pragma once

#include <cstdint>

namespace suntime {

// Screen coordinates that stand for points far off the map are held at this distance.
constexpr int16_t kScreenLimit = 16000;

// Brings lon into longWindowLow..longWindowHigh by whole turns; the bounds themselves stay.
void WrapLongitude(double& lon);
// Brings lon into -180..180 by whole turns; the bounds themselves stay.
void NormalizeLongitude(double& lon);

// Rectangular map column of a longitude (already wrapped by the caller), limited to
// -16000..16000.
int16_t LonToX(double lon);
// Rectangular map row of a latitude, limited to -16000..16000.
int16_t LatToY(double lat);
// LonToX limited to the screen: 0..maxX.
int16_t LonToColumn(double lon);
// LatToY limited to the screen: 0..maxY.
int16_t LatToRow(double lat);
// The longitude of column x (its left edge): the inverse of LonToX, neither rounded nor wrapped.
double XToLon(int16_t x);
// The latitude of row y (its top edge): the inverse of LatToY.
double YToLat(int16_t y);

// Polar map pixel of a point. North-centred maps (northLat > 85) have longitude 0 straight down
// from the pole, south-centred ones straight up; 90 east points right on both. Not limited:
// points far off the screen wrap at 16 bits.
void PolarToScreen(double lat, double lon, int16_t& x, int16_t& y);
// The point under a polar map pixel. The longitude comes out in 0 <= lon < 360 on a
// north-centred map and in -180 < lon <= 180 on a south-centred one; the pole's own pixel gives
// longitude 90.
void ScreenToPolar(int16_t x, int16_t y, double& lat, double& lon);

}  // namespace suntime
