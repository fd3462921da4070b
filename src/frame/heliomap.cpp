// Start-up, main loop, shutdown and exit report.
#include "frame/heliomap.h"

#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "frame/command/interpreter.h"
#include "frame/command/paramfile.h"
#include "frame/command/zones.h"
#include "frame/help/help.h"
#include "frame/keys.h"
#include "maps/loadmap.h"
#include "maps/overlays.h"
#include "maps/places.h"
#include "maps/projection.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "platform/textscreen.h"
#include "state/passflags.h"
#include "state/settings.h"
#include "suntime/clock.h"
#include "suntime/suncycle.h"
#include "suntime/trig.h"

namespace frame {

// The state shared across passes of the loop: the key of the current pass, which HandleKey
// receives and the loop tests for quitting, and the overlay fields; extraOverlayMap holds -1 after
// a reset.
FrameState frameState;

namespace {

// Rows of a three-digit code and its message, each ended by a carriage return. The report
// searches this text for the code, so the order of the rows matters.
constexpr char kExitMessages[] =
    "002File not found\r"
    "003Path not found\r"
    "004Too many open files\r"
    "005File access denied\r"
    "006Invalid file handle\r"
    "012Invalid file access code\r"
    "015Invalid drive number\r"
    "016Cannot remove current directory\r"
    "017Cannot rename across drives\r"
    "050Quit requested\r"
    "052Cannot read VGA map without VGA\r"
    "053Cannot read SVGA map without SVGA\r"
    "054Cannot enter requested video mode\r"
    "100Disk read error\r"
    "101Disk write error\r"
    "102File not assigned\r"
    "103File not open\r"
    "104File not open for input\r"
    "105File not open for output\r"
    "106Invalid numeric format\r"
    "150Disk is write protected\r"
    "151Unknown unit\r"
    "152Drive not ready\r"
    "153Unknown command\r"
    "154CRC error in data\r"
    "155Bad drive request structure length\r"
    "156Disk seek error\r"
    "157Unknown media type\r"
    "158Sector not found\r"
    "159Printer out of paper\r"
    "160Device write fault\r"
    "161Device read fault\r"
    "162Hardware failure\r"
    "200Division by zero\r"
    "201Range check error\r"
    "202Stack overflow error\r"
    "203Heap overflow error\r"
    "204Invalid pointer operation\r"
    "205Floating point overflow\r"
    "206Floating point underflow\r"
    "207Invalid floating point operation\r"
    "208Overlay Manager Not Installed\r"
    "209Overlay file read error\r"
    "255Break Pressed\r";

// Set by StartUp when ExitReport is installed and put back by ExitReport and by Shutdown, so a
// normal shutdown through Halt(0) produces no exit report.
platform::ExitProc previousExitProc = nullptr;

// Printed in place of start-up when --help or -h appears among the command words; nothing is
// reset, read or drawn before the halt.
constexpr char kUsage[] =
    "Usage: heliomap [KEYWORD ...]\n"
    "       heliomap --help | -h\n"
    "A world clock on a map: the half of the earth in daylight moves with the sun.\n"
    "Each word is a keyword of the command language, applied after the keyword lines\n"
    "of hmconfig.dat and heliomap.dat in the current folder, for example\n"
    "    heliomap REV LINE15 MAP3\n"
    "Run it in a folder prepared by \"mapadapt MCG\" (HMCONFIG.DAT, maps, fonts).\n"
    "At the map F1 or ? shows the help with every keyword and key; Esc quits.\n"
    "HELIOMAP_VIDEO=headless runs it without a window (see the manual).\n"
    "The manual: man heliomap, man mapadapt.\n";

// --help and -h begin with a character no keyword can begin with, so they cannot hide one.
bool AskedForUsage() {
  // Every word is checked before any of them is applied, so "REV --help" prints the usage without
  // applying REV.
  for (int i = 0; i < platform::CommandWordCount(); ++i) {
    const char* word = platform::CommandWord(i);
    if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) return true;
  }
  return false;
}

bool IsQuitKey(char key) {
  // 27 is the Esc key code; X is accepted in either case.
  return key == 27 || key == 'X' || key == 'x';
}

void StartUp() {
  // step 1 (platform and display libraries) is the entry point's; step 2:
  ResetFrame();
  // Each module is reset before anything reads it, so the later steps start from the same state on
  // every run.
  display::ResetDisplay();
  ResetHelp();
  command::ResetCommandState();
  command::ResetZones();
  suntime::ResetClock();
  suntime::ResetSunCycle();
  maps::ResetProjection();
  maps::ResetLoadState();
  maps::ResetPlaces();
  // step 3: every file the program opens is opened for reading only; the files service
  // opens read-only unless asked otherwise.
  display::StartDisplay();
  platform::SetTextAttribute(14);
  // Installed after the display is started because ExitReport switches the display back to text
  // mode.
  previousExitProc = platform::SetExitProc(ExitReport);
  suntime::BuildTrigTables();
  command::commandState.settings = command::kInitialSettings;
  command::commandState.zoomReinit = false;
  frameState.reapplyOverlayKeywords = false;
  // Fast shading is chosen only on a machine reported to have no coprocessor; FAST and SLOW in the
  // files below can still override it.
  command::commandState.fastShading = platform::CoprocessorType() == platform::Coprocessor::None;
  frameState.extraOverlayMap = -1;
  command::commandState.mapNumber = 1;
  command::commandState.mainMapNumber = 1;
  command::SetUpGmtZone();
  // The sources run in this order and later keywords overwrite earlier ones, so heliomap.dat
  // overrides hmconfig.dat and command words override both.
  command::ReadParameterFile("hmconfig.dat");
  command::ReadParameterFile("heliomap.dat");
  for (int i = 0; i < platform::CommandWordCount(); ++i) {
    command::SetParameter(platform::CommandWord(i));
    command::InterpretKeyword(true);
  }
  suntime::InitClock();
  // The defaults record the settings after all three sources have been applied, not
  // kInitialSettings.
  command::commandState.defaultSettings = command::commandState.settings;
  state::passFlags.mapDrawn = false;
  suntime::clockState.simStep = 0;
  display::EnterGraphicsMode();
  display::SetScreenMode(1);
  display::SetDrawMode(0);
  frameState.key = ' ';
  suntime::clockState.clockOffsetDays = 0;
  suntime::clockState.simHours = 0;
  suntime::clockState.cycleInterval = 0;
}

void MainLoop() {
  do {
    frameState.key = ' ';
    display::state.textColor = 15;
    state::passFlags.keyTailAtStart = platform::KeyboardTail();
    // Overlays are drawn only on a pass whose map is not yet drawn, and mapJustDrawn marks that
    // pass.
    state::passFlags.mapJustDrawn = !state::passFlags.mapDrawn;
    if (!state::passFlags.mapDrawn) maps::DrawOverlays();
    // A key typed while the overlays were drawing moves the keyboard tail, so the sun cycle is
    // skipped on that pass and the key is handled sooner.
    if (platform::KeyboardTail() == state::passFlags.keyTailAtStart) suntime::SunCycle();
    display::state.fontIndex = display::state.maxY > 320 ? 0 : 2;
    // A read of 0 or a blank is replaced by the next waiting key, so the pass handles the first
    // other key.
    while (platform::KeyPressed() && (frameState.key == 0 || frameState.key == ' ')) {
      frameState.key = platform::ReadKey();
    }
    if (frameState.key != ' ') HandleKey(frameState.key);
    // Keys still waiting after the simulation step are read and discarded except the last one, and
    // that key alone decides whether the loop quits.
    suntime::AdvanceSimulation();
    while (platform::KeyPressed()) frameState.key = platform::ReadKey();
  } while (!IsQuitKey(frameState.key));
}

[[noreturn]] void Shutdown() {
  display::SetScreenMode(0);
  ShowHelp(HelpMode::ClosingBanner, display::state.maxX, display::state.maxY,
           display::state.adapterName);
  platform::WriteOutputLine("");
  // The saved exit procedure is put back before Halt, so a normal end does not run ExitReport.
  platform::SetExitProc(previousExitProc);
  platform::Halt(0);
}

}  // namespace

