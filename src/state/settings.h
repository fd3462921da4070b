// The display options that keywords set, their working copy and the defaults a change of map
// returns to, and the further settings kept outside the record.
#pragma once

#include <cstdint>

namespace command {

enum class ShadeStyle : uint8_t { Normal = 0, Reverse = 1, Light = 2, Dark = 3, Blank = 4 };
enum class InfoMode : uint8_t { None = 0, Time = 2, Sun = 3, Full = 4 };

struct Settings {
  double sunShift;
  ShadeStyle shadeStyle;
  bool showGridLabels;
  double sunAltitudeSine;
  double latitudeLineStep;
  double longitudeLineStep;
  bool showMapName;
  bool showLines;
  bool showCities;
  bool showMarks;
  bool quiet;
  InfoMode infoMode;
};

// The sine of -50 minutes of arc: refraction and the sun's radius at sunrise and sunset.
constexpr double kDefaultSunAltitudeSine = -0.0145438976515827;

constexpr Settings kInitialSettings = {
    0.0,   ShadeStyle::Normal,
    false, kDefaultSunAltitudeSine,
    -10.0, -10.0,
    false, false,
    false, false,
    true,  InfoMode::Full,
};

enum class SpecialLineKind : uint8_t { Free = 0, Latitude = 1, Longitude = 2 };

struct SpecialLine {
  SpecialLineKind kind;
  double value;  // degrees
};

constexpr int kSpecialLineCount = 20;

struct CommandState {
  Settings settings;         // the working copy everything reads
  Settings defaultSettings;  // what a change of map returns to
  int16_t mapNumber;         // the selected map, 0 = none
  int16_t mainMapNumber;
  bool fastShading;
  bool zoomReinit;
  SpecialLine specialLines[kSpecialLineCount];
};

extern CommandState commandState;

// Start-up values: the initial settings in both copies, map 1, all special lines free.
void ResetCommandState();

// Frees all special lines: what the "CLINE" keyword does.
void FreeSpecialLines();

// A change of map frees the special lines as the keyword "CLINE" applied through the keyword
// interpreter does, which also leaves it as the parameter. The interpreter sits above the
// modules that load maps, so it installs that way of applying the keyword here; until it
// does, the lines are freed directly.
using SpecialLineReset = void (*)();
void InstallSpecialLineReset(SpecialLineReset reset);
void ResetSpecialLinesForNewMap();

}  // namespace command
