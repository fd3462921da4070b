// Map projection transforms between latitude/longitude and screen pixels.
#include "suntime/transforms.h"

#include <cmath>

#include "display/display.h"
#include "maps/projection.h"
#include "suntime/trig.h"

namespace suntime {

namespace {

// A north-centred polar map has its pole at northLat; anything else is south-centred.
constexpr double kNorthPolarLimit = 85.0;

bool NorthCentred() {
  return maps::projection.northLat > kNorthPolarLimit;
}

// Rounds and holds the result within +-16000, so that points far off the map still draw as
// lines that run off the screen instead of wrapping round at 16 bits. Limiting before
// rounding gives the same result and keeps huge values out of the integer conversion.
int16_t LimitedRound(double value) {
  if (value < -kScreenLimit) return -kScreenLimit;
  if (value > kScreenLimit) return kScreenLimit;
  return static_cast<int16_t>(RoundHalfEven(value));
}

// A longitude from outside input may be so large that taking 360 away leaves it unchanged,
// or would take millions of turns: such a value first loses its whole turns at once. The
// longitudes of real places never come near this bound, so their turns stay exact.
constexpr double kFarLongitude = 1.0e6;

void ReduceFarLongitude(double& lon) {
  if (std::fabs(lon) > kFarLongitude) lon = std::fmod(lon, 360.0);
}

int16_t LimitTo(int16_t value, int16_t high) {
  if (value < 0) return 0;
  return value > high ? high : value;
}

}  // namespace

void WrapLongitude(double& lon) {
  ReduceFarLongitude(lon);
  while (lon > maps::projection.longWindowHigh) lon -= 360.0;
  while (lon < maps::projection.longWindowLow) lon += 360.0;
}

void NormalizeLongitude(double& lon) {
  ReduceFarLongitude(lon);
  while (lon > 180.0) lon -= 360.0;
  while (lon < -180.0) lon += 360.0;
}

int16_t LonToX(double lon) {
  return LimitedRound((lon - maps::projection.westLong) * maps::projection.xPerDegree);
}

int16_t LatToY(double lat) {
  return LimitedRound((maps::projection.northLat - lat) * maps::projection.yPerDegree);
}

int16_t LonToColumn(double lon) {
  return LimitTo(LonToX(lon), display::state.maxX);
}

int16_t LatToRow(double lat) {
  return LimitTo(LatToY(lat), display::state.maxY);
}

double XToLon(int16_t x) {
  return x / maps::projection.xPerDegree + maps::projection.westLong;
}

double YToLat(int16_t y) {
  return maps::projection.northLat - y / maps::projection.yPerDegree;
}

void PolarToScreen(double lat, double lon, int16_t& x, int16_t& y) {
  const maps::MapProjection& p = maps::projection;
  const double a = lon * trig.degToRad;
  const double r = NorthCentred() ? p.northLat - lat : lat - p.southLat;
  const int64_t dx = RoundHalfEven(std::sin(a) * (r * p.polarXPerDegree));
  const int64_t dy = RoundHalfEven(std::cos(a) * (r * p.polarYPerDegree));
  // sums stored in 16 bits, no limiting: a point far off the screen wraps round
  x = static_cast<int16_t>(dx + p.poleX);
  y = static_cast<int16_t>(NorthCentred() ? dy + p.poleY : p.poleY - dy);
}

void ScreenToPolar(int16_t x, int16_t y, double& lat, double& lon) {
  const maps::MapProjection& p = maps::projection;
  const double u = (x - p.poleX) / p.polarXPerDegree;
  const double v = (y - p.poleY) / p.polarYPerDegree;
  const long double t = FullArcTan(u, v);
  const double r = std::sqrt(v * v + u * u);
  if (NorthCentred()) {
    lat = p.northLat - r;
    lon = static_cast<double>(t * trig.radToDeg);
  } else {
    lat = p.southLat + r;
    lon = static_cast<double>(180.0L + t * trig.radToDeg);
    if (t > 0.0L) lon = 360.0 - lon;
  }
}

}  // namespace suntime
