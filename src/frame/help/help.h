// The built-in help: the packed help text, its reader, the interactive help screens and the
// closing banner.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace frame {

enum class HelpMode { Interactive, ClosingBanner };

// Where the reader stands in the packed text.
struct HelpPosition {
  uint16_t shiftState;  // row of the code table in use, 0..2
  uint16_t byteIndex;   // byte holding the first bit of the next code, from 1
  uint16_t bitOffset;   // bit of that byte where the next code starts, 0 = most significant
};

constexpr int kHelpCodeRows = 3;
constexpr int kHelpCodesPerRow = 32;
constexpr int kHelpTopicCount = 26;
constexpr int kHelpLineLength = 80;
constexpr uint8_t kHelpEndOfLine = 13;
constexpr uint8_t kHelpEndOfText = 26;

// A packed help text: the bit stream, its code table and the topic of each letter A..Z.
struct PackedHelp {
  const uint8_t* bytes;
  int byteCount;
  const uint8_t (*codeTable)[kHelpCodesPerRow];
  const HelpPosition* topics;
};

struct HelpState {
  PackedHelp text;  // the built-in text unless a test put another in
  HelpPosition position;
  HelpPosition menuStart;
  char footer[kHelpLineLength + 1];  // kept from one menu page to the next
  uint8_t background;                // 16 (blue) for the interactive help, 0 for the banner
  HelpMode mode;
  int maxX, maxY;
  const char* adapterName;
};

extern HelpState helpState;

// Back to the start-up state, reading the built-in text.
void ResetHelp();
// The built-in packed text.
PackedHelp BuiltInHelp();
// Reads text from now on (tests hand in small streams of their own).
void UseHelpText(const PackedHelp& text);
// The start of the text: shift state 0, byte 1, bit 0.
void GoToHelpStart();

// The next character or control code; at the end of the text 26, again on every call.
uint8_t NextHelpCode();
// The next line, at most 80 characters. The code that ends it is not part of it, except that
// an empty line ended by a code other than 13 is that one code (at the end of the text the
// single character 26).
void ReadHelpLine(char line[kHelpLineLength + 1]);

// The menu's first line: what the screen is and which numeric coprocessor was found.
void FormatHelpHeader(char line[kHelpLineLength + 1], int maxX, int maxY, const char* adapterName,
                      platform::Coprocessor coprocessor);

// Interactive: the title block, the menu page and a page for each topic letter typed, until a
// key that chooses no topic. Closing banner: the title block only, also written to standard
// output so that it stays in the terminal.
void ShowHelp(HelpMode mode, int maxX, int maxY, const char* adapterName);
// The menu page inside the help window, from the menu start; used by ShowHelp.
void ShowHelpMenu();

}  // namespace frame
