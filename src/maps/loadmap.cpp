// Map loading and the projection set-up from the map's descriptor record.
#include "maps/loadmap.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "display/display.h"
#include "display/draw.h"
#include "display/mapstream.h"
#include "display/text.h"
#include "maps/projection.h"
#include "platform/files.h"
#include "platform/system.h"
#include "state/numbers.h"
#include "state/settings.h"

namespace maps {

MapLoadState loadState;

void ResetLoadState() {
  loadState = MapLoadState{};
  loadState.firstMapLoad = true;
}

int DescriptorText(const uint8_t* descriptor, int offset, char* text) {
  int length = descriptor[offset];
  if (length > kDescriptorFieldChars) length = kDescriptorFieldChars;
  std::memcpy(text, descriptor + offset + 1, static_cast<size_t>(length));
  text[length] = '\0';
  return length;
}

double DescriptorNumber(const uint8_t* descriptor, int offset) {
  char text[kDescriptorFieldChars + 1];
  const int length = DescriptorText(descriptor, offset, text);
  return command::ParseReal(text, length);
}

namespace {

// A span of zero degrees would make the scales a division by zero; a span that overflows
// makes them 0, which the inverse transforms divide by. Either way the map cannot be drawn.
bool UsableSpan(double from, double to) {
  const double span = to - from;
  return span != 0.0 && std::isfinite(span);
}

bool UsableExtent(const uint8_t* descriptor) {
  return UsableSpan(DescriptorNumber(descriptor, kDescriptorSouthField),
                    DescriptorNumber(descriptor, kDescriptorNorthField)) &&
         UsableSpan(DescriptorNumber(descriptor, kDescriptorWestField),
                    DescriptorNumber(descriptor, kDescriptorEastField));
}

// The unpacked picture's header words must be this screen's: the image is put on the screen
// by them, and words for a larger screen would send that far beyond the image.
bool PictureFitsScreen() {
  const uint8_t* image = display::images.mapImage;
  const int width = image[0] | image[1] << 8;
  const int height = image[2] | image[3] << 8;
  return width == display::state.maxX && height == display::state.maxY;
}

void RestoreHeaderWords() {
  uint8_t* image = display::images.mapImage;
  image[0] = static_cast<uint8_t>(display::state.maxX & 0xFF);
  image[1] = static_cast<uint8_t>(display::state.maxX >> 8);
  image[2] = static_cast<uint8_t>(display::state.maxY & 0xFF);
  image[3] = static_cast<uint8_t>(display::state.maxY >> 8);
}

// Reads the picture of map `number` into mapImage and its descriptor into `descriptor`. False
// when the map cannot be shown: no map selected, no file, a stream or picture that does not
// fit this screen, or an empty extent. Read and close errors stop the program.
bool ReadMapFile(int16_t number, uint8_t* descriptor) {
  // Map 0 (and a negative number) has no file; opening "Map0.CGA" would only leave a handle.
  if (number <= 0) return false;
  char name[32];
  std::snprintf(name, sizeof name, "Map%d.%s", number, display::state.adapterName);
  platform::File file;
  if (platform::OpenFile(file, name, platform::FileMode::ReadOnly, kDescriptorBytes) != 0) {
    return false;
  }
  const bool decoded = display::DecodeMapImage(file);
  if (decoded) {
    const int error = platform::ReadRecords(file, descriptor, 1, nullptr);
    if (error != 0) platform::RunError(error);
  }
  const int error = platform::CloseFile(file);
  if (error != 0) platform::RunError(error);
  if (!decoded) return false;
  if (!PictureFitsScreen()) {
    RestoreHeaderWords();
    return false;
  }
  return UsableExtent(descriptor);
}

void TakeDescriptor(const uint8_t* descriptor) {
  std::memcpy(loadState.mapDescriptor, descriptor, kDescriptorBytes);
  char type[kDescriptorFieldChars + 1];
  const int typeLength = DescriptorText(descriptor, kDescriptorTypeField, type);
  // exact and case-sensitive: "polar" is a rectangular map
  projection.isPolar = typeLength == 5 && std::memcmp(type, "POLAR", 5) == 0;
  projection.northLat = DescriptorNumber(descriptor, kDescriptorNorthField);
  projection.southLat = DescriptorNumber(descriptor, kDescriptorSouthField);
  projection.westLong = DescriptorNumber(descriptor, kDescriptorWestField);
  projection.eastLong = DescriptorNumber(descriptor, kDescriptorEastField);
  projection.longWindowLow = -180.0;
  projection.longWindowHigh = 180.0;
  if (projection.eastLong > 180.0) {
    projection.longWindowLow = projection.westLong;
    projection.longWindowHigh = projection.westLong + 360.0;
  }
}

void SetWholeWorld() {
  projection.northLat = 90.0;
  projection.southLat = -90.0;
  projection.westLong = -180.0;
  projection.eastLong = 180.0;
  projection.longWindowLow = -180.0;
  projection.longWindowHigh = 180.0;
}

void SetScales() {
  const int16_t maxX = display::state.maxX;
  const int16_t maxY = display::state.maxY;
  const double latitudeSpan = projection.northLat - projection.southLat;
  projection.xPerDegree = (maxX + 1) / (projection.eastLong - projection.westLong);
  projection.yPerDegree = (maxY + 1) / latitudeSpan;
  if (!projection.isPolar) return;  // the polar values of an earlier polar map stay
  projection.poleX = static_cast<int16_t>((maxX + 1) / 2);
  projection.poleY = static_cast<int16_t>((maxY + 1) / 2);
  projection.polarXPerDegree = projection.poleX / latitudeSpan;
  projection.polarYPerDegree = projection.poleY / latitudeSpan / 0.75;
  projection.polarSweepStart = -1.3 * std::fabs(latitudeSpan) * std::numbers::pi / 180.0;
  projection.polarSweepStep = -2.0 * projection.polarSweepStart / 100.0;
  // a south-polar map sweeps the opposite half turn
  if (projection.northLat < 85.0) projection.polarSweepStart += std::numbers::pi;
}

// The map number, and the title when all three of its parts are sound, right-aligned at the
// top of the screen.
void DrawMapLabel() {
  char label[kMapLabelLength + 1];
  std::snprintf(label, sizeof label, "%d", command::commandState.mapNumber);
  const uint8_t* descriptor = loadState.mapDescriptor;
  bool titled = true;
  for (int offset : kDescriptorTitleFields) {
    titled = titled && descriptor[offset] <= kDescriptorFieldChars;
  }
  if (titled) {
    std::strncat(label, " ", kMapLabelLength - std::strlen(label));
    for (int offset : kDescriptorTitleFields) {
      char part[kDescriptorFieldChars + 1];
      DescriptorText(descriptor, offset, part);
      std::strncat(label, part, kMapLabelLength - std::strlen(label));
    }
  }
  const int length = static_cast<int>(std::strlen(label));
  display::state.textColor = 15;
  display::state.textBackground = 255;  // transparent: the map shows between the letters
  display::DrawText(static_cast<int16_t>(display::state.maxX - 8 * length - 2), 1, label);
}

}  // namespace

void LoadMap() {
  command::CommandState& commands = command::commandState;
  loadState.mapChanged = loadState.loadedMapNumber != commands.mapNumber;
  if (loadState.mapChanged) {
    // the new map's overlay file starts from the defaults, with no special lines
    commands.settings = commands.defaultSettings;
    command::ResetSpecialLinesForNewMap();
  }
  loadState.loadedMapNumber = commands.mapNumber;
  display::state.textColor = 15;
  display::SetDrawMode(0);

  uint8_t descriptor[kDescriptorBytes];
  if (!ReadMapFile(commands.mapNumber, descriptor)) {
    if (loadState.firstMapLoad) SetWholeWorld();
    // loadedMapNumber keeps the missing number, so the next load resets once more
    commands.mapNumber = 0;
  }
  loadState.firstMapLoad = false;

  const uint16_t imageSize = display::state.imageSize;
  if (commands.mapNumber > 0) {
    TakeDescriptor(descriptor);
  } else if (imageSize > 6) {
    // unlit pixels; the header words and the two trailing bytes stay
    std::memset(display::images.mapImage + 4, 0, imageSize - 6u);
  }
  std::memcpy(display::images.frameImage, display::images.mapImage, imageSize);

  SetScales();
  if (commands.settings.showMapName) DrawMapLabel();
  display::DrawBorder();

  // label and border belong to the clean background
  std::memcpy(display::images.mapImage, display::images.frameImage, imageSize);
  display::SetScreenMode(1);
}

}  // namespace maps
