// Places: the place records of the overlay file's second pass, their markers and labels.
#include "maps/places.h"

#include <cstdio>
#include <cstring>
#include <numbers>

#include "display/display.h"
#include "display/draw.h"
#include "display/text.h"
#include "maps/overlays.h"
#include "maps/projection.h"
#include "maps/recordfields.h"
#include "state/fields.h"
#include "state/keywordcodes.h"
#include "state/settings.h"
#include "state/zonetable.h"
#include "suntime/clock.h"
#include "suntime/transforms.h"

namespace maps {

// The one place state of the program: ResetPlaces clears it whole, each DrawPlaces pass refills
// it, and its table, slots and home name stay readable until the next pass or SetNoPlaceFile.
PlacesState placesState;

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kClockGap = 6;    // blanks after the name that the clock is drawn over
constexpr int kClockChars = 5;  // hh:mm
// Room for the longest label: up to kPlaceNameLength name characters, the kClockGap blanks the
// clock is drawn over, one blank, then a zone name.
constexpr int kLabelTextLength = kPlaceNameLength + kClockGap + 1 + command::kZoneNameLength;

// What one place record asks for.
struct PlaceRecord {
  double latitude, longitude;
  char label[kLabelTextLength + 1];  // the name, then the clock gap and the zone label
  int nameLength;                    // characters of the name and the clock gap
  LabelPosition position;
  uint8_t colour, font;
  int16_t labelHeight;
  // None unless the options field is followed by a non-empty zone field.
  ClockKind clockKind;
  // Read only when clockKind is not None.
  uint8_t zoneIndex;
};

bool IsOptionsField(const char* field) {
  return field[0] == '!';
}

// Writes more after the end of text and cuts it short, so that text and its terminator fit in
// capacity bytes; text must already end within capacity.
void Append(char* text, size_t capacity, const char* more) {
  const size_t used = std::strlen(text);
  std::snprintf(text + used, capacity - used, "%s", more);
}

// The name: field 3 and the fields after it up to an empty one or the options, each joined
// with the separator that stood before it. Gives the number of the field after the name.
int JoinName(char* name, size_t capacity) {
  name[0] = '\0';
  int field = 3;
  for (; field <= command::kFieldCount; ++field) {
    const char* text = command::fields[field].text;
    if (FieldEmpty(text) || IsOptionsField(text)) break;
    // The separator kept for a field is the one that stood before it, so "New" and "York" split at
    // a blank join back as "New York". When no empty or options field stops the loop, the result
    // is kFieldCount + 1, which callers test before indexing.
    if (field > 3) {
      const char separator[2] = {command::fieldSeparators[field], '\0'};
      Append(name, capacity, separator);
    }
    Append(name, capacity, text);
  }
  return field;
}

void ApplyOptions(const char* options, PlaceRecord& record) {
  // Starts past the '!'. Later letters override earlier ones, so "!LB" ends Below. Digits 0 to 7
  // set the colour directly, and any other character is ignored.
  for (const char* c = options + 1; *c != '\0'; ++c) {
    switch (*c) {
      case 'R':
        record.position = LabelPosition::Right;
        break;
      case 'L':
        record.position = LabelPosition::Left;
        break;
      case 'B':
        record.position = LabelPosition::Below;
        break;
      case 'A':
        record.position = LabelPosition::Above;
        break;
      case 'W':
        record.colour = 7;
        break;
      case 'Y':
        record.colour = 5;
        break;
      case 'E':
        record.font = 0;
        record.labelHeight = 14;
        break;
      case 'D':
        record.font = 2;
        break;
      default:
        if (*c >= '0' && *c <= '7') record.colour = static_cast<uint8_t>(*c - '0');
        break;
    }
  }
}

void ApplyZone(const char* zoneField, PlaceRecord& record) {
  const char* name = zoneField;
  record.clockKind = ClockKind::Clock;
  // A leading '*' asks for the zone label after the clock as well. The rest is looked up in the
  // zone table, and the index is narrowed to 8 bits.
  if (*name == '*') {
    record.clockKind = ClockKind::ClockAndLabel;
    ++name;
  }
  record.zoneIndex = static_cast<uint8_t>(command::FindZoneEntry(name));
}

// The pixel of a place; on a rectangular map its longitude is brought into the map's window.
void PlacePixel(double lat, double& lon, int16_t& x, int16_t& y) {
  // lon is wrapped in place, so the caller's longitude changes on a rectangular map.
  if (projection.isPolar) {
    suntime::PolarToScreen(lat, lon, x, y);
  } else {
    suntime::WrapLongitude(lon);
    x = suntime::LonToColumn(lon);
    y = suntime::LatToRow(lat);
  }
}

LabelBox LabelAt(LabelPosition position, int16_t x, int16_t y, int width, int height) {
  const int mhw = display::state.markerOuterHalfWidth;
  const int mhh = display::state.markerHalfHeight;
  int lx = 0;
  int ly = 0;
  switch (position) {
    case LabelPosition::Auto:
    case LabelPosition::Right:
      // Right starts just outside the marker and is centred on y. Example: x 100, y 50, height 8
      // gives ly 46.
      lx = x + mhw;
      ly = y - height / 2;
      break;
    case LabelPosition::Left:
      // Left ends just outside the marker. An odd width is rounded down to even here, so a label
      // 41 pixels wide starts 40 pixels before x - mhw.
      lx = x - mhw - 2 * (width / 2);
      ly = y - height / 2;
      break;
    case LabelPosition::Below:
      lx = x - width / 2;
      // Below and Above leave 2 pixels beyond the marker's half-height.
      ly = y + mhh + 2;
      break;
    case LabelPosition::Above:
      lx = x - width / 2;
      ly = y - mhh - height - 2;
      break;
  }
  return LabelBox{static_cast<int16_t>(lx), static_cast<int16_t>(ly), static_cast<int16_t>(width),
                  static_cast<int16_t>(height)};
}

bool InsideMapArea(const LabelBox& box) {
  // Strict comparisons: a box touching column 0, row 0, labelBottom or maxX is rejected.
  return box.y > 0 && box.x > 0 && box.y + box.height < placesState.labelBottom &&
         box.x + box.width < display::state.maxX;
}

// Labels that touch count as overlapping: a pixel stays free between any two. Each label is
// taken at its own height.
bool TouchesEarlierLabel(const LabelBox& box) {
  // A full labels array counts as an overlap, so no label is ever stored past kMaxLabels.
  if (placesState.labelCount >= kMaxLabels) return true;
  for (int m = 0; m < placesState.labelCount; ++m) {
    const LabelBox& other = placesState.labels[m];
    if (box.y + box.height >= other.y && other.y + other.height >= box.y &&
        other.x + other.width >= box.x && box.x + box.width >= other.x) {
      return true;
    }
  }
  return false;
}

// The label positions in the order they are tried.
int PositionsToTry(LabelPosition chosen, LabelPosition* positions) {
  // positions must have room for 4 entries. An explicit choice is the only one tried.
  if (chosen != LabelPosition::Auto) {
    positions[0] = chosen;
    return 1;
  }
  positions[0] = LabelPosition::Right;
  positions[1] = LabelPosition::Left;
  positions[2] = LabelPosition::Below;
  positions[3] = LabelPosition::Above;
  return 4;
}

// Places the label of a record whose place lies in the map area; e is the table entry to fill.
void PlaceLabel(const PlaceRecord& record, int16_t x, int16_t y, int16_t& e) {
  const command::Settings& settings = command::commandState.settings;
  const int labelLength = static_cast<int>(std::strlen(record.label));
  const int width = kGlyphWidth * labelLength;
  LabelPosition positions[4];
  const int count = PositionsToTry(record.position, positions);
  // The first position that passes wins. When none passes, nothing is drawn (not even the marker),
  // and neither e nor the table changes.
  for (int i = 0; i < count; ++i) {
    const LabelBox box = LabelAt(positions[i], x, y, width, record.labelHeight);
    if (!InsideMapArea(box)) continue;
    // Overlap with earlier labels is tested only while cities are shown, because only then are
    // labels recorded.
    if (settings.showCities && TouchesEarlierLabel(box)) continue;
    if (labelLength == 0) continue;
    PlaceEntry& entry = placesState.placeTable[e];
    entry.labelX = box.x;
    entry.labelY = box.y;
    entry.font = record.font;
    entry.colour = record.colour;
    entry.labelLength = static_cast<uint8_t>(labelLength);
    entry.clockKind = record.clockKind;
    entry.zoneIndex = record.zoneIndex;
    if (record.clockKind != ClockKind::None) {
      placesState.clocksPresent = true;
      // nameLength includes the gap, so the clock starts one blank after the name. For "Oslo",
      // nameLength 10 gives clockX = box.x + 80 - 40, which is column 5.
      entry.clockX =
          static_cast<int16_t>(box.x + kGlyphWidth * record.nameLength - kGlyphWidth * kClockChars);
    }
    if (settings.showCities) placesState.labels[placesState.labelCount++] = box;
    DrawPlace(settings.showMarks, settings.showCities, record.latitude, record.longitude,
              record.label, box.x, box.y, record.font, record.colour);
    // e moves to the next free entry. HandlePlaceRecord keeps it at or below kMaxPlaces.
    ++e;
    return;
  }
}

// One place record in line, entered into the current slot and, when it is placed, into entry e.
void HandlePlaceRecord(const char* line, int16_t& e) {
  command::SplitFields(line);
  PlaceSlot& slot = placesState.placeSlots[placesState.slotIndex];
  // The slot's coordinates are written before they are checked. A failed field leaves 0 there, but
  // slotIndex does not advance, so the next record overwrites that slot.
  const bool latitudeRead = FieldReal(command::fields[1].text, slot.latitude);
  const bool longitudeRead = FieldReal(command::fields[2].text, slot.longitude);
  if (!latitudeRead || !longitudeRead) return;
  PlaceRecord record{};
  const int after = JoinName(record.label, kPlaceNameLength + 1);  // at most 80 characters
  // A first copy of the name. It is replaced at the end by the full label.
  std::snprintf(slot.name, sizeof slot.name, "%s", record.label);
  // Defaults are colour 7, font 2, 8-pixel labels, automatic position and no clock. Only an
  // options field directly after the name changes them.
  record.colour = 7;
  record.font = 2;
  record.labelHeight = 8;
  record.position = LabelPosition::Auto;
  record.clockKind = ClockKind::None;
  if (after <= command::kFieldCount && IsOptionsField(command::fields[after].text)) {
    ApplyOptions(command::fields[after].text, record);
    // A zone is read only from the field right after the options.
    if (after < command::kFieldCount && !FieldEmpty(command::fields[after + 1].text)) {
      ApplyZone(command::fields[after + 1].text, record);
    }
  }
  // The first record whose coordinates convert becomes the observer's place, even when it is off
  // the screen. Its degrees are stored as radians, taken before PlacePixel wraps the longitude.
  if (placesState.firstPlace) {
    std::snprintf(placesState.homePlaceName, sizeof placesState.homePlaceName, "%s", slot.name);
    suntime::sunState.observerLat = slot.latitude * std::numbers::pi / 180.0;
    suntime::sunState.observerLon = slot.longitude * std::numbers::pi / 180.0;
    placesState.firstPlace = false;
  }
  int16_t x = 0;
  int16_t y = 0;
  PlacePixel(slot.latitude, slot.longitude, x, y);
  // kClockGap blanks reserve the columns the clock is drawn over.
  if (record.clockKind != ClockKind::None) {
    Append(record.label, sizeof record.label, "      ");
  }
  // Counted before the zone label is added, so clockX stays relative to the name and the gap.
  record.nameLength = static_cast<int>(std::strlen(record.label));
  if (record.clockKind == ClockKind::ClockAndLabel) {
    Append(record.label, sizeof record.label, " ");
    Append(record.label, sizeof record.label,
           suntime::ZoneLabel(command::zoneTable.entries[record.zoneIndex], 0));
  }
  std::snprintf(slot.name, sizeof slot.name, "%s", record.label);
  record.latitude = slot.latitude;
  record.longitude = slot.longitude;
  // Only a pixel strictly inside the map area gets a label and a slot. The slot advances even when
  // no label position fits. Once slotIndex reaches kPlaceSlots, every later record overwrites that
  // last slot.
  if (x > 0 && x < display::state.maxX && y > 0 && y < placesState.labelBottom) {
    PlaceLabel(record, x, y, e);
    if (placesState.slotIndex < kPlaceSlots) ++placesState.slotIndex;
  }
  // Every place after the 299th shares entry kMaxPlaces, so placeCount stays at most 299.
  if (e > kMaxPlaces) e = kMaxPlaces;
}

}  // namespace

