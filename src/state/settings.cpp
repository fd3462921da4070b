// The settings records and their start-up values.
#include "state/settings.h"

namespace command {

CommandState commandState;

namespace {

// The default is direct freeing, so a map change frees the lines even before the interpreter
// installs its reset.
SpecialLineReset specialLineReset = FreeSpecialLines;

}  // namespace

void ResetCommandState() {
  // Value-initialising first clears fastShading, zoomReinit and every special line (kind Free)
  // before the fields set below.
  commandState = CommandState{};
  commandState.settings = kInitialSettings;
  commandState.defaultSettings = kInitialSettings;
  commandState.mapNumber = 1;
  commandState.mainMapNumber = 1;
}

void FreeSpecialLines() {
  for (SpecialLine& line : commandState.specialLines) line = SpecialLine{};
}

void InstallSpecialLineReset(SpecialLineReset reset) {
  // Installing null brings back direct freeing, so the stored pointer is never null when
  // ResetSpecialLinesForNewMap calls it.
  specialLineReset = reset != nullptr ? reset : FreeSpecialLines;
}

void ResetSpecialLinesForNewMap() {
  specialLineReset();
}

}  // namespace command