void ResetFrame() {
  frameState = FrameState{};
  state::ResetPassFlags();
  frameState.extraOverlayMap = -1;
  previousExitProc = nullptr;
}

void RunHeliomap() {
  if (AskedForUsage()) {
    platform::WriteOutput(kUsage);
    platform::Halt(0);
  }
  StartUp();
  MainLoop();
  Shutdown();
}

void FormatExitReport(int code, char* line, int size) {
  line[0] = '\0';
  // Codes of 0 or less and 255 (break) give an empty line, which ExitReport does not write.
  if (code <= 0 || code == 255) return;
  // the key is the code with leading zeros to three digits: characters 4 to 6 of code + 10000
  char padded[16];
  // For example, code 2 gives " 10002", and the key from the fourth character is "002", which
  // matches the row "002File not found".
  std::snprintf(padded, sizeof padded, "%6d", code + 10000);
  const char* key = padded + 3;
  const char* found = std::strstr(kExitMessages, key);
  if (found == nullptr) {
    std::snprintf(line, static_cast<size_t>(size), "Abnormal end to Heliomap, Error %d ????", code);
    return;
  }
  const char* message = found + 3;
  int length = 0;
  while (static_cast<unsigned char>(message[length]) >= 32) ++length;
  std::snprintf(line, static_cast<size_t>(size), "Abnormal end to Heliomap, Error %d, %.*s", code,
                length, message);
}

void ExitReport() {
  // The previous procedure is restored first, so anything that ends the program during the report
  // does not run ExitReport again.
  platform::SetExitProc(previousExitProc);
  display::EnterTextMode();
  ShowHelp(HelpMode::ClosingBanner, display::state.maxX, display::state.maxY,
           display::state.adapterName);
  char line[128];
  FormatExitReport(platform::ExitCode(), line, sizeof line);
  if (line[0] != '\0') platform::WriteOutputLine(line);
}

}  // namespace frame
