// The measuring mode: three points, their coordinates, and the great-circle distances or
// bearings between them in the status area at the bottom of the screen.
#include "maps/measure.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "display/draw.h"
#include "display/text.h"
#include "maps/loadmap.h"
#include "maps/places.h"
#include "maps/projection.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "state/passflags.h"
#include "suntime/transforms.h"
#include "suntime/trig.h"

namespace maps {

MeasureState measureState;

namespace {

// Distances are these radii times the central angle in radians: an angle of 0.1 gives 637.1 km and
// 395.9 mi.
constexpr double kEarthRadiusKm = 6371.22;
constexpr double kEarthRadiusMiles = 3958.89;
// Point k's texts start at 12 + 210·(k-1), that is 12, 222 and 432; pair (i,j) uses i+j-3 instead,
// so pairs 1-2, 1-3 and 2-3 get those same three columns.
constexpr int kColumnPitch = 210;
constexpr int kFirstColumn = 12;
constexpr char kDegreeSign = static_cast<char>(248);

// An angle the turn-by-turn normalisation can bring into range quickly: no number counts as 0,
// and a far-off one is first taken modulo a whole turn.
double WithinTurns(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  // fmod keeps the sign: -1e7 becomes -280, which NormalizeLongitude then brings into range.
  return std::fabs(degrees) > 1e6 ? std::fmod(degrees, 360.0) : degrees;
}

uint8_t TickByte() {
  // Only the low byte is kept; Measure takes differences of these bytes modulo 256, so wrapping
  // does no harm.
  return static_cast<uint8_t>(platform::TimerTicks() & 0xFF);
}

// Polar maps map both coordinates together; the others take x from longitude and y from latitude
// separately.
void ScreenPosition(double latitude, double longitude, int16_t& x, int16_t& y) {
  if (projection.isPolar) {
    suntime::PolarToScreen(latitude, longitude, x, y);
  } else {
    x = suntime::LonToX(longitude);
    y = suntime::LatToY(latitude);
  }
}

// The inverse of ScreenPosition, used when the pointer sets a point.
void PlaceUnder(int16_t x, int16_t y, double& latitude, double& longitude) {
  if (projection.isPolar) {
    suntime::ScreenToPolar(x, y, latitude, longitude);
  } else {
    latitude = suntime::YToLat(y);
    longitude = suntime::XToLon(x);
  }
}

void DrawPointTexts(int k) {
  const MeasurePoint& point = measureState.points[k];
  const auto x0 = static_cast<int16_t>(kFirstColumn + kColumnPitch * (k - 1));
  const int16_t y = display::state.statusLineTop;
  // Colours 11, 13 and 15 for points 1, 2 and 3.
  display::state.textColor = static_cast<uint8_t>(2 * k + 9);
  char label[4] = {static_cast<char>('0' + k), ':', ' ', '\0'};
  display::DrawText(x0, y, label);
  char latitude[32];
  char longitude[32];
  if (measureState.decimalDegrees) {
    // Only the longitude is brought into -180..180 here; the latitude is printed as given, by
    // magnitude and N or S.
    double lon = WithinTurns(point.longitude);
    suntime::NormalizeLongitude(lon);
    std::snprintf(latitude, sizeof latitude, "%9.4f%s", std::fabs(point.latitude),
                  point.latitude >= 0 ? "N " : "S ");
    std::snprintf(longitude, sizeof longitude, "%9.4f%s", std::fabs(lon), lon >= 0 ? "E " : "W ");
  } else {
    FormatDegMin(point.latitude, "NS", latitude);
    FormatDegMin(point.longitude, "EW", longitude);
  }
  // At 8 pixels a character, offset 24 follows the three-character label "k: ".
  display::DrawText(static_cast<int16_t>(x0 + 24), y, latitude);
  display::DrawText(static_cast<int16_t>(x0 + 112), y, longitude);
}

// The angle between two points seen from the earth's centre, in radians.
double CentralAngle(const MeasurePoint& a, const MeasurePoint& b) {
  const double toRad = suntime::trig.degToRad;
  auto unit = [toRad](const MeasurePoint& p, double v[3]) {
    const double lat = p.latitude * toRad;
    const double lon = p.longitude * toRad;
    v[0] = std::cos(lat) * std::cos(lon);
    v[1] = std::cos(lat) * std::sin(lon);
    v[2] = std::sin(lat);
  };
  double u[3];
  double v[3];
  unit(a, u);
  unit(b, v);
  double s = 0;
  // The squared chord between the two unit vectors over 4 is sin²(θ/2); at 90° apart the chord² is
  // 2, so s is 0.5 and θ is π/2.
  for (int i = 0; i < 3; ++i) s += (u[i] - v[i]) * (u[i] - v[i]);
  s /= 4;
  if (!(s >= 0)) s = 0;  // a coordinate that is no number: no distance at all
  // Rounding can push s just above 1 for nearly antipodal points, which would make the root of 1-s
  // fail.
  if (s > 1) s = 1;
  return static_cast<double>(2 * suntime::FullArcTan(std::sqrt(static_cast<long double>(s)),
                                                     std::sqrt(static_cast<long double>(1 - s))));
}

void DrawPairTexts(int i, int j) {
  const MeasurePoint& a = measureState.points[i];
  const MeasurePoint& b = measureState.points[j];
  const double theta = CentralAngle(a, b);
  char km[32];
  // Both modes use this text; bearings mode keeps its first five characters, the whole kilometres
  // right-aligned (e.g. "  637.1" gives "  637").
  std::snprintf(km, sizeof km, "%7.1f", kEarthRadiusKm * theta);
  char first[64];
  char second[64];
  if (measureState.showDistance) {
    std::snprintf(first, sizeof first, "%d-n:%s km/", i, km);
    std::snprintf(second, sizeof second, "%7.1f mi", kEarthRadiusMiles * theta);
  } else {
    const double forward =
        suntime::InitialBearing(a.latitude, a.longitude, b.latitude, b.longitude);
    const double backward =
        suntime::InitialBearing(b.latitude, b.longitude, a.latitude, a.longitude);
    std::snprintf(first, sizeof first, "%d-n:%5.1f%c/", i, forward, kDegreeSign);
    std::snprintf(second, sizeof second, "%5.1f%c/%.5skm", backward, kDegreeSign, km);
  }
  const auto x0 = static_cast<int16_t>(kFirstColumn + kColumnPitch * (i + j - 3));
  const int16_t y = display::state.statusAreaTop;
  display::DrawText(x0, y, first);
  // The second text starts right after the first, at 8 pixels a character.
  display::DrawText(static_cast<int16_t>(x0 + 8 * std::strlen(first)), y, second);
  const char digit[2] = {static_cast<char>('0' + j), '\0'};
  // Offset 16 is the third character cell, where the 'n' stands.
  display::DrawText(static_cast<int16_t>(x0 + 16), y, digit);
}

// Puts rows statusAreaTop..maxY of frameImage on the screen as a presentation of their own.
void PresentStatusArea() {
  const display::DisplayState& d = display::state;
  const int top = d.statusAreaTop < 0 ? 0 : d.statusAreaTop;
  // A status area below the screen leaves nothing to present.
  if (top > d.maxY) return;
  // One bit per pixel: maxX 639 gives 80 bytes a row.
  const int rowBytes = (d.maxX + 1) / 8;
  const int rows = d.maxY + 1 - top;
  static uint8_t area[display::kImageCapacity];
  // A four-byte header holds maxX and the row count minus one, low byte first; the rows follow,
  // and two zero bytes close the block.
  area[0] = static_cast<uint8_t>(d.maxX & 0xFF);
  area[1] = static_cast<uint8_t>(d.maxX >> 8);
  area[2] = static_cast<uint8_t>((rows - 1) & 0xFF);
  area[3] = static_cast<uint8_t>((rows - 1) >> 8);
  for (int row = 0; row < rows; ++row) {
    std::memcpy(area + 4 + row * rowBytes, display::images.frameImage + d.rowOffsets[top + row],
                static_cast<size_t>(rowBytes));
  }
  area[4 + rows * rowBytes] = 0;
  area[5 + rows * rowBytes] = 0;
  // A pointer standing in the status area would be painted over and later put back with the
  // old texts from its save area; it is taken off first and blinks on again.
  if (display::pointerState.shown && display::pointerState.y + 7 >= top) display::PointerHide();
  platform::PresentImagePart(0, top, area);
}

}  // namespace

void ResetMeasure() {
  measureState = MeasureState{};
  measureState.showDistance = true;
  for (auto& marker : measureState.markers) {
    marker[0] = 15;
    marker[2] = 15;
  }
}

void FormatDegMin(double v, const char* letters, char* text) {
  v = WithinTurns(v);
  suntime::NormalizeLongitude(v);
  char letter = letters[0];
  if (v < 0) {
    v = -v;
    letter = letters[1];
  }
  const int d = static_cast<int>(v);
  const double m = 60 * (v - d);
  const int mm = static_cast<int>(m);
  const int s = static_cast<int>(60 * (m - mm));
  char formatted[32];
  std::snprintf(formatted, sizeof formatted, "%4d %02d %02d%c", d, mm % 100, s % 100, letter);
  std::memcpy(text, formatted, 11);
  text[11] = '\0';
}

void UpdateStatusTexts() {
  MeasurePoint* points = measureState.points;
  display::state.textBackground = 4;
  for (int k = 1; k <= 3; ++k) {
    if (points[k].valid) DrawPointTexts(k);
  }
  const int pairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
  // A pair is drawn when either of its points changed, and each pair presents the whole area, so
  // point texts reach the screen only through this loop; with nothing valid, nothing is presented.
  for (const auto& pair : pairs) {
    if (!points[pair[0]].valid && !points[pair[1]].valid) continue;
    DrawPairTexts(pair[0], pair[1]);
    PresentStatusArea();
  }
  display::state.textColor = 15;
}

void Measure() {
  MeasureState& m = measureState;
  display::DisplayState& d = display::state;
  LoadMap();
  display::SetScreenMode(9);
  d.textBackground = 12;
  display::SetDrawMode(0);
  // Negative tops are skipped row by row.
  for (int row = d.statusAreaTop; row <= d.maxY - 2; ++row) {
    if (row >= 0) display::DrawSpan(1, static_cast<int16_t>(row), static_cast<int16_t>(d.maxX - 1));
  }
  // All three points start at the place slots and are marked valid, so the first rest draws every
  // text.
  for (int k = 1; k <= 3; ++k) {
    MeasurePoint& point = m.points[k];
    point.latitude = placesState.placeSlots[k].latitude;
    point.longitude = placesState.placeSlots[k].longitude;
    point.valid = true;
    ScreenPosition(point.latitude, point.longitude, point.x, point.y);
  }
  int16_t x = m.points[3].x;
  int16_t y = m.points[3].y;
  display::MarkerShow(m.markers[1], m.points[1].x, m.points[1].y);
  display::MarkerShow(m.markers[2], m.points[2].x, m.points[2].y);
  display::PointerMoveTo(x, y);
  uint8_t tick = TickByte();
  int16_t lastX = x;
  int16_t lastY = y;
  uint16_t buttons = 0;
  do {
    display::PointerPoll(x, y, buttons);
    const bool distance = m.showDistance;
    const bool decimal = m.decimalDegrees;
    // When opposite buttons come together, the later test wins: distances and
    // degrees-minutes-seconds.
    if (buttons & display::kButtonBearings) m.showDistance = false;
    if (buttons & display::kButtonDistances) m.showDistance = true;
    if (buttons & display::kButtonDecimal) m.decimalDegrees = true;
    if (buttons & display::kButtonDegMin) m.decimalDegrees = false;
    // A changed format makes every text stale, so all points are drawn again.
    if (distance != m.showDistance || decimal != m.decimalDegrees) {
      for (int k = 1; k <= 3; ++k) m.points[k].valid = true;
    }
    for (int k = 1; k <= 3; ++k) {
      // Bit 2 is forced on, so point 3 follows the pointer on every pass; with buttons 1, both
      // point 1 and point 3 are set. Point 3 is therefore valid at each rest pass, and its texts
      // and the pairs 1-3 and 2-3 are redrawn each time.
      if (((buttons | 4) & (1 << (k - 1))) == 0) continue;
      MeasurePoint& point = m.points[k];
      PlaceUnder(x, y, point.latitude, point.longitude);
      point.valid = true;
      // Point 3 has no marker and no stored position.
      if (k == 3) continue;
      display::PointerHide();
      // Markers come off in reverse order of showing, so each puts back the screen it saved even
      // where they overlap; they are then shown again at the new place.
      display::MarkerRemove(m.markers[2], m.points[2].x, m.points[2].y);
      display::MarkerRemove(m.markers[1], m.points[1].x, m.points[1].y);
      point.x = x;
      point.y = y;
      display::MarkerShow(m.markers[1], m.points[1].x, m.points[1].y);
      display::MarkerShow(m.markers[2], m.points[2].x, m.points[2].y);
      display::PointerMoveTo(x, y);
    }
    const uint8_t now = TickByte();
    if (x != lastX || y != lastY) {
      m.restTicks = 0;
    } else {
      // Differences of the tick bytes: 250 then 3 gives (3-250)&0x7F = 9; the mask caps one step
      // at 127.
      m.restTicks = static_cast<int16_t>(m.restTicks + ((now - tick) & 0x7F));
      if (m.restTicks > 1000) m.restTicks = 1000;  // long rests need no longer count
    }
    tick = now;
    lastX = x;
    lastY = y;
    // After more than 3 still ticks, only the valid points' texts are drawn, and their flags are
    // cleared so the next pass draws only fresh changes.
    if (m.restTicks > 3) {
      UpdateStatusTexts();
      for (int k = 1; k <= 3; ++k) m.points[k].valid = false;
    }
  } while ((buttons & display::kButtonDone) == 0);
  display::PointerHide();
  display::MarkerRemove(m.markers[2], m.points[2].x, m.points[2].y);
  display::MarkerRemove(m.markers[1], m.points[1].x, m.points[1].y);
  // Markers and pointer are gone; the map is marked undrawn so it is drawn again.
  state::passFlags.mapDrawn = false;
}

}  // namespace maps
