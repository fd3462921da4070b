// Key commands: one key of the main loop picks a question, a pointing mode, the map list or
// help.
#include "frame/keys.h"

#include "display/display.h"
#include "frame/heliomap.h"
#include "frame/help/help.h"
#include "frame/keys/prompts.h"
#include "maps/maplist.h"
#include "maps/measure.h"
#include "maps/overlays.h"
#include "maps/zoom.h"
#include "state/passflags.h"
#include "suntime/clock.h"

namespace frame {

// Each command answers to its upper- and lower-case letter; the prompts for F, U, T and P switch
// to text mode themselves.
void HandleKey(char key) {
  switch (key) {
    case 'F':
    case 'f':
      AskTimeStep();
      break;
    case 'U':
    case 'u':
      AskCycleInterval();
      break;
    case 'R':
    // Sets the day offset, the simulated hours, the time step and the cycle interval to zero, so
    // no offset or simulated time is left over.
    case 'r': {
      suntime::ClockState& clock = suntime::clockState;
      clock.clockOffsetDays = 0;
      clock.simStep = 0;
      clock.simHours = 0;
      clock.cycleInterval = 0;
      break;
    }
    case 'D':
    case 'd':
      maps::Measure();
      break;
    case 'Z':
    case 'z':
      maps::Zoom();
      // Tells the overlay pass to apply its keywords again once the zoom has changed the view.
      maps::overlayState.reapplyOverlayKeywords = true;
      break;
    case 'S':
    case 's':
      maps::ShowMapList();
      break;
    case 'T':
    case 't':
      AskDateTime();
      break;
    case 'P':
    case 'p':
      ParameterPrompt();
      break;
    case '/':
    case ';':
    case '?':
    case 'H':
    case 'h':
      // Mode 0 is set first because the help writes to the text screen.
      display::SetScreenMode(0);
      ShowHelp(HelpMode::Interactive, display::state.maxX, display::state.maxY,
               display::state.adapterName);
      // Clearing the flag makes the next pass draw the map again over the help's text.
      state::passFlags.mapDrawn = false;
      break;
    default:
      break;
  }
}

}  // namespace frame
