// Night shading: daylight arcs row by row for rectangular maps (an integer path for machines
// without a coprocessor and a real path), the terminator curve and fill for polar maps.
#include "suntime/shading.h"

#include <cmath>
#include <cstring>

#include "display/display.h"
#include "display/draw.h"
#include "maps/projection.h"
#include "platform/keyboard.h"
#include "state/passflags.h"
#include "state/settings.h"
#include "suntime/floodfill.h"
#include "suntime/transforms.h"
#include "suntime/trig.h"

namespace suntime {

namespace {

constexpr int kXorCode = 2;      // SetDrawMode: exclusive-or
constexpr int kReplaceCode = 0;  // SetDrawMode: replace
constexpr int kCurvePoints = 101;

// A key typed since the main-loop pass began ends the shading early; the key stays for the
// pass to handle.
bool KeyTyped() {
  return platform::KeyboardTail() != state::passFlags.keyTailAtStart;
}

// sunShift moves the sub-solar point; a shift beyond 10 degrees also mirrors its latitude,
// which makes it the antipode and so shades the night side.
void ApplySunShift(double& lat, double& lon) {
  const double shift = command::commandState.settings.sunShift;
  lon += shift;
  if (shift > 10.0) lat = -lat;
}

void InvertRows(int16_t first, int16_t last) {
  for (int16_t y = first; y <= last; ++y) display::DrawSpan(0, y, display::state.maxX);
}

// Inverts the daylight run of row y: longitudes lon - h .. lon + h, wrapped round the map's
// longitude window when they run over one of its edges.
void InvertArc(int16_t y, double lon, double h) {
  const double low = maps::projection.longWindowLow;
  const double high = maps::projection.longWindowHigh;
  const int16_t maxX = display::state.maxX;
  const double west = lon - h;
  const double east = lon + h;
  if (west >= low && east <= high) {
    display::DrawSpan(LonToColumn(west), y, LonToColumn(east));
    return;
  }
  int16_t rightStart, leftEnd;
  if (west >= low) {
    rightStart = LonToColumn(west);
    leftEnd = LonToColumn(east - 360.0);
  } else {
    rightStart = LonToColumn(west + 360.0);
    leftEnd = LonToColumn(east);
  }
  // An arc of (nearly) the whole turn gives two pieces that meet in one column; inverting that
  // column twice would leave a night pixel in a row that is all daylight.
  if (leftEnd >= rightStart) {
    display::DrawSpan(0, y, maxX);
    return;
  }
  display::DrawSpan(rightStart, y, maxX);
  display::DrawSpan(0, y, leftEnd);
}

// The half-width of the daylight arc of one row, from cos h = -tan(row latitude) tan(lat)
// written without tangents. A row the terminator misses is all day (180) or all night (a
// negative value: nothing to draw).
struct ArcRows {
  double s, c2, lat;    // real path: sin and squared cos of the sun's latitude
  int32_t sFix, c2Fix;  // integer path: the same in Q14 and Q28
  int16_t latFix;       // the sun's latitude as a binary angle
  static constexpr double kNight = -1.0;

  double RealHalfWidth(double r) const {
    const double p = std::sin(r * trig.degToRad);
    const double q = c2 - p * p;
    if (q > 0.0) return 90.0 + std::atan(p * s / std::sqrt(q)) * trig.radToDeg;
    return r * lat > 0.0 ? 180.0 : kNight;
  }

