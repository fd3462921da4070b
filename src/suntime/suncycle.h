// One cycle of the sun display: wait for the cycle, find the sun, shade the map, mark the
// sub-solar point, write the information line and the place clocks, present the frame.
#pragma once

#include <cstdint>

namespace suntime {

constexpr int kInfoTextLength = 80;

struct SunCycleState {
  char momentText[kInfoTextLength + 1];   // the cycle's time in the display zone, with its label
  char riseSetText[kInfoTextLength + 1];  // the observer's sunrise and sunset
};

extern SunCycleState sunCycleState;

void ResetSunCycle();

// One complete cycle; ends early, without presenting, when a key has been typed since the
// main-loop pass began.
void SunCycle();

// "Dark all day", "Light all day" or "Sun rise/set=hh:mm/hh:mm" for the observer, where
// dayFraction is the part of the display-zone day that has passed and the sub-solar point is
// in degrees. text receives at most kInfoTextLength characters.
void RiseSetText(double dayFraction, double sunLat, double sunLon, char* text);

// The information texts of the cycle for the chosen infoMode, from sunState and the cycle's
// texts: the line shown on the last text row and the one above it; an empty text where the
// mode shows nothing. Each receives at most kInfoTextLength characters.
void InfoLines(char* statusLine, char* areaLine);

// The x that centres text on the screen, halves rounded to the even neighbour.
int16_t CentreX(const char* text);

}  // namespace suntime
