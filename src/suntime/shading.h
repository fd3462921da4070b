// The day/night terminator: inverting the daylight side (or, reversed, the night side) of the
// map in frameImage, row by row on rectangular maps and by curve, fill and exclusive-or on polar
// maps.
#pragma once

namespace suntime {

// Shades a rectangular map for the sub-solar point (lat, lon), degrees, by inverting the
// daylight part of every row with exclusive-or spans. sunShift of the settings moves the point
// first (a shift above 10 also mirrors its latitude, which shades the night side instead);
// fastShading selects the integer path. Stops at once, leaving the frame partly shaded, when a
// key has been typed since the main-loop pass began.
void ShadeRectangular(double lat, double lon);

// Shades a polar map for the sub-solar point (lat, lon): draws the terminator curve into an
// emptied frameImage, fills the side that holds the screen corner nearest the (shifted) sub-solar
// point, and combines the result with mapImage by exclusive-or. A key typed during the curve
// stops it with neither fill nor exclusive-or.
void ShadePolar(double lat, double lon);

}  // namespace suntime
