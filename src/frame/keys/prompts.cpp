// The questions the key commands ask in text mode.
#include "frame/keys/prompts.h"

#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "frame/command/interpreter.h"
#include "frame/heliomap.h"
#include "frame/keys/scanner.h"
#include "maps/overlays.h"
#include "platform/files.h"
#include "platform/textscreen.h"
#include "state/fields.h"
#include "state/passflags.h"
#include "state/settings.h"
#include "state/zonetable.h"
#include "suntime/clock.h"

namespace frame {

namespace {

// The keywords typed at the prompt that also change the defaults.
bool AppliedTwice(uint8_t code) {
  return code == 3 || code == 5 || code == 6 || (code >= 10 && code <= 16) ||
         (code >= 30 && code <= 35) || (code >= 39 && code <= 57);
}

void Write(const char* text) {
  platform::WriteTextScreen(text);
}

void AttachExtraOverlay() {
  maps::overlayState.extraOverlayMap = -1;
  command::SplitFields(command::parameter);
  const std::string_view name = command::FieldText(2);
  std::snprintf(maps::overlayState.extraOverlayFile, sizeof maps::overlayState.extraOverlayFile,
                "%.*s", static_cast<int>(name.size()), name.data());
  if (maps::overlayState.extraOverlayFile[0] == '\0') return;
  platform::File file;
  if (platform::OpenTextFile(file, maps::overlayState.extraOverlayFile) != 0) return;
  platform::CloseFile(file);
  maps::overlayState.extraOverlayMap = command::commandState.mapNumber;
}

// Reads one number of the date line into a field, keeping where it ended.
int16_t ReadField(uint16_t current, int16_t& endPosition) {
  const int16_t value = ReadInteger(static_cast<int16_t>(current));
  endPosition = scannerState.scanPosition;
  return value;
}

// A caret under the number that ended at endPosition.
void MarkField(int16_t endPosition) {
  const int16_t position = scannerState.scanPosition;
  scannerState.scanPosition = endPosition;
  MarkInputError();
  scannerState.scanPosition = position;
}

}  // namespace

void AskTimeStep() {
  display::SetScreenMode(0);
  do {
    Write("enter scale in hours per iteration ");
    suntime::clockState.simStep = ReadNumber(0);
  } while (!EndOfInput(35));
  state::passFlags.mapDrawn = false;
}

void AskCycleInterval() {
  display::SetScreenMode(0);
  do {
    Write("enter iteration interval in seconds ");
    suntime::clockState.cycleInterval = ReadNumber(0);
  } while (!EndOfInput(35));
  state::passFlags.mapDrawn = false;
}

int16_t FullYear(int16_t year) {
  if (year >= 1900) return year;
  year = static_cast<int16_t>(year % 100);
  return static_cast<int16_t>(year > 44 ? year + 1900 : year + 2000);
}

void AskDateTime() {
  suntime::ClockState& clock = suntime::clockState;
  display::SetScreenMode(0);
  platform::ClearScreen();
  // The question starts from the moment now: a key typed before the first cycle of the run
  // would otherwise find no displayed moment yet, and the answer would be reckoned from none.
  suntime::ReadClock();
  suntime::UpdateMoments();
  suntime::DateTimeFields fields{};
  do {
    fields = suntime::DateFromDays(clock.displayMoment);
    char moment[20];
    suntime::FormatMoment(clock.displayMoment, moment);
    Write(" currently ");
    Write(moment);
    Write("\r\n enter year month(1-12) day(1-31) hours minutes seconds ");
    Write(suntime::ZoneLabel(command::zoneTable.displayZone, clock.gmtMoment));
    Write("\r\n");
    int16_t ends[6];
    int16_t year = ReadField(fields.year, ends[0]);
    const int16_t month = ReadField(fields.month, ends[1]);
    const int16_t day = ReadField(fields.day, ends[2]);
    const int16_t hours = ReadField(fields.hours, ends[3]);
    const int16_t minutes = ReadField(fields.minutes, ends[4]);
    const int16_t seconds = ReadField(fields.seconds, ends[5]);
    year = FullYear(year);
    // The calendar begins in 1945 and knows months 1..12 only, as the zone and equinox lines
    // decide too; a field the calendar cannot place is marked and the question asked again
    // rather than turned into some far-off moment.
    if (year < 1945) MarkField(ends[0]);
    if (month < 1 || month > 12) MarkField(ends[1]);
    const int16_t others[4] = {day, hours, minutes, seconds};
    for (int i = 0; i < 4; ++i) {
      if (others[i] < 0) MarkField(ends[i + 2]);
    }
    fields.year = static_cast<uint16_t>(year);
    fields.month = static_cast<uint16_t>(month);
    fields.day = static_cast<uint16_t>(day);
    fields.hours = static_cast<uint16_t>(hours);
    fields.minutes = static_cast<uint16_t>(minutes);
    fields.seconds = static_cast<uint16_t>(seconds);
  } while (!EndOfInput(0));
  clock.clockOffsetDays +=
      clock.simHours / 24 + (suntime::DaysFromDate(fields) - clock.displayMoment);
  clock.simHours = 0;
  state::passFlags.mapDrawn = false;
}

uint8_t ApplyPromptParameter() {
  command::CommandState& commands = command::commandState;
  const uint8_t code = command::InterpretKeyword(true);
  if (code == command::keyword::NotKeyword) {
    Write("Invalid parameter - enter HELP for help\r\n");
  } else if (AppliedTwice(code)) {
    const command::Settings scratch = commands.settings;
    commands.settings = commands.defaultSettings;
    command::InterpretKeyword(true);
    commands.defaultSettings = commands.settings;
    commands.settings = scratch;
  }
  if (code == command::keyword::Incl) AttachExtraOverlay();
  return code;
}

void ParameterPrompt() {
  display::SetScreenMode(0);
  platform::ClearScreen();
  do {
    Write("Enter parameter (null to end) - ");
    char line[kInputLineLength + 1];
    platform::ReadTextScreenLine(line, sizeof line);
    command::SetParameter(line);
    ApplyPromptParameter();
  } while (command::parameter[0] != '\0');
  state::passFlags.mapDrawn = false;
  frameState.key = ' ';
}

}  // namespace frame
