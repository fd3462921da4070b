// DOS keys from SDL keyboard events: the BIOS words a PC keyboard would have put in its buffer.
// Only the window back-end includes this file.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

// The BIOS word (scan code high, character low) of a pressed key that types no text of its
// own: Enter, Esc, Backspace, Tab, function and cursor keys with their Shift/Ctrl/Alt forms,
// Ctrl+letter. 0 when the key is left to the text event or has no DOS form.
uint16_t DosKeyForSdlKey(SDL_Keycode key, uint16_t modifiers);

// Whether text typed with these modifiers held is a command (Ctrl, left Alt) rather than
// characters; AltGr (right Alt) still types.
bool ModifiersSuppressText(uint16_t modifiers);

// Splits UTF-8 text into code page 437 characters, in order, leaving out characters that have
// no code page 437 form and control characters. Returns how many were stored.
int CodePage437FromUtf8(const char* utf8, uint8_t* out, int capacity);

// The BIOS word for a typed character: the space bar keeps its scan code as on a PC.
uint16_t DosKeyForCharacter(uint8_t character);

// The BIOS shift-state bits for the SDL modifier state.
uint8_t BiosShiftFlags(uint16_t modifiers);

}  // namespace platform
