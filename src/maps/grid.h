// Latitude and longitude lines: the regular grid of the LINE, TLINC and GLINC spacings and the
// single lines of TLSPE and GLSPE, straight with degree labels on rectangular maps, ellipses
// and rays on polar ones.
#pragma once

namespace maps {

struct GridState {
  double meridianEndLat;  // polar maps: where the rays end, beyond the map's rim
};

extern GridState gridState;

void ResetGrid();

// The whole grid into frameImage, when the lines are on.
void DrawGrid();

// One line of a rectangular map across the screen, left out on or next to the edges, with its
// degree labels when SHOWLL is on.
void DrawLatitudeLine(double lat);
void DrawLongitudeLine(double lon);
// One latitude ellipse of a polar map around the pole.
void DrawLatitudeCircle(double lat);
// A ray of a polar map from the pole to the projection of (lat, lon).
void DrawMeridianRay(double lat, double lon);

}  // namespace maps
