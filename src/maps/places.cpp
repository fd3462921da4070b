// The place table. Drawing the places lands with the places module.
#include "maps/places.h"

namespace maps {

PlacesState placesState;

void ResetPlaces() { placesState = PlacesState{}; }

}  // namespace maps
