// The codes of the command language's keywords, and the two services of the keyword
// interpreter and the zone table that the overlay pass needs: the interpreter and the zone
// lookup sit in the frame, above the maps that read overlay files, so they install themselves
// here as the program loads (a static initialiser in each), and a program without them gets
// "not a keyword" and no zone.
#pragma once

#include <cstdint>

namespace command {

// Keyword codes: the position in the keyword table plus 1. Callers that act on a code of
// their own (the prompt, the overlay pass) compare against these.
namespace keyword {
enum Code : uint8_t {
  NotKeyword = 0,
  Empty = 1,  // also what MAP gives after it has shown the map list
  // named after the keywords they stand for
  Norm = 2,
  Rev,
  Rem,
  Light,
  Dark,
  Blank,
  Help,
  Question,
  Map,
  NoMap,
  MainMa,
  ShowLl,
  HideLl,
  ShowCh,
  HideCh,
  NoFlas,
  NoBlin,
  Ps2Bug,
  Flick,
  NoScr,
  Vga,
  Svga,
  ShowVg,
  ShowSv,
  NoDisp,
  ZoomBu,
  NoRam,
  UseRam,
  Suna,
  ShowMn,
  HideMn,
  Fast,
  Slow,
  Equi,
  Zone,
  PcZone,
  ShowZo,
  NoLine,
  Line,
  TLinc,
  GLinc,
  GLSpe,
  TLSpe,
  CLine,
  NoCity,
  City,
  NoMark,
  Mark,
  Sound,
  Quiet,
  NoCopy,
  None,
  Time,
  Full,
  Sun,
  TimeB,
  Incl,
  DrawL,
  DrawC,
  DrawA,
  Quit,
  CSet,
  Col,
  MColor = 65,
};
}  // namespace keyword

// Classifies a line (at most 80 characters are taken) and, with apply set, lets it take
// effect, as the interpreter does with a parameter; gives the keyword code.
using KeywordLineInterpreter = uint8_t (*)(const char* line, bool apply);
// The zone-table entry of a zone name, 0 when there is none.
using ZoneFinder = int16_t (*)(const char* name);

void InstallKeywordLineInterpreter(KeywordLineInterpreter interpreter);
void InstallZoneFinder(ZoneFinder finder);

// Through the installed services; before the installation every line is no keyword and no
// zone is found.
uint8_t InterpretKeywordLine(const char* line, bool apply);
int16_t FindZoneEntry(const char* name);

}  // namespace command
