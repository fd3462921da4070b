// The settings records and their start-up values.
#include "frame/command/settings.h"

namespace command {

CommandState commandState;

void ResetCommandState() {
  commandState = CommandState{};
  commandState.settings = kInitialSettings;
  commandState.defaultSettings = kInitialSettings;
  commandState.mapNumber = 1;
  commandState.mainMapNumber = 1;
}

}  // namespace command