void ResetPlaces() {
  placesState = PlacesState{};
  // The slots are 1-based.
  placesState.slotIndex = 1;
}

void DrawPlaces(OverlayReader& reader) {
  const display::DisplayState& screen = display::state;
  // Labels stop above the status line, above the whole status area, or at the screen bottom,
  // depending on how much information is shown.
  switch (command::commandState.settings.infoMode) {
    case command::InfoMode::Time:
    case command::InfoMode::Sun:
      placesState.labelBottom = screen.statusLineTop;
      break;
    case command::InfoMode::Full:
      placesState.labelBottom = screen.statusAreaTop;
      break;
    case command::InfoMode::None:
      placesState.labelBottom = screen.maxY;
      break;
  }
  // The place table is 1-based. e is the next entry to fill.
  int16_t e = 1;
  placesState.slotIndex = 1;
  placesState.clocksPresent = false;
  placesState.firstPlace = true;
  placesState.labelCount = 0;
  display::state.fontIndex = 2;
  display::state.textColor = 15;
  // Reads until ReadOverlayLine brings the reader's level below 1.
  while (reader.level >= 1) {
    ReadOverlayLine(reader);
    const unsigned char first = static_cast<unsigned char>(reader.overlayLine[0]);
    // An empty line, or one starting with a character above '9', is not a place record. Other
    // lines must still convert their first two fields.
    if (first == '\0' || first > '9') continue;
    HandlePlaceRecord(reader.overlayLine, e);
  }
  // e is one past the last filled entry.
  placesState.placeCount = static_cast<int16_t>(e - 1);
}

