// The sun: the sub-solar point from the phase of the tropical year, the user's equinox
// corrections, and the sun's azimuth and elevation for the observer.
#include <cmath>

#include "suntime/clock.h"
#include "suntime/trig.h"

namespace suntime {

SunState sunState;

namespace {

// Polynomials in the phase of the year, coefficient 0 first. The terms reach millions and
// cancel to a few degrees or minutes, so they are kept and evaluated in extended precision.
constexpr long double kDeclinationCoefficients[13] = {
    -23.061194327865187L, 28.020664148537374L,  509.42703270941221L, -264.69734986090268L,
    -2557.4380259137403L, -5902.8294022104085L, 94295.011692207244L, -386811.75942217282L,
    844448.27854495789L,  -1085799.6065638071L, 825246.38228519833L, -343866.90775991614L,
    60676.112489600356L};
// Clock time minus sundial time, in minutes.
constexpr long double kEquationOfTimeCoefficients[13] = {
    3.2314836267966420L, 178.06881414126813L,  -445.86470291761867L, -5139.7775943163554L,
    43031.139032157560L, -267887.71400220825L, 1204663.7228319762L,  -3317876.9958152700L,
    5565406.0796635398L, -5760742.1522447963L, 3612324.1862584814L,  -1263097.3222392413L,
    189586.60996464520L};

// 31 December 1944, 20:02 GMT: the phase of the year counts from this moment.
constexpr long double kPhaseOrigin = 0.83496L;
constexpr long double kTropicalYearDays = 365.242199L;
constexpr int kCorrectionReachDays = 30;

long double Polynomial(const long double (&coefficients)[13], long double f) {
  long double value = coefficients[12];
  for (int k = 11; k >= 0; --k) value = value * f + coefficients[k];
  return value;
}

}  // namespace

void SunPosition(Moment gmt) {
  const long double t = gmt;
  const long double years = (t - kPhaseOrigin) / kTropicalYearDays;
  const long double phase = years - std::trunc(years);

  long double declination = Polynomial(kDeclinationCoefficients, phase);
  for (int i = 1; i <= sunState.equinoxCount; ++i) {
    const long double distance = std::fabs(t - sunState.equinoxMoment[i]);
    if (distance < kCorrectionReachDays) {
      declination += (kCorrectionReachDays - distance) * sunState.equinoxWeight[i];
    }
  }
  sunState.sunLat = static_cast<double>(declination);

  const long double equationOfTime = Polynomial(kEquationOfTimeCoefficients, phase);
  long double longitude = 180 + equationOfTime / 4 - 360 * (t - std::trunc(t));
  while (longitude > 180) longitude -= 360;
  while (longitude < -180) longitude += 360;
  sunState.sunLon = static_cast<double>(longitude);
}

void AddEquinox(Moment gmt) {
  if (sunState.equinoxCount < kMaxEquinoxes) ++sunState.equinoxCount;
  // The declination the corrections are to cancel is the uncorrected one.
  const int16_t count = sunState.equinoxCount;
  sunState.equinoxCount = 0;
  SunPosition(gmt);
  const double uncorrected = sunState.sunLat;
  sunState.equinoxCount = count;
  sunState.equinoxMoment[count] = gmt;
  sunState.equinoxWeight[count] = -uncorrected / kCorrectionReachDays;
}

void SunAzimuthElevation(double sunLat, double sunLon) {
  const double p = sunState.observerLat;
  const double declination = sunLat * trig.degToRad;
  const double hourAngle = sunState.observerLon - sunLon * trig.degToRad;
  const double a = std::cos(hourAngle) * std::cos(declination);
  const double b = std::sin(hourAngle) * std::cos(declination);
  const double c = std::sin(declination);
  sunState.sunAzimuth = static_cast<double>(FullArcTan(-b, std::cos(p) * c - std::sin(p) * a)) * trig.radToDeg;
  const double s = std::sin(p) * c + std::cos(p) * a;  // sine of the elevation
  // Right under the sun or at its antipode rounding can push |s| a unit past 1; the cosine of
  // the elevation is then 0, not the root of a negative number.
  const double cosine = 1 - s * s > 0 ? std::sqrt(1 - s * s) : 0;
  double elevation = static_cast<double>(FullArcTan(s, cosine)) * trig.radToDeg;
  if (elevation > 180) elevation -= 360;
  sunState.sunElevation = elevation;
}

}  // namespace suntime
