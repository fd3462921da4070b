// Fixed-point trigonometry: the tables, the integer sine, arctangent and square root used by
// the integer shading path, and the real-valued full-circle arctangent and bearing.
#include "suntime/trig.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace suntime {

TrigState trig;

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

}  // namespace

void BuildTrigTables() {
  trig.degToRad = static_cast<double>(kPi / 180.0L);
  trig.radToDeg = static_cast<double>(180.0L / kPi);
  trig.unitsPerDegree = static_cast<double>(65536.0L / 360.0L);
  trig.degreesPerUnit = static_cast<double>(360.0L / 65536.0L);
  trig.sineScale = 16384.0;
  trig.unitsPerRadian = static_cast<double>(32768.0L / kPi);

  for (int i = 0; i < kTrigTableSize; ++i) {
    trig.sineTable[i] =
        static_cast<int16_t>(std::nearbyint(std::sin(kPi * i / 256.0L) * trig.sineScale));
    trig.arcTanTable[i] = static_cast<int16_t>(
        std::nearbyint(std::atan(static_cast<long double>(i) / 128.0L) * trig.unitsPerRadian));
  }
  for (int i = 1; i < kTrigTableSize; ++i) {
    trig.sineStep[i - 1] = static_cast<int16_t>(trig.sineTable[i] - trig.sineTable[i - 1]);
    trig.arcTanStep[i - 1] = static_cast<int16_t>(trig.arcTanTable[i] - trig.arcTanTable[i - 1]);
  }
  trig.sineStep[kTrigTableSize - 1] = 0;
  trig.arcTanStep[kTrigTableSize - 1] = 0;
}

int16_t FixedSin(BinaryAngle a) {
  const uint16_t m = static_cast<uint16_t>(a < 0 ? -a : a);
  const uint16_t w = static_cast<uint16_t>(2 * m);  // the turn wraps at 16 bits
  const int i = w >> 8;
  const int32_t f = w & 0xFF;  // even: the low 7 bits of m, doubled
  // the steps are non-negative, so the shift is a plain division
  const int32_t r = trig.sineTable[i] + ((trig.sineStep[i] * f + 128) >> 8);
  return static_cast<int16_t>(a < 0 ? -r : r);
}

BinaryAngle FixedArcTan(int32_t num, int32_t den) {
  int sign = 1;
  // unsigned magnitudes: the most negative value negates without overflow
  uint32_t n = static_cast<uint32_t>(num);
  uint32_t d = static_cast<uint32_t>(den);
  if (num < 0) {
    n = 0u - n;
    sign = -sign;
  }
  if (den < 0) {
    d = 0u - d;
    sign = -sign;
  }
  bool swapped = false;
  if (n > d) {
    const uint32_t t = n;
    n = d;
    d = t;
    swapped = true;
  }
  // Bring the ratio to 15 fractional bits in 15 rounds: each round doubles the numerator while
  // it is below 2^30, otherwise halves the denominator, so large operands lose no more than the
  // table error. The doublings come first, so the rounds fold into two shifts.
  int doublings = 15;
  if (n != 0) doublings = std::min(15, std::max(0, std::countl_zero(n) - 1));
  n <<= doublings;
  d >>= 15 - doublings;
  const uint32_t q = n / d;  // 0..32768
  const int i = static_cast<int>((q >> 8) & 0xFF);
  const int32_t f = static_cast<int32_t>(q & 0xFF);
  int32_t r = trig.arcTanTable[i] + ((trig.arcTanStep[i] * f + 128) >> 8);
  if (swapped) r = 16384 - r;  // arctan(x) = 90 degrees - arctan(1/x)
  return static_cast<BinaryAngle>(sign * r);
}

int16_t FixedSqrt(int32_t x) {
  if (x <= 0) return 0;
  const uint32_t value = static_cast<uint32_t>(x);
  // Twenty Newton steps from 8192, a fixed count: for small x the steps never settle but
  // alternate between two values, and the count decides which one is returned. Once a value
  // comes round again the rest of the twenty steps only alternate, so they need not be taken.
  uint32_t r = 8192;
  uint32_t previous = 0, beforePrevious = 0;
  for (int round = 1; round <= 20; ++round) {
    beforePrevious = previous;
    previous = r;
    const uint32_t q = value / r;  // fits 16 bits for x < 2^29
    r = (r + q) >> 1;
    if (r == beforePrevious) return static_cast<int16_t>((20 - round) % 2 == 0 ? r : previous);
    if (r == previous) break;
  }
  return static_cast<int16_t>(r);
}

long double FullArcTan(long double y, long double x) {
  constexpr long double kHalfPi = kPi / 2.0L;
  if (x == 0.0L) return y >= 0.0L ? kHalfPi : 3.0L * kHalfPi;
  const long double t = std::atan(std::fabs(y / x));
  if (x > 0.0L) return y >= 0.0L ? t : 2.0L * kPi - t;
  return y >= 0.0L ? kPi - t : kPi + t;
}

double InitialBearing(double lat1, double lon1, double lat2, double lon2) {
  const double p1 = lat1 * trig.degToRad;
  const double l1 = lon1 * trig.degToRad;
  const double p2 = lat2 * trig.degToRad;
  const double l2 = lon2 * trig.degToRad;
  const double d = l2 - l1;
  const double y = std::sin(p2) * std::cos(p1) - std::sin(p1) * std::cos(d) * std::cos(p2);
  const double x = std::sin(d) * std::cos(p2);
  // the mathematical angle runs from east anticlockwise; a bearing runs from north clockwise
  double b = 90.0 - static_cast<double>(FullArcTan(y, x)) * trig.radToDeg;
  while (b < 0.0) b += 360.0;
  // a course a hair west of north comes out as -1e-15, and adding a turn rounds that up to 360
  if (b >= 360.0) b -= 360.0;
  return b;
}

}  // namespace suntime
