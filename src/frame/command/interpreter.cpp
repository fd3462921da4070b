// The keyword table, the classification of a parameter and the effect of each keyword.
#include "frame/command/interpreter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "display/display.h"
#include "frame/command/fields.h"
#include "frame/command/zones.h"
#include "frame/help/help.h"
#include "maps/maplist.h"
#include "platform/system.h"
#include "platform/textscreen.h"
#include "state/settings.h"
#include "suntime/clock.h"

namespace command {

char parameter[kParameterLength + 1];

namespace {

// In code order from 2; earlier entries win, so SUNA stands before SUN and TIME before TIMEB.
// Positions 2 to 6 of an entry that hold a blank accept any character.
constexpr char kKeywords[kKeywordCount][kKeywordLength + 1] = {
    "NORM  ", "REV   ", "REM   ", "LIGHT ", "DARK  ", "BLANK ", "HELP  ", "?     ",
    "MAP   ", "NOMAP ", "MAINMA", "SHOWLL", "HIDELL", "SHOWCH", "HIDECH", "NOFLAS",
    "NOBLIN", "PS2BUG", "FLICK ", "NOSCR ", "VGA   ", "SVGA  ", "SHOWVG", "SHOWSV",
    "NODISP", "ZOOMBU", "NORAM ", "USERAM", "SUNA  ", "SHOWMN", "HIDEMN", "FAST  ",
    "SLOW  ", "EQUI  ", "ZONE  ", "PCZONE", "SHOWZO", "NOLINE", "LINE  ", "TLINC ",
    "GLINC ", "GLSPE ", "TLSPE ", "CLINE ", "NOCITY", "CITY  ", "NOMARK", "MARK  ",
    "SOUND ", "QUIET ", "NOCOPY", "NONE  ", "TIME  ", "FULL  ", "SUN   ", "TIMEB ",
    "INCL  ", "DRAWL ", "DRAWC ", "DRAWA ", "QUIT  ", "CSET  ", "COL   ", "MCOLOR",
};

constexpr double kNoLines = -10.0;

// Letters a to z become A to Z; every other character stays as it is.
void UpperCaseCopy(const char* text, char* copy) {
  int i = 0;
  for (; i < kParameterLength && text[i] != '\0'; ++i) {
    copy[i] = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
  }
  copy[i] = '\0';
}

uint8_t Classify(const char* copy) {
  if (copy[0] == '\0') return keyword::Empty;
  if (copy[0] == '?') return keyword::Help;
  if (static_cast<unsigned char>(copy[0]) < '?')
    return keyword::NotKeyword;  // digits, blanks, punctuation, control codes
  // a keyword may be followed directly by more characters; only the first six count
  char padded[kKeywordLength];
  const size_t length = std::strlen(copy);
  for (size_t i = 0; i < kKeywordLength; ++i) padded[i] = i < length ? copy[i] : ' ';
  for (int entry = 0; entry < kKeywordCount; ++entry) {
    const char* key = kKeywords[entry];
    bool matches = key[0] == padded[0];
    for (int i = 1; matches && i < kKeywordLength; ++i) {
      matches = key[i] == ' ' || key[i] == padded[i];
    }
    if (matches) return static_cast<uint8_t>(entry + 2);
  }
  return keyword::NotKeyword;
}

// The nearest integer (an exact half to the even one), kept in 16 bits as a 16-bit store
// keeps it: only the low 16 bits of the integer remain.
int16_t RoundTo16Bits(double value) {
  double wrapped = std::fmod(std::nearbyint(value), 65536.0);
  if (wrapped < 0) wrapped += 65536.0;
  return static_cast<int16_t>(static_cast<uint16_t>(wrapped));
}

// The free slot with the highest number, or slot 20 when none is free.
void OccupySpecialLine(SpecialLineKind kind, double value) {
  int slot = kSpecialLineCount - 1;
  for (int i = kSpecialLineCount - 1; i >= 0; --i) {
    if (commandState.specialLines[i].kind == SpecialLineKind::Free) {
      slot = i;
      break;
    }
  }
  commandState.specialLines[slot] = SpecialLine{kind, value};
}

void ShowInteractiveHelp() {
  frame::ShowHelp(frame::HelpMode::Interactive, display::state.maxX, display::state.maxY,
                  display::state.adapterName);
  platform::WriteOutputLine("");
}

// Performs the keyword of code on the working settings; returns the code, which MAP turns
// into 1 when it has shown the map list instead of selecting a map.
uint8_t Apply(uint8_t code, const char* copy) {
  Settings& s = commandState.settings;
  switch (code) {
    case keyword::Norm:
      s.sunShift = 0;
      s.shadeStyle = ShadeStyle::Normal;
      break;
    case keyword::Rev:
      s.sunShift = 180;
      s.shadeStyle = ShadeStyle::Reverse;
      break;
    case keyword::Light:
      s.shadeStyle = ShadeStyle::Light;
      break;
    case keyword::Dark:
      s.shadeStyle = ShadeStyle::Dark;
      break;
    case keyword::Blank:
      s.shadeStyle = ShadeStyle::Blank;
      break;
    case keyword::Help:
    case keyword::Question:
      ShowInteractiveHelp();
      break;
    case keyword::Map: {
      const int16_t number = RoundTo16Bits(NumberField(copy, 1));
      if (number > 0) {
        commandState.mapNumber = number;
      } else {
        maps::ShowMapList();
        platform::GotoXY(1, 25);
        platform::WriteOutputLine("");
        code = keyword::Empty;
      }
      break;
    }
    case keyword::NoMap:
      commandState.mapNumber = 0;
      break;
    case keyword::MainMa:
      commandState.mapNumber = commandState.mainMapNumber;
      break;
    case keyword::ShowLl:
      s.showGridLabels = true;
      break;
    case keyword::HideLl:
      s.showGridLabels = false;
      break;
    case keyword::ZoomBu:
      commandState.zoomReinit = true;
      break;
    case keyword::Suna:
      s.sunAltitudeSine = std::sin(NumberField(copy, 1) * std::numbers::pi / 180.0);
      break;
    case keyword::ShowMn:
      s.showMapName = true;
      break;
    case keyword::HideMn:
      s.showMapName = false;
      break;
    case keyword::Fast:
      commandState.fastShading = true;
      break;
    case keyword::Slow:
      commandState.fastShading = false;
      break;
    case keyword::Equi:
      ReadEquinox(copy);
      break;
    case keyword::Zone:
      DefineZone(parameter);  // as given, so that the labels keep their case
      break;
    case keyword::PcZone: {
      const int16_t entry = FindZone(copy);
      if (entry != 0) zoneTable.pcZone = zoneTable.entries[entry];
      break;
    }
    case keyword::ShowZo:
      ShowZones();
      break;
    case keyword::NoLine:
      s.showLines = false;
      break;
    case keyword::Line:
    case keyword::TLinc:
    case keyword::GLinc: {
      const double step = NumberField(copy, 1);
      if (step != 0) {
        if (code != keyword::GLinc) s.latitudeLineStep = step;
        if (code != keyword::TLinc) s.longitudeLineStep = step;
      }
      s.showLines = true;
      break;
    }
    case keyword::GLSpe:
    case keyword::TLSpe:
      OccupySpecialLine(
          code == keyword::GLSpe ? SpecialLineKind::Longitude : SpecialLineKind::Latitude,
          NumberField(copy, 1));
      s.showLines = true;
      break;
    case keyword::CLine:
      FreeSpecialLines();
      break;
    case keyword::NoCity:
      s.showCities = false;
      break;
    case keyword::City:
      s.showCities = true;
      break;
    case keyword::NoMark:
      s.showMarks = false;
      break;
    case keyword::Mark:
      s.showMarks = true;
      break;
    case keyword::Sound:
      s.quiet = false;
      break;
    case keyword::Quiet:
      s.quiet = true;
      break;
    case keyword::None:
      s.infoMode = InfoMode::None;
      break;
    case keyword::Time:
    case keyword::TimeB:
      s.infoMode = InfoMode::Time;
      break;
    case keyword::Full:
      s.infoMode = InfoMode::Full;
      break;
    case keyword::Sun:
      s.infoMode = InfoMode::Sun;
      break;
    case keyword::Quit:
      platform::Halt(50);
    default:
      // REM, INCL, the drawing records (acted on by their readers) and the keywords kept
      // for the option words of earlier installations change nothing here.
      break;
  }
  return code;
}

// A change of map applies "CLINE" through this interpreter.
void ApplyClineKeyword() {
  SetParameter("CLINE");
  InterpretKeyword(true);
}

[[maybe_unused]] const bool clineResetInstalled =
    (InstallSpecialLineReset(ApplyClineKeyword), true);

}  // namespace

void SetParameter(const char* text) {
  std::snprintf(parameter, sizeof parameter, "%s", text);
}

const char* KeywordText(uint8_t code) {
  if (code < keyword::Norm || code > keyword::MColor) return "";
  return kKeywords[code - keyword::Norm];
}

uint8_t InterpretKeyword(bool apply) {
  char copy[kParameterLength + 1];
  UpperCaseCopy(parameter, copy);
  uint8_t code = Classify(copy);
  if (!apply) return code;
  code = Apply(code, copy);
  // a step of 0 would draw lines without end; with the lines on it means "none" again
  Settings& s = commandState.settings;
  if (s.showLines) {
    if (s.latitudeLineStep == 0) s.latitudeLineStep = kNoLines;
    if (s.longitudeLineStep == 0) s.longitudeLineStep = kNoLines;
  }
  return code;
}

}  // namespace command
