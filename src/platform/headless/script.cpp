// Parsing of the headless harness's input script.
#include "platform/headless/script.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/keyboard.h"

namespace platform {

namespace {

// One entry of the key-name table: a name matched without regard to case, and the BIOS word it
// stands for (scan code in the high byte, character in the low byte).
struct NamedKey {
  const char* name;
  uint16_t biosWord;
};

constexpr NamedKey kNamedKeys[] = {
    {"Esc", 0x011B},       {"Enter", 0x1C0D},  {"Space", 0x3920}, {"Tab", 0x0F09},
    {"Backspace", 0x0E08}, {"Up", 0x4800},     {"Down", 0x5000},  {"Left", 0x4B00},
    {"Right", 0x4D00},     {"Home", 0x4700},   {"End", 0x4F00},   {"PgUp", 0x4900},
    {"PgDn", 0x5100},      {"Ins", 0x5200},    {"Del", 0x5300},   {"C-Left", 0x7300},
    {"C-Right", 0x7400},   {"C-Home", 0x7700}, {"C-End", 0x7500},
};

// True only when both strings end at the same point, so a name that is merely a prefix of another,
// such as "C-" against "C-Left", does not match.
bool EqualIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b))) {
      return false;
    }
  }
  return *a == *b;
}

// Reads a whole decimal number in [low, high]; false otherwise.
bool ParseNumber(const char* text, long low, long high, long& value) {
  // An empty word is refused here, because strtol would accept it and report 0. Any character left
  // after the digits also fails the check below.
  if (*text == '\0') return false;
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return *end == '\0' && value >= low && value <= high;
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// Copies the next blank-separated word; returns the position after it.
const char* NextWord(const char* p, char* word, int size) {
  // A word longer than size - 1 characters is cut short in word, but p still moves past the whole
  // word, so the next call starts at the following word.
  p = SkipBlanks(p);
  int n = 0;
  while (*p != '\0' && *p != ' ' && *p != '\t') {
    if (n < size - 1) word[n++] = *p;
    ++p;
  }
  word[n] = '\0';
  return p;
}

// Five control and blank characters get a full word with a scan code. Every other character comes
// back with a zero high byte.
uint16_t CharacterKey(unsigned char c) {
  switch (c) {
    case 27:
      return 0x011B;
    case 13:
      return 0x1C0D;
    case 8:
      return 0x0E08;
    case 9:
      return 0x0F09;
    case ' ':
      return 0x3920;
    default:
      return c;
  }
}

bool ModifierFlag(const char* word, int& flag) {
  if (EqualIgnoringCase(word, "Shift"))
    flag = kLeftShiftFlag;
  else if (EqualIgnoringCase(word, "Ctrl"))
    flag = kCtrlFlag;
  else if (EqualIgnoringCase(word, "Alt"))
    flag = kAltFlag;
  else
    return false;
  return true;
}

bool ButtonBit(const char* word, int& bit) {
  if (EqualIgnoringCase(word, "left"))
    bit = 1;
  else if (EqualIgnoringCase(word, "right"))
    bit = 2;
  else if (EqualIgnoringCase(word, "middle"))
    bit = 4;
  else
    return false;
  return true;
}

}  // namespace

uint16_t KeyFromName(const char* name) {
  const size_t length = std::strlen(name);
  // A single character is always taken literally, so "a" or "#" never reaches the name table.
  if (length == 1) return CharacterKey(static_cast<unsigned char>(name[0]));
  for (const NamedKey& key : kNamedKeys) {
    if (EqualIgnoringCase(name, key.name)) return key.biosWord;
  }
  long n = 0;
  // The "code:" and "scan:" prefixes must be written in lower case. "scan:59" gives 59 << 8, a
  // word whose character byte is 0, which ReadKey returns as an extended key.
  if (std::strncmp(name, "code:", 5) == 0 && ParseNumber(name + 5, 1, 255, n)) {
    return CharacterKey(static_cast<unsigned char>(n));
  }
  if (std::strncmp(name, "scan:", 5) == 0 && ParseNumber(name + 5, 1, 255, n)) {
    return static_cast<uint16_t>(n << 8);
  }
  // Function keys: F1..F10 are scan codes 59..68; the Shift, Ctrl and Alt forms follow on.
  int base = 59;
  const char* f = name;
  // A two-character prefix chooses the base. For example "S-F2" sets base 84, and n = 2 gives (84
  // + 2 - 1) << 8 = 85 << 8. Any other letter before '-' is unknown at once.
  if (length > 2 && name[1] == '-') {
    switch (std::toupper(static_cast<unsigned char>(name[0]))) {
      case 'S':
        base = 84;
        break;
      case 'C':
        base = 94;
        break;
      case 'A':
        base = 104;
        break;
      default:
        return 0xFFFF;
    }
    f = name + 2;
  }
  // The number must lie in 1..10, so "F11" and "F0" give 0xFFFF.
  if ((f[0] == 'F' || f[0] == 'f') && ParseNumber(f + 1, 1, 10, n)) {
    return static_cast<uint16_t>((base + n - 1) << 8);
  }
  return 0xFFFF;
}

