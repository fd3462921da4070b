// The keyword interpreter: classifies the text in `parameter` and, when asked, applies it.
#pragma once

#include <cstdint>

namespace command {

constexpr int kParameterLength = 80;
// The parameter being interpreted: a command-line word, a line of a parameter or overlay
// file, or a line typed at the prompt. At most 80 characters.
extern char parameter[kParameterLength + 1];

// Puts text into `parameter`, cut to 80 characters.
void SetParameter(const char* text);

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

constexpr int kKeywordCount = 64;
constexpr int kKeywordLength = 6;

// The keyword of a code 2..65 as stored in the table, blank-padded to six characters.
const char* KeywordText(uint8_t code);

// Classifies `parameter`: 0 not a keyword, 1 empty, 2..65 the keyword's code. With apply set
// the keyword also takes effect (settings, map selection, zones, special lines, equinox
// corrections, help, the zone list); QUIT then ends the program with exit code 50 and MAP
// with a number of 0 or less shows the map list and gives 1. With apply clear nothing changes.
uint8_t InterpretKeyword(bool apply);

}  // namespace command
