// The drawing records of overlay files: lines between two points, ellipses around a point and
// lines of a given length in a given direction.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "display/display.h"
#include "display/draw.h"
#include "maps/overlays.h"
#include "maps/projection.h"
#include "maps/recordfields.h"
#include "state/fields.h"
#include "state/keywordcodes.h"
#include "suntime/transforms.h"
#include "suntime/trig.h"

namespace maps {

namespace {

constexpr uint8_t kDefaultColour = 5;
constexpr double kDefaultLengthKm = 100.0;
constexpr double kKmPerQuarterMeridian = 10000.0;

struct Pixel {
  int16_t x, y;
};

// A point on the screen; on a rectangular map the longitude is brought into the map's window
// first. Far-off points stand at +-16000 (rectangular) or wrap (polar).
Pixel Project(double lat, double& lon) {
  Pixel p{};
  if (projection.isPolar) {
    suntime::PolarToScreen(lat, lon, p.x, p.y);
  } else {
    p.y = suntime::LatToY(lat);
    suntime::WrapLongitude(lon);
    p.x = suntime::LonToX(lon);
  }
  return p;
}

// from + the nearest integer to offset, kept in 16 bits
int16_t Shifted(int16_t from, double offset) {
  return static_cast<int16_t>(from + suntime::RoundHalfEven(offset));
}

// A line of a whole-world rectangular map that runs more than half the screen across is the
// short way round, over the side edge: it is drawn as the two pieces at either edge.
void DrawWorldLine(Pixel a, Pixel b) {
  const int16_t maxX = display::state.maxX;
  const bool wholeWorld = projection.eastLong - projection.westLong > 359.9;
  if (projection.isPolar || !wholeWorld || std::abs(a.x - b.x) <= maxX / 2) {
    display::DrawLine(a.x, a.y, b.x, b.y);
    return;
  }
  const int16_t width = static_cast<int16_t>(maxX + 1);
  if (a.x < maxX / 2) {
    display::DrawLine(a.x, a.y, static_cast<int16_t>(b.x - width), b.y);
    display::DrawLine(static_cast<int16_t>(a.x + width), a.y, b.x, b.y);
  } else {
    display::DrawLine(a.x, a.y, static_cast<int16_t>(b.x + width), b.y);
    display::DrawLine(static_cast<int16_t>(a.x - width), a.y, b.x, b.y);
  }
}

}  // namespace

void DrawRecord(const char* line, uint8_t code) {
  command::SplitFields(line);
  double p[5] = {};
  bool valid = true;
  for (int i = 1; i <= 4; ++i) valid = FieldReal(command::fields[i + 1].text, p[i]) && valid;
  int32_t colour = kDefaultColour;
  if (!FieldInteger(command::fields[6].text, colour) || colour < 0 || colour > 15) {
    colour = kDefaultColour;
  }
  const double degToRad = std::numbers::pi / 180.0;
  if (code == command::keyword::DrawA) {
    const double bearing = suntime::InitialBearing(p[1], p[2], p[3], p[4]) * degToRad;
    double lengthKm = kDefaultLengthKm;
    if (!FieldReal(command::fields[7].text, lengthKm)) lengthKm = kDefaultLengthKm;
    const double arc = 90.0 * lengthKm / kKmPerQuarterMeridian;
    p[3] = p[1] + std::cos(bearing) * arc;
    p[4] = p[2] + std::sin(bearing) * arc / std::cos(p[1] * degToRad);
  }
  // an end point worked out beyond the range of numbers has no place on any map
  for (int i = 1; i <= 4; ++i) valid = valid && std::isfinite(p[i]);
  if (!valid) return;
  display::state.textColor = static_cast<uint8_t>(colour);
  if (code == command::keyword::DrawC) {
    p[3] = p[1] + p[3];
    p[4] = projection.isPolar ? p[2] : p[2] + p[4];
  }
  const Pixel a = Project(p[1], p[2]);
  Pixel b = Project(p[3], p[4]);
  if (code == command::keyword::DrawC) {
    if (projection.isPolar) {
      // a circle on the screen through the shifted point, in the screen's pixel aspect
      const double height = display::state.maxY + 1.0;
      const double width = 0.75 * (display::state.maxX + 1.0);
      const double dy = (b.y - a.y) / height;
      const double dx = (b.x - a.x) / width;
      const double r = std::sqrt(dy * dy + dx * dx);
      b.y = Shifted(a.y, height * r);
      b.x = Shifted(a.x, width * r);
    }
    display::DrawEllipse(a.x, a.y, static_cast<int16_t>(std::abs(b.x - a.x)),
                         static_cast<int16_t>(std::abs(b.y - a.y)));
    return;
  }
  DrawWorldLine(a, b);
}

}  // namespace maps
