// Latitude and longitude lines.
#include "maps/grid.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "display/draw.h"
#include "display/text.h"
#include "maps/projection.h"
#include "state/settings.h"
#include "suntime/transforms.h"
#include "suntime/trig.h"

namespace maps {

// meridianEndLat is set at the start of each polar DrawGrid and used by all its rays and circle
// loops.
GridState gridState;

namespace {

// A spacing that would give this many lines in one direction gives none there.
constexpr double kMaxLines = 40;
// A polar map whose north edge lies above 85 degrees is north-polar; any other polar map is
// south-polar.
constexpr double kNorthPolarLimit = 85.0;
// The ellipses' height to width for the screen's aspect, as the decimal the picture was
// always drawn with.
constexpr double kPolarAspect = 1.333333;

bool NorthPolar() {
  return projection.northLat > kNorthPolarLimit;
}

// Degrees as the labels show them: the nearest whole number and its hemisphere letter.
void DegreeText(double value, char positive, char negative, char* text, size_t size) {
  // Rounding is half-even on the magnitude, so 2.5 gives "2" and 3.5 gives "4". The letter follows
  // the sign, so -0.4 gives "0S".
  const int32_t degrees = suntime::RoundHalfEven(std::fabs(value));
  std::snprintf(text, size, "%d%c", static_cast<int>(degrees), value < 0 ? negative : positive);
}

void PrepareLabel() {
  display::state.textColor = 15;
  // With a background of 255, the lines and the map show between the letters.
  display::state.textBackground = 255;  // transparent
}

}  // namespace

void ResetGrid() {
  gridState = GridState{};
}

void DrawLatitudeLine(double lat) {
  const int16_t maxX = display::state.maxX;
  const int16_t y = suntime::LatToRow(lat);
  // Only rows 4..maxY-5 are drawn, which keeps the line and its label, three rows above the line,
  // clear of the border.
  if (!(y > 3 && y < display::state.maxY - 4)) return;
  display::DrawLine(0, y, maxX, y);
  if (!command::commandState.settings.showGridLabels) return;
  char text[24];
  DegreeText(lat, 'N', 'S', text, sizeof text);
  const int length = static_cast<int>(std::strlen(text));
  PrepareLabel();
  display::DrawText(1, static_cast<int16_t>(y - 3), text);
  // The label is right-aligned with 8-pixel characters; "45N" on a screen with maxX 639 starts at
  // x = 614.
  display::DrawText(static_cast<int16_t>(maxX - 1 - 8 * length), static_cast<int16_t>(y - 3), text);
}

void DrawLongitudeLine(double lon) {
  const int16_t x = suntime::LonToColumn(lon);
  // Only columns 17..maxX-17 are drawn, so a centred label still fits across the screen.
  if (!(x > 16 && x < display::state.maxX - 16)) return;
  display::DrawLine(x, 0, x, display::state.maxY);
  if (!command::commandState.settings.showGridLabels) return;
  double shown = lon;
  // The line is placed by the raw longitude, which can lie beyond 180 in a shifted window; the
  // label uses the normalised value.
  suntime::NormalizeLongitude(shown);
  char text[24];
  DegreeText(shown, 'E', 'W', text, sizeof text);
  const int length = static_cast<int>(std::strlen(text));
  PrepareLabel();
  // The label is centred on the line: half of its 8-pixel characters lie on each side, shifted two
  // pixels to the right.
  display::DrawText(static_cast<int16_t>(x - 4 * length + 2), 1, text);
}

void DrawLatitudeCircle(double lat) {
  const double span = projection.northLat - projection.southLat;
  // fromPole counts degrees from the map's pole edge: northLat - lat for a north-polar map, lat -
  // southLat for a south-polar one.
  const double fromPole = NorthPolar() ? projection.northLat - lat : lat - projection.southLat;
  // The full span reaches half the screen width. With maxX 639, a span of 40 and fromPole 20, rx =
  // 159.75, rounded to 160.
  const int32_t rx = suntime::RoundHalfEven(display::state.maxX * fromPole / span / 2);
  // ry scales rx by the screen's aspect: with maxY 199 and maxX 639, 200 * 1.333333 * 160 / 640
  // gives 66.67, rounded to 67.
  const int32_t ry = suntime::RoundHalfEven((display::state.maxY + 1) * kPolarAspect * rx /
                                            (display::state.maxX + 1));
  display::DrawEllipse(projection.poleX, projection.poleY, static_cast<int16_t>(rx),
                       static_cast<int16_t>(ry));
}

void DrawMeridianRay(double lat, double lon) {
  int16_t x = 0;
  int16_t y = 0;
  // PolarToScreen gives the pixel of the ray's far end, and the ray runs to it from the pole.
  suntime::PolarToScreen(lat, lon, x, y);
  display::DrawLine(projection.poleX, projection.poleY, x, y);
}

void DrawGrid() {
  const command::CommandState& commands = command::commandState;
  const command::Settings& settings = commands.settings;
  if (!settings.showLines) return;
  const double latStep = settings.latitudeLineStep;
  const double lonStep = settings.longitudeLineStep;
  // The spacing must be positive and give fewer than 40 lines: 180 degrees at a step of 5 gives 36
  // lines, and at a step of 4 it gives 45, so none are drawn.
  const bool drawLatitudes =
      latStep > 0 && (projection.northLat - projection.southLat) / latStep < kMaxLines;
  const bool drawLongitudes =
      lonStep > 0 && (projection.eastLong - projection.westLong) / lonStep < kMaxLines;
  // Font 2 is selected once for every label that follows.
  display::state.fontIndex = 2;
  const double span = projection.northLat - projection.southLat;
  if (projection.isPolar) {
    // Rays end 30% of the span beyond the rim: north 90 and south 50 give a span of 40 and an end
    // at 38.
    gridState.meridianEndLat =
        NorthPolar() ? projection.southLat - 0.3 * span : projection.northLat + 0.3 * span;
  }
  // Special lines come first and are not limited by the 40-line test, but they still need the
  // lines to be on.
  for (const command::SpecialLine& line : commands.specialLines) {
    if (line.kind == command::SpecialLineKind::Latitude) {
      if (projection.isPolar) {
        DrawLatitudeCircle(line.value);
      } else {
        DrawLatitudeLine(line.value);
      }
    } else if (line.kind == command::SpecialLineKind::Longitude) {
      if (projection.isPolar) {
        DrawMeridianRay(gridState.meridianEndLat, line.value);
      } else {
        DrawLongitudeLine(line.value);
      }
    }
  }
  if (projection.isPolar) {
    if (NorthPolar()) {
      // Circles go from the pole at 90 down to meridianEndLat, so the outermost ones lie beyond
      // the rim like the rays.
      for (double lat = 90; drawLatitudes && lat >= gridState.meridianEndLat; lat -= latStep) {
        DrawLatitudeCircle(lat);
      }
    } else {
      for (double lat = -90; drawLatitudes && lat <= gridState.meridianEndLat; lat += latStep) {
        DrawLatitudeCircle(lat);
      }
    }
    for (double lon = 0; drawLongitudes && lon < 360; lon += lonStep) {
      DrawMeridianRay(gridState.meridianEndLat, lon);
    }
    return;
  }
  if (drawLatitudes) {
    // The first line is one step above 90, on a multiple of the step: a step of 20 gives
    // trunc(4.5) + 1 = 5, so the lines run 100, 80, 60 and so on. DrawLatitudeLine drops the rows
    // that fall off screen.
    for (double lat = (std::trunc(90 / latStep) + 1) * latStep; lat >= projection.southLat;
         lat -= latStep) {
      DrawLatitudeLine(lat);
    }
  }
  if (drawLongitudes) {
    // The first line is a multiple of the step at least one step below the window's low end: -180
    // at a step of 30 gives -210. The positive step ensures the loop ends.
    for (double lon = (std::trunc(projection.longWindowLow / lonStep) - 1) * lonStep;
         lon <= projection.eastLong; lon += lonStep) {
      DrawLongitudeLine(lon);
    }
  }
}

}  // namespace maps
