// The sun cycle and its information line.
#include "suntime/suncycle.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "display/draw.h"
#include "display/text.h"
#include "maps/places.h"
#include "maps/projection.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "state/passflags.h"
#include "state/settings.h"
#include "state/zonetable.h"
#include "suntime/clock.h"
#include "suntime/shading.h"
#include "suntime/transforms.h"
#include "suntime/trig.h"

namespace suntime {

// Filled by SunCycle each cycle and read by InfoLines; ResetSunCycle sets both texts back to
// empty.
SunCycleState sunCycleState;

namespace {

// Pitch of the tone that sounds, unless quiet is set, while the status text and the place clocks
// are drawn.
constexpr int kToneHertz = 440;

bool KeyTyped() {
  return platform::KeyboardTail() != state::passFlags.keyTailAtStart;
}

// Appends to a text of at most kInfoTextLength characters, cutting what does not fit.
void Append(char* text, const char* more) {
  // The size passed to snprintf counts the terminator, so text must already hold at most
  // kInfoTextLength characters: with 78 used, "abcd" gets a size of 3 and only "ab" is appended.
  const size_t used = std::strlen(text);
  std::snprintf(text + used, static_cast<size_t>(kInfoTextLength + 1) - used, "%s", more);
}

// A value with two decimals, right-aligned in 7 characters (wider when it needs more).
void AppendValue(char* text, double value) {
  char field[32];
  // For example 23.44 gives "  23.44"; a value needing more than 7 characters is not cut here,
  // only later by Append.
  std::snprintf(field, sizeof field, "%7.2f", value);
  Append(text, field);
}

void AppendClockTime(char* text, double dayFraction) {
  // Whole days are added until the fraction is not negative, then it is rounded half up to
  // minutes; a result of 1440 wraps to 0. For example -0.25 gives 0.75, 1080 minutes, "18:00", and
  // 0.9999 gives 1440.36, 1440, "00:00".
  double t = dayFraction;
  while (t < 0) t += 1;
  int64_t minutes = static_cast<int64_t>(0.5 + 1440 * t);
  while (minutes >= 1440) minutes -= 1440;
  char hhmm[8];
  std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", static_cast<int>(minutes / 60),
                static_cast<int>(minutes % 60));
  Append(text, hhmm);
}

// " " + the observer's place + " " + its sunrise and sunset.
void AppendPlaceAndRiseSet(char* line) {
  Append(line, " ");
  Append(line, maps::placesState.homePlaceName);
  Append(line, " ");
  Append(line, sunCycleState.riseSetText);
}

void DrawCentred(const char* line, int16_t y) {
  // The line is cut to kInfoTextLength characters before CentreX measures it, so the centring
  // matches what is drawn.
  char cut[kInfoTextLength + 1];
  std::snprintf(cut, sizeof cut, "%s", line);
  display::DrawText(CentreX(cut), y, cut);
}

void DrawStatusText() {
  display::state.textBackground = 4;
  display::state.textColor = 15;
  display::SetDrawMode(0);
  char statusLine[kInfoTextLength + 1];
  char areaLine[kInfoTextLength + 1];
  InfoLines(statusLine, areaLine);
  if (statusLine[0] != '\0') DrawCentred(statusLine, display::state.statusLineTop);
  if (areaLine[0] != '\0') DrawCentred(areaLine, display::state.statusAreaTop);
}

// Draws the clocks of the places; false when a key was typed in between.
bool DrawPlaceClocks() {
  // Font and colour are restored only when every clock is drawn; an early return leaves the last
  // place's font and colour set.
  const uint8_t savedFont = display::state.fontIndex;
  const uint8_t savedColour = display::state.textColor;
  display::state.textBackground = 4;
  display::SetDrawMode(0);
  const Moment gmt = clockState.gmtMoment;
  // The place table counts from 1 and the loop stops at placeCount or kMaxPlaces, whichever is
  // lower.
  for (int i = 1; i <= maps::placesState.placeCount && i <= maps::kMaxPlaces; ++i) {
    const maps::PlaceEntry& place = maps::placesState.placeTable[i];
    if (place.clockKind == maps::ClockKind::None) continue;
    // A zoneIndex above kMaxZones falls back to entry 0.
    const TimeZone& zone =
        command::zoneTable.entries[place.zoneIndex <= command::kMaxZones ? place.zoneIndex : 0];
    char moment[20];
    FormatMoment(gmt + ZoneOffset(zone, gmt), moment);
    char text[kInfoTextLength + 1];
    std::snprintf(text, sizeof text, "%.5s", moment + 9);  // hh:mm
    if (place.clockKind == maps::ClockKind::ClockAndLabel) {
      Append(text, " ");
      Append(text, ZoneLabel(zone, gmt));
    }
    display::state.fontIndex = place.font;
    display::state.textColor = place.colour;
    display::DrawText(place.clockX, place.labelY, text);
    if (KeyTyped()) return false;
  }
  display::state.fontIndex = savedFont;
  display::state.textColor = savedColour;
  return true;
}

}  // namespace

