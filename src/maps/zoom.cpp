// The zoom mode: from catalog map to catalog map around the place under the pointer.
#include "maps/zoom.h"

#include <cmath>

#include "display/display.h"
#include "display/pointer.h"
#include "maps/loadmap.h"
#include "maps/places.h"
#include "maps/projection.h"
#include "state/passflags.h"
#include "state/settings.h"
#include "suntime/transforms.h"

namespace maps {

namespace {

struct Place {
  double latitude, longitude;
};

void PlaceOnScreen(Place& place, int16_t& x, int16_t& y, bool& offScreen) {
  offScreen = false;
  if (projection.isPolar) {
    suntime::PolarToScreen(place.latitude, place.longitude, x, y);
    offScreen = x < 0 || y < 0 || x > display::state.maxX || y > display::state.maxY;
  } else {
    // a far-off longitude is first taken modulo a whole turn, which wrapping turn by turn
    // could not finish
    if (!std::isfinite(place.longitude)) place.longitude = 0;
    if (std::fabs(place.longitude) > 1e6) place.longitude = std::fmod(place.longitude, 360.0);
    suntime::WrapLongitude(place.longitude);
    x = suntime::LonToX(place.longitude);
    y = suntime::LatToY(place.latitude);
  }
}

}  // namespace

bool EntryContains(const MapCatalogEntry& entry, double latitude, double longitude) {
  if (!(entry.south <= latitude && latitude <= entry.north)) return false;
  if (entry.polar != 0) return true;
  // into [west, west + 360) in one step: a far-off value must not cost a turn a step
  double turns = std::fmod(longitude - entry.west, 360.0);
  if (turns < 0) turns += 360.0;
  const double inWindow = entry.west + turns;
  return entry.west <= inWindow && inWindow <= entry.east;
}

void Zoom() {
  command::CommandState& commands = command::commandState;
  const CatalogState& catalog = catalogState;
  if (commands.zoomReinit) display::EnterGraphicsMode();
  LoadMap();
  BuildMapCatalog();
  const int count = catalog.catalogCount;
  int c = 1;
  for (int i = 1; i <= count; ++i) {
    if (catalog.mapCatalog[i].number == commands.mapNumber) c = i;
  }
  display::state.textColor = 15;
  display::state.textBackground = 4;
  display::SetDrawMode(0);

  Place place{placesState.placeSlots[1].latitude, placesState.placeSlots[1].longitude};
  int16_t x = 0;
  int16_t y = 0;
  bool offScreen = false;
  PlaceOnScreen(place, x, y, offScreen);
  offScreen = false;
  int16_t placedX = x;
  int16_t placedY = y;
  display::PointerMoveTo(x, y);
  uint16_t buttons = 0;
  int offScreenPasses = 0;
  do {
    // Off the screen the same buttons act again on the following map; once every map has
    // been tried that way, the pointer is read again so that the mode can always be left.
    if (!offScreen || ++offScreenPasses > count) {
      offScreenPasses = 0;
      display::PointerPoll(x, y, buttons);
    }
    if ((buttons & (display::kButtonNext | display::kButtonPrevious)) == 0) continue;
    if (x != placedX || y != placedY) {
      if (projection.isPolar) {
        suntime::ScreenToPolar(x, y, place.latitude, place.longitude);
      } else {
        place.latitude = suntime::YToLat(y);
        place.longitude = suntime::XToLon(x);
      }
    }
    const int step = (buttons & display::kButtonNext) != 0 ? 1 : -1;
    for (int tries = 0; tries < count; ++tries) {
      c += step;
      if (c > count) c = 1;
      if (c < 1) c = count;
      if (EntryContains(catalog.mapCatalog[c], place.latitude, place.longitude)) break;
    }
    if (count > 0) commands.mapNumber = catalog.mapCatalog[c].number;
    display::PointerHide();
    LoadMap();
    PlaceOnScreen(place, x, y, offScreen);
    placedX = x;
    placedY = y;
    display::PointerMoveTo(x, y);
  } while ((buttons & display::kButtonDone) == 0);
  display::PointerHide();
  state::passFlags.mapDrawn = false;
}

}  // namespace maps
