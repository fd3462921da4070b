// The line scanner of the prompts: numbers read one after the other from a typed line, each
// with a default, and a mark line with a caret under every faulty number.
#pragma once

#include <cstdint>

namespace frame {

constexpr int kInputLineLength = 255;

struct ScannerState {
  // the line being scanned; the end character (code 0) follows its last character
  char inputLine[kInputLineLength + 2];
  int16_t scanPosition;                   // 1-based index of the next character to scan
  char errorMarks[kInputLineLength + 1];  // blanks and "^" under faulty positions
  bool newLine;                           // the next ReadNumber reads a new line first
};

extern ScannerState scannerState;

// Start-up values: no line, a new line to be read first.
void ResetScanner();

// Makes text (cut to 255 characters) the line being scanned, from its first character, with
// no marks; ReadNumber then reads no line of its own until EndOfInput.
void StartInputLine(const char* text);

// The next number of the current line (read from the keyboard first when a new line is due):
// the default when the line holds no further number, 0 and a mark under a faulty one (and
// under one too large for a real).
double ReadNumber(double defaultValue);

// ReadNumber taken to the nearest integer; a number outside -32768..32767 gives the default
// and a mark.
int16_t ReadInteger(int16_t defaultValue);

// A "^" under the character before the scan position, as a faulty number gets.
void MarkInputError();

// Ends the use of the current line: true when it had no faults; otherwise writes the mark
// line, indented by indent blanks, and gives false so that the caller asks again.
bool EndOfInput(int16_t indent);

}  // namespace frame