void ResetSunCycle() {
  sunCycleState = SunCycleState{};
}

int16_t CentreX(const char* text) {
  // Each character is taken as 8 pixels wide. With maxX 639 and 20 characters, (639 - 160) / 2 =
  // 239.5, which rounds to the even 240.
  const double x = (display::state.maxX - 8.0 * static_cast<double>(std::strlen(text))) / 2;
  return static_cast<int16_t>(RoundHalfEven(x));
}

void InfoLines(char* statusLine, char* areaLine) {
  const SunState& sun = sunState;
  // Both texts start empty so that a mode that writes nothing leaves them empty and DrawStatusText
  // skips them.
  statusLine[0] = '\0';
  areaLine[0] = '\0';
  switch (command::commandState.settings.infoMode) {
    case command::InfoMode::Full:
      Append(statusLine, " Sun Lat/Long=");
      // A magnitude with a hemisphere letter; a latitude or longitude of exactly 0 shows N or E.
      AppendValue(statusLine, std::fabs(sun.sunLat));
      Append(statusLine, sun.sunLat < 0 ? "S" : "N");
      AppendValue(statusLine, std::fabs(sun.sunLon));
      Append(statusLine, sun.sunLon < 0 ? "W" : "E");
      Append(statusLine, "   ");
      Append(statusLine, sunCycleState.momentText);
      Append(statusLine, " ");
      AppendPlaceAndRiseSet(areaLine);
      Append(areaLine, "  Sun Az/El=");
      AppendValue(areaLine, sun.sunAzimuth);
      AppendValue(areaLine, sun.sunElevation);
      Append(areaLine, " ");
      break;
    case command::InfoMode::Sun:
      AppendPlaceAndRiseSet(statusLine);
      Append(statusLine, "  ");
      Append(statusLine, sunCycleState.momentText);
      Append(statusLine, " ");
      break;
    case command::InfoMode::Time:
      Append(statusLine, sunCycleState.momentText);
      break;
    case command::InfoMode::None:
      break;
  }
}

void RiseSetText(double dayFraction, double sunLat, double sunLon, char* text) {
  // The observer's position is in radians, as its use with cos and radToDeg shows; only the sun's
  // latitude is converted here.
  const double p = sunState.observerLat;
  const double l = sunState.observerLon;
  const double d = sunLat * trig.degToRad;
  const double cp = std::cos(p);
  // q is the cosine of the hour angle at which the sun's altitude sine equals sunAltitudeSine. At
  // a pole cos p is about 0, so q is set to 2 to take the all-day branch.
  const double q =
      std::fabs(cp) < 0.000001
          ? 2
          : (command::commandState.settings.sunAltitudeSine - std::sin(p) * std::sin(d)) /
                (std::cos(d) * cp);
  double h;
  if (std::fabs(q) >= 1) {
    h = d * p < 0 ? 0 : 180;  // the hemispheres of observer and sun decide, not the sign of q
  } else if (std::fabs(q) <= 0.000001) {
    h = 90;
  } else {
    // The arctangent alone returns -90..90; adding 180 to a negative one gives arccos q. For q =
    // -0.5: sqrt(0.75) / -0.5 = -1.732, atan is -60, and h becomes 120.
    h = std::atan(std::sqrt(1 - q * q) / q) * trig.radToDeg;
    if (h < 0) h += 180;
  }
  text[0] = '\0';
  // The thresholds leave a margin of 0.1 degree at each end before the day counts as all dark or
  // all light.
  if (h < 0.1) {
    Append(text, "Dark all day");
    return;
  }
  if (h > 179.9) {
    Append(text, "Light all day");
    return;
  }
  Append(text, "Sun rise/set=");
  // The sun's longitude falls 360 degrees a day, so (sunLon - observer longitude) / 360 days from
  // now is its transit over the observer; rise and set lie h / 360 of a day either side. With
  // transit at 0.5 and h = 90 they come out as 06:00 and 18:00.
  AppendClockTime(text, (sunLon - h - l * trig.radToDeg) / 360 + dayFraction);
  Append(text, "/");
  AppendClockTime(text, (sunLon + h - l * trig.radToDeg) / 360 + dayFraction);
}

