// The 80x25 text screen: characters with colour attributes, a text window with its cursor,
// and line input with simple editing. Coordinates are 1-based and relative to the window.
#pragma once

#include <cstdint>

namespace platform {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

struct TextCell {
  uint8_t character;
  uint8_t attribute;
};

void ClearScreen();  // clears the window with the current attribute, cursor to (1, 1)
void SetTextWindow(int x1, int y1, int x2, int y2);
void GotoXY(int x, int y);
int WhereX();
int WhereY();
void SetTextAttribute(uint8_t attribute);
uint8_t TextAttribute();
void WriteTextScreen(const char* text);  // CR, LF, BS and BEL act as on a console
// Reads a line of at most capacity - 1 characters with echo: Backspace deletes, Esc clears
// the line, Enter ends it. Returns the length.
int ReadTextScreenLine(char* buffer, int capacity);
const TextCell* TextScreenCells();  // kTextRows x kTextColumns, row by row
// The screen as 25 lines of 80 characters (code page 437 bytes), for tests and dumps.
void TextScreenLines(char lines[kTextRows][kTextColumns + 1]);

}  // namespace platform
