// The installed keyword interpreter and zone lookup.
#include "state/keywordcodes.h"

namespace command {

namespace {

// Both services start null; until a module installs one, InterpretKeywordLine gives NotKeyword and
// FindZoneEntry gives 0 without calling anything.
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
  if (keywordLineInterpreter == nullptr) return keyword::NotKeyword;
  return keywordLineInterpreter(line, apply);
}

int16_t FindZoneEntry(const char* name) {
  // With no finder installed the result is 0, the same as for a name with no entry.
  return zoneFinder != nullptr ? zoneFinder(name) : 0;
}

}  // namespace command