  // r in binary-angle units. No real sine, root or arctangent: a table sine, an integer root
  // and a table arctangent.
  double FixedHalfWidth(double r) const {
    const BinaryAngle a = static_cast<BinaryAngle>(RoundHalfEven(r));
    const int32_t p = FixedSin(a);
    const int32_t q = c2Fix - p * p;
    if (q > 0) {
      const int32_t root = static_cast<int32_t>(FixedSqrt(q)) << 14;
      return 90.0 + FixedArcTan(p * sFix, root) * trig.degreesPerUnit;
    }
    return (a ^ latFix) >= 0 ? 180.0 : kNight;  // the same sign bit: the pole side in daylight
  }
};

}  // namespace

void ShadeRectangular(double lat, double lon) {
  ApplySunShift(lat, lon);
  WrapLongitude(lon);
  display::SetDrawMode(kXorCode);
  if (KeyTyped()) return;

  if (lat > 0.0) InvertRows(LatToRow(90.0), static_cast<int16_t>(LatToRow(90.0 - lat) - 1));

  const int16_t yA = LatToRow(90.0 - std::fabs(lat));
  const int16_t yB = LatToRow(-90.0 + std::fabs(lat));
  ArcRows arc{};
  arc.lat = lat;
  arc.s = std::sin(lat * trig.degToRad);
  const double c = std::cos(lat * trig.degToRad);
  arc.c2 = c * c;
  double dLat = -1.0 / maps::projection.yPerDegree;  // per row
  double r = YToLat(yA);
  const bool fast = command::commandState.fastShading;
  if (fast) {
    arc.sFix = RoundHalfEven(arc.s * 16384.0);
    arc.c2Fix = RoundHalfEven(16384.0 * 16384.0 * arc.c2);
    r *= trig.unitsPerDegree;
    dLat *= trig.unitsPerDegree;
    arc.latFix = static_cast<int16_t>(RoundHalfEven(lat * trig.unitsPerDegree));
  }
  for (int16_t y = yA; y <= yB; ++y) {
    if (KeyTyped()) return;
    const double h = fast ? arc.FixedHalfWidth(r) : arc.RealHalfWidth(r);
    r += dLat;
    if (h != ArcRows::kNight) InvertArc(y, lon, h);
  }

  if (lat < 0.0) InvertRows(static_cast<int16_t>(LatToRow(-90.0 - lat) + 1), LatToRow(-90.0));
  display::SetDrawMode(kReplaceCode);
}

void ShadePolar(double lat, double lon) {
  uint8_t* frameImage = display::images.frameImage;
  std::memset(frameImage + 4, 0, display::state.imageSize - 4u);
  ApplySunShift(lat, lon);

  int16_t sx, sy;
  PolarToScreen(lat, lon, sx, sy);
  const int16_t maxX = display::state.maxX;
  const int16_t maxY = display::state.maxY;
  // one pixel inside the screen corner of the quadrant that holds the sub-solar point: the
  // side of the curve that holds it is the side to invert
  const int16_t seedX = static_cast<int16_t>(sx > maxX / 2 ? maxX - 1 : 1);
  const int16_t seedY = static_cast<int16_t>(sy > maxY / 2 ? maxY - 1 : 1);

  lon += 90.0;
  display::SetDrawMode(kReplaceCode);
  const double sd = std::sin(lat * trig.degToRad);
  const double cd = std::cos(lat * trig.degToRad);
  const double c2 = cd * cd;
  // t = 0 is the terminator's point nearest the North Pole, t = pi the one nearest the South
  // Pole; the sweep covers the part of the circle the map can show.
  double t = maps::projection.polarSweepStart;
  int16_t previousX = 0, previousY = 0;
  for (int i = 0; i < kCurvePoints; ++i) {
    const double ct = std::cos(t);
    double pointLat =
        static_cast<double>(FullArcTan(ct * cd, std::sqrt(1.0 - ct * ct * c2)) * trig.radToDeg);
    if (pointLat > 180.0) pointLat -= 360.0;
    const double pointLon =
        static_cast<double>(FullArcTan(ct * sd, std::sin(t)) * trig.radToDeg) + lon;
    int16_t x, y;
    PolarToScreen(pointLat, pointLon, x, y);
    if (i > 0) display::DrawLine(x, y, previousX, previousY);
    previousX = x;
    previousY = y;
    t += maps::projection.polarSweepStep;
    if (KeyTyped()) return;
  }

  FloodFill(seedX, seedY);
  XorImageData(display::images.mapImage, frameImage);
  display::SetDrawMode(kReplaceCode);
}

}  // namespace suntime
