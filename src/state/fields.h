// Values inside a parameter: the number attached to a keyword, and the split of a text into
// fields with the separator that came before each.
#pragma once

#include <cstdint>
#include <string_view>

namespace command {

constexpr int kFieldCount = 20;
constexpr int kFieldLength = 20;
constexpr int kEmptyFieldBlanks = 6;

// One field of a split: its characters are text[0..length-1], followed by a zero. An empty
// field (length 0) still holds blanks in its first six character positions, so a reader that
// tests a field's first character sees a blank there, never a stray character of an earlier
// split.
struct Field {
  uint8_t length;
  char text[kFieldLength + 1];
};

// The fields of the last split, numbered 1..20 (entry 0 is never used), each at most 20
// characters; fields beyond the last one are empty.
extern Field fields[kFieldCount + 1];
// For each field 1..20, the character right before its first character in the text: the
// last separator of the run before it; a blank for an empty field and for a first field that
// starts the text.
extern char fieldSeparators[kFieldCount + 1];

// True for the characters that separate fields: codes 0 to 32, "/" and ":".
bool IsSeparator(char c);

// The number in field n (1-based) of a text whose fields are separated by "/": the digits,
// "-" and "." of that field joined (every other character skipped) and read as an optional
// "-", digits and at most one decimal point. Anything else, or nothing, gives 0.
double NumberField(const char* text, int n);

// Splits text into `fields` and `fieldSeparators`. Runs of separators count as one and leading
// separators give no empty first field; a text of more than 20 fields has everything from the
// start of field 20 on joined into field 20 without separators, cut at 20 characters.
void SplitFields(const char* text);

// The characters of field f (1..20) of the last split.
inline std::string_view FieldText(int f) {
  return {fields[f].text, fields[f].length};
}

}  // namespace command