void DrawPlace(bool mark, bool city, double lat, double lon, const char* name, int16_t labelX,
               int16_t labelY, uint8_t font, uint8_t colour) {
  int16_t x = 0;
  int16_t y = 0;
  PlacePixel(lat, lon, x, y);
  display::DisplayState& screen = display::state;
  screen.textBackground = 255;  // transparent
  screen.fontIndex = font;
  screen.textColor = colour;
  const int16_t hw = screen.markerHalfWidth;
  const int16_t hh = screen.markerHalfHeight;
  // A marker that would cross the screen edge skips its label as well.
  if (!(y > hh && y < screen.maxY - hh && x > hw && x < screen.maxX - hw)) return;
  if (mark) {
    display::DrawLine(static_cast<int16_t>(x - hw), y, static_cast<int16_t>(x + hw), y);
    display::DrawLine(x, static_cast<int16_t>(y - hh), x, static_cast<int16_t>(y + hh));
  }
  if (city && labelX > 0) display::DrawText(labelX, labelY, name);
}

void SetNoPlaceFile() {
  // no clock of a map drawn earlier may show on this one
  placesState.placeCount = 0;
  placesState.clocksPresent = false;
  std::snprintf(placesState.homePlaceName, sizeof placesState.homePlaceName, "%s", "nowhere");
  // The PC clock is taken as universal time.
  suntime::clockState.pcZoneOffsetDays = 0;
  // Zoom starts from slot 1, so it starts at latitude 0, longitude 0.
  placesState.placeSlots[1].latitude = 0;
  placesState.placeSlots[1].longitude = 0;
}

}  // namespace maps