bool ParseScriptLine(const char* line, ScriptEvent& event, char* error, int errorSize) {
  // Zeroing the event leaves its type None, which is how blank and comment lines come back: true,
  // with nothing to do.
  std::memset(&event, 0, sizeof event);
  error[0] = '\0';
  char verb[16];
  const char* rest = NextWord(line, verb, sizeof verb);
  if (verb[0] == '\0' || verb[0] == '#') return true;
  char word[64];
  long n = 0;
  auto fail = [&](const char* why) {
    std::snprintf(error, static_cast<size_t>(errorSize), "%s", why);
    return false;
  };
  // Trailing blanks or a '#' comment after the arguments are allowed.
  auto noMore = [&](const char* p) { return *SkipBlanks(p) == '\0' || *SkipBlanks(p) == '#'; };
  if (std::strcmp(verb, "frame") == 0) {
    rest = NextWord(rest, word, sizeof word);
    if (!ParseNumber(word, 0, 1000000, n) || !noMore(rest)) return fail("frame needs one count");
    event.type = ScriptEventType::Frame;
    event.number = static_cast<int32_t>(n);
  } else if (std::strcmp(verb, "key") == 0) {
    event.type = ScriptEventType::Keys;
    for (rest = NextWord(rest, word, sizeof word); word[0] != '\0';
         rest = NextWord(rest, word, sizeof word)) {
      const uint16_t key = KeyFromName(word);
      if (key == 0xFFFF) return fail("unknown key name");
      if (event.keyCount >= kMaxScriptKeys) return fail("too many keys on one line");
      event.keys[event.keyCount++] = key;
    }
    if (event.keyCount == 0) return fail("key needs at least one key name");
  } else if (std::strcmp(verb, "type") == 0 || std::strcmp(verb, "line") == 0) {
    event.type = ScriptEventType::Keys;
    // The text is taken verbatim after exactly one blank, so further blanks, tabs and '#'
    // characters become typed keys. It stops only at the line's end.
    const char* text = *rest == ' ' ? rest + 1 : rest;  // one blank separates verb and text
    for (; *text != '\0' && *text != '\n' && *text != '\r'; ++text) {
      // One slot is kept free for the Enter word that "line" appends. So at most kMaxScriptKeys -
      // 1 characters fit. "type" with no text is accepted with keyCount 0.
      if (event.keyCount >= kMaxScriptKeys - 1) return fail("text too long for one line");
      event.keys[event.keyCount++] = CharacterKey(static_cast<unsigned char>(*text));
    }
    if (verb[0] == 'l') event.keys[event.keyCount++] = 0x1C0D;
  } else if (std::strcmp(verb, "hold") == 0 || std::strcmp(verb, "release") == 0) {
    rest = NextWord(rest, word, sizeof word);
    int flag = 0;
    if (ModifierFlag(word, flag)) {
      event.type = verb[0] == 'h' ? ScriptEventType::Hold : ScriptEventType::Release;
    } else if (verb[0] == 'r' && ButtonBit(word, flag)) {
      event.type = ScriptEventType::ReleaseButton;
    } else {
      return fail(verb[0] == 'h' ? "hold needs Shift, Ctrl or Alt"
                                 : "release needs Shift, Ctrl, Alt, left, right or middle");
    }
    if (!noMore(rest)) return fail("one name only");
    event.number = flag;
  } else if (std::strcmp(verb, "mouse") == 0) {
    long x = 0, y = 0;
    rest = NextWord(rest, word, sizeof word);
    const bool okX = ParseNumber(word, -32768, 32767, x);
    rest = NextWord(rest, word, sizeof word);
    if (!okX || !ParseNumber(word, -32768, 32767, y) || !noMore(rest)) {
      return fail("mouse needs X and Y");
    }
    event.type = ScriptEventType::Mouse;
    event.x = static_cast<int32_t>(x);
    event.y = static_cast<int32_t>(y);
  } else if (std::strcmp(verb, "press") == 0) {
    rest = NextWord(rest, word, sizeof word);
    int bit = 0;
    if (!ButtonBit(word, bit) || !noMore(rest)) return fail("press needs left, right or middle");
    event.type = ScriptEventType::Press;
    event.number = bit;
  } else if (std::strcmp(verb, "wait") == 0) {
    rest = NextWord(rest, word, sizeof word);
    char* end = nullptr;
    const double seconds = std::strtod(word, &end);
    // The negated range test also rejects a NaN result, and word[0] rejects an empty word, which
    // strtod would read as 0.
    if (word[0] == '\0' || *end != '\0' || !(seconds >= 0 && seconds <= 1e7) || !noMore(rest)) {
      return fail("wait needs a number of seconds");
    }
    event.type = ScriptEventType::Wait;
    event.seconds = seconds;
  } else {
    return fail("unknown event");
  }
  return true;
}

}  // namespace platform
