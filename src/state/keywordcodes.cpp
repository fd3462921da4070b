// The installed keyword interpreter and zone lookup.
#include "state/keywordcodes.h"

namespace command {

namespace {

KeywordLineInterpreter keywordLineInterpreter = nullptr;
ZoneFinder zoneFinder = nullptr;

}  // namespace

void InstallKeywordLineInterpreter(KeywordLineInterpreter interpreter) {
  keywordLineInterpreter = interpreter;
}

void InstallZoneFinder(ZoneFinder finder) {
  zoneFinder = finder;
}

uint8_t InterpretKeywordLine(const char* line, bool apply) {
  return keywordLineInterpreter != nullptr ? keywordLineInterpreter(line, apply)
                                           : keyword::NotKeyword;
}

int16_t FindZoneEntry(const char* name) {
  return zoneFinder != nullptr ? zoneFinder(name) : 0;
}

}  // namespace command