void SunCycle() {
  const command::Settings& settings = command::commandState.settings;
  // Every cycle draws on a clean copy of the map picture. Presenting refills the frame, but a
  // cycle that a typed key ended early leaves its partial drawing behind, and the sun marker
  // and the shading are drawn by exclusive-or: drawn again over that rest, they would cancel.
  std::memcpy(display::images.frameImage, display::images.mapImage, display::state.imageSize);
  display::SetDrawMode(0);
  ReadClock();
  WaitForCycle(state::passFlags.mapJustDrawn);
  UpdateMoments();
  char moment[20];
  FormatMoment(clockState.displayMoment, moment);
  // snprintf cuts the moment and its zone label to kInfoTextLength characters.
  std::snprintf(sunCycleState.momentText, sizeof sunCycleState.momentText, "%s %s", moment,
                ZoneLabel(command::zoneTable.displayZone, clockState.gmtMoment));
  SunPosition(clockState.gmtMoment);
  const double sunLat = sunState.sunLat;
  const double sunLon = sunState.sunLon;
  // The marker is drawn only with the shading, so the other shade styles show neither.
  const bool shaded = settings.shadeStyle == command::ShadeStyle::Normal ||
                      settings.shadeStyle == command::ShadeStyle::Reverse;
  if (shaded) {
    if (maps::projection.isPolar) {
      ShadePolar(sunLat, sunLon);
    } else {
      ShadeRectangular(sunLat, sunLon);
    }
  }
  // Only the part of the display moment past its whole day is passed on.
  RiseSetText(clockState.displayMoment - std::floor(clockState.displayMoment), sunLat, sunLon,
              sunCycleState.riseSetText);
  SunAzimuthElevation(sunLat, sunLon);
  int16_t x = 0;
  int16_t y = 0;
  if (maps::projection.isPolar) {
    PolarToScreen(sunLat, sunLon, x, y);
  } else {
    double lon = sunLon;
    // The longitude is brought into the map's window first; LonToX then limits to +-16000, not to
    // the screen, so a point off the map gives an off-screen marker.
    WrapLongitude(lon);
    x = LonToX(lon);
    y = LatToY(sunLat);
  }
  if (shaded) {
    display::state.textColor = 15;
    display::state.textBackground = 255;
    // Mode 2 is exclusive-or, so the cross and the two ellipses invert whatever lies under them.
    display::SetDrawMode(2);
    display::DrawLine(x, static_cast<int16_t>(y - 6), x, static_cast<int16_t>(y + 6));
    display::DrawLine(static_cast<int16_t>(x - 9), y, static_cast<int16_t>(x + 9), y);
    display::DrawEllipse(x, y, 9, 6);
    display::DrawEllipse(x, y, 6, 4);
  }
  display::SetDrawMode(0);
  display::state.textColor = 15;
  display::DrawBorder();
  // A key here ends the cycle before the tone is switched on, so no SoundOff is needed.
  if (KeyTyped()) return;
  if (!settings.quiet) platform::SoundOn(kToneHertz);
  DrawStatusText();
  // The tone is switched off on both exits after it starts, whether the clocks finish or a key
  // cuts them short.
  if (settings.showCities && maps::placesState.clocksPresent && !DrawPlaceClocks()) {
    if (!settings.quiet) platform::SoundOff();
    return;
  }
  display::SetDrawMode(0);
  if (!settings.quiet) platform::SoundOff();
  // Reached only when no key stopped the cycle, so an interrupted cycle never presents its partial
  // frame.
  display::SetScreenMode(1);
}

}  // namespace suntime
