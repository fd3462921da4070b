// Fixed-point trigonometry: binary angles, the angle constants, the lookup tables behind the
// integer sine, arctangent and square root, and the two real-valued angle routines the map
// code shares.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace suntime {

// 65536 units make one full turn: 16384 is 90 degrees. The integer sine takes -16384..16384.
using BinaryAngle = int16_t;

constexpr int kTrigTableSize = 129;

// The angle constants and the four tables, set once by BuildTrigTables and read-only after.
struct TrigState {
  double degToRad;        // pi / 180
  double radToDeg;        // 180 / pi
  double unitsPerDegree;  // binary-angle units per degree, 65536 / 360
  double degreesPerUnit;  // 360 / 65536
  double sineScale;       // 16384: 1.0 in Q14
  double unitsPerRadian;  // 32768 / pi
  // sin(pi * i / 256) in Q14: 0..90 degrees in 128 steps; entry 128 is 16384.
  int16_t sineTable[kTrigTableSize];
  int16_t sineStep[kTrigTableSize];  // first differences, all non-negative; entry 128 is 0
  // arctan(i / 128) in binary-angle units: ratios 0..1; entry 128 is 8192.
  int16_t arcTanTable[kTrigTableSize];
  int16_t arcTanStep[kTrigTableSize];  // first differences, all non-negative; entry 128 is 0
};

extern TrigState trig;

// Sets the six angle constants, then fills the tables. Called once, early in start-up; calling
// it again rebuilds the same values.
void BuildTrigTables();

// Nearest integer, halves to the even neighbour, as a 32-bit value. Values beyond the 32-bit
// range give the nearest 32-bit bound.
inline int32_t RoundHalfEven(double value) {
  const double r = std::nearbyint(value);
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// The sine of a in Q14, by table look-up and rounded linear interpolation.
// Precondition: -16384 <= a <= 16384.
int16_t FixedSin(BinaryAngle a);

// arctan(num / den) as a binary angle in -16384..16384, integer arithmetic only. den = 0 with
// num <> 0 gives +-16384. Precondition: num and den are not both 0.
BinaryAngle FixedArcTan(int32_t num, int32_t den);

// Integer square root by twenty Newton steps from 8192; x <= 0 gives 0. For x = 3 the steps
// alternate between 1 and 2 and end on 2. Precondition: x < 2^29.
int16_t FixedSqrt(int32_t x);

// The angle of the vector (x, y) in radians, in [0, 2 pi); x = 0 gives pi/2 for y >= 0 (so
// (0, 0) gives pi/2) and 3 pi/2 for y < 0.
long double FullArcTan(long double y, long double x);

// The initial great-circle bearing from point 1 to point 2, in degrees from north through east
// in [0, 360). All four arguments in degrees, longitudes east-positive.
double InitialBearing(double lat1, double lon1, double lat2, double lon2);

}  // namespace suntime
