// Shared by the command language's fuzz targets: the start-up state of the command module,
// standard output out of the way, and the one keyword that would end the process.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/command/zones.h"
#include "platform/textscreen.h"
#include "state/settings.h"
#include "suntime/clock.h"

namespace command_fuzz {

// Zone and help listings would flood the fuzzer's log.
inline void SilenceOutput() {
  static bool done = false;
  if (done) return;
  done = true;
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return;
  platform::SetTextWindow(1, 1, 80, 25);
}

// The command module as start-up leaves it before the parameters are read.
inline void ResetCommand() {
  SilenceOutput();
  command::ResetCommandState();
  command::ResetZones();
  suntime::ResetClock();
  command::SetUpGmtZone();
}

// QUIT ends the process on purpose; a line that begins with it becomes XUIT.
inline void DisarmQuit(std::string& text) {
  for (size_t i = 0; i + 3 < text.size(); ++i) {
    if ((text[i] == 'Q' || text[i] == 'q') && (text[i + 1] | 0x20) == 'u' &&
        (text[i + 2] | 0x20) == 'i' && (text[i + 3] | 0x20) == 't') {
      text[i] = 'X';
    }
  }
}

// Stops the fuzzer with a crash report when an invariant does not hold.
inline void Require(bool holds) {
  if (!holds) __builtin_trap();
}

// What every keyword sequence must leave intact.
inline void CheckCommandState() {
  const command::Settings& s = command::commandState.settings;
  Require(command::zoneTable.zoneCount >= 0 && command::zoneTable.zoneCount <= command::kMaxZones);
  if (s.showLines) Require(s.latitudeLineStep != 0 && s.longitudeLineStep != 0);
  for (const command::SpecialLine& line : command::commandState.specialLines) {
    Require(static_cast<int>(line.kind) <= 2);
  }
  for (int i = 0; i <= command::zoneTable.zoneCount; ++i) {
    const suntime::TimeZone& zone = command::zoneTable.entries[i];
    Require(std::strlen(zone.zoneName) <= 7 && std::strlen(zone.standardLabel) <= 7 &&
            std::strlen(zone.daylightLabel) <= 7);
  }
}

}  // namespace command_fuzz
