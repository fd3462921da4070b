// Turning SDL key and text events into the BIOS words of a PC keyboard.
#include "platform/sdl/sdl_keys.h"

#include "platform/keyboard.h"

namespace platform {

namespace {

// Scan codes of the function keys F1: plain, Shift, Ctrl and Alt; F2..F10 follow on.
constexpr int kF1Plain = 59;
constexpr int kF1Shift = 84;
constexpr int kF1Ctrl = 94;
constexpr int kF1Alt = 104;

// One cursor key: the scan codes it reports plain and with Ctrl, matched by its own key or, with
// Num Lock off, by its keypad twin.
struct CursorKey {
  SDL_Keycode key;
  SDL_Keycode keypad;  // the keypad key that acts the same with Num Lock off
  uint8_t scan;
  uint8_t ctrlScan;  // 0: Ctrl gives the plain scan code
};

// Searched in order by DosKeyForSdlKey; an entry whose ctrlScan is 0 reports the same scan code
// with or without Ctrl.
constexpr CursorKey kCursorKeys[] = {
    {SDLK_UP, SDLK_KP_8, 72, 0},       {SDLK_DOWN, SDLK_KP_2, 80, 0},
    {SDLK_LEFT, SDLK_KP_4, 75, 115},   {SDLK_RIGHT, SDLK_KP_6, 77, 116},
    {SDLK_HOME, SDLK_KP_7, 71, 119},   {SDLK_END, SDLK_KP_1, 79, 117},
    {SDLK_PAGEUP, SDLK_KP_9, 73, 132}, {SDLK_PAGEDOWN, SDLK_KP_3, 81, 118},
    {SDLK_INSERT, SDLK_KP_0, 82, 0},   {SDLK_DELETE, SDLK_KP_PERIOD, 83, 0},
};

// Unicode of code page 437's characters 0x80..0xFF.
constexpr uint16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Packs a scan code into the high byte with a zero character byte; for example scan 72 gives 72 <<
// 8 = 0x4800.
uint16_t ExtendedKey(int scan) {
  return static_cast<uint16_t>(scan << 8);
}

// Decodes one UTF-8 sequence at p; returns its length (at least 1) and the code point, or
// 0xFFFFFFFF for a malformed sequence.
int DecodeUtf8(const unsigned char* p, uint32_t& codePoint) {
  int length = 1;
  if (p[0] < 0x80) {
    codePoint = p[0];
    return 1;
  }
  // The lead byte's top bits give the sequence length and its low bits the first payload bits:
  // 110xxxxx for two bytes, 1110xxxx for three, 11110xxx for four; a stray continuation byte or
  // any other lead takes the else branch and is skipped one byte at a time.
  if ((p[0] & 0xE0) == 0xC0) {
    length = 2;
    codePoint = p[0] & 0x1Fu;
  } else if ((p[0] & 0xF0) == 0xE0) {
    length = 3;
    codePoint = p[0] & 0x0Fu;
  } else if ((p[0] & 0xF8) == 0xF0) {
    length = 4;
    codePoint = p[0] & 0x07u;
  } else {
    codePoint = 0xFFFFFFFF;
    return 1;
  }
  // Each continuation byte must look like 10xxxxxx and adds six bits. On a bad byte the returned
  // length stops before it, so the caller reads that byte again as the start of the next sequence.
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      codePoint = 0xFFFFFFFF;
      return i;  // the terminating NUL also stops here
    }
    codePoint = codePoint << 6 | (p[i] & 0x3Fu);
  }
  return length;
}

}  // namespace

uint16_t DosKeyForSdlKey(SDL_Keycode key, uint16_t modifiers) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  // Keys whose BIOS word is fixed whatever the modifiers; both Enter keys give the same word, scan
  // code in the high byte and character in the low.
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 0x1C0D;
    case SDLK_ESCAPE:
      return 0x011B;
    case SDLK_BACKSPACE:
      return 0x0E08;
    case SDLK_TAB:
      return 0x0F09;
    default:
      break;
  }
  // Relies on SDLK_F1..SDLK_F10 being consecutive. Alt wins over Ctrl and Ctrl over Shift; for
  // example Shift+F3 gives 84 + 2 = 86, so the word 0x5600.
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    const int base = alt ? kF1Alt : ctrl ? kF1Ctrl : shift ? kF1Shift : kF1Plain;
    return ExtendedKey(base + static_cast<int>(key - SDLK_F1));
  }
  const bool numLock = (modifiers & KMOD_NUM) != 0;
  for (const CursorKey& c : kCursorKeys) {
    // With Num Lock on, a keypad key matches no entry and ends in the final return 0, leaving it
    // to the text event.
    if (key == c.key || (key == c.keypad && !numLock)) {
      return ExtendedKey(ctrl && c.ctrlScan != 0 ? c.ctrlScan : c.scan);
    }
  }
  // Ctrl+letter gives the control character 1..26 with a zero scan byte, e.g. Ctrl+C gives 3; with
  // Alt also held no word is made.
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) {
    return static_cast<uint16_t>(key - SDLK_a + 1);
  }
  return 0;
}

bool ModifiersSuppressText(uint16_t modifiers) {
  return (modifiers & (KMOD_CTRL | KMOD_LALT)) != 0;
}

int CodePage437FromUtf8(const char* utf8, uint8_t* out, int capacity) {
  int count = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  // Stops at the terminating NUL or when out holds capacity bytes, whichever comes first; out is
  // not NUL-terminated.
  while (*p != 0 && count < capacity) {
    uint32_t codePoint = 0;
    p += DecodeUtf8(p, codePoint);
    if (codePoint >= 0x20 && codePoint < 0x7F) {
      out[count++] = static_cast<uint8_t>(codePoint);
      continue;
    }
    // Anything else, including the 0xFFFFFFFF of a malformed sequence, is stored only if found in
    // kUpperHalf, as 0x80 plus its index; otherwise it is dropped.
    for (int i = 0; i < 128; ++i) {
      if (kUpperHalf[i] == codePoint) {
        out[count++] = static_cast<uint8_t>(0x80 + i);
        break;
      }
    }
  }
  return count;
}

// Space gets scan byte 0x39 with character 0x20; every other character has a zero scan byte.
uint16_t DosKeyForCharacter(uint8_t character) {
  return character == ' ' ? 0x3920 : character;
}

// Shift is split into left and right, while Ctrl and Alt each set one flag for either side.
uint8_t BiosShiftFlags(uint16_t modifiers) {
  uint8_t flags = 0;
  if (modifiers & KMOD_RSHIFT) flags |= kRightShiftFlag;
  if (modifiers & KMOD_LSHIFT) flags |= kLeftShiftFlag;
  if (modifiers & KMOD_CTRL) flags |= kCtrlFlag;
  if (modifiers & KMOD_ALT) flags |= kAltFlag;
  return flags;
}

}  // namespace platform
