// Values inside a parameter: the number attached to a keyword, and the split of a text into
// fields with the separator that came before each.
#pragma once

namespace command {

constexpr int kFieldCount = 20;
constexpr int kFieldLength = 20;

// The fields of the last split, numbered 1..20 (entry 0 is never used), each at most 20
// characters; fields beyond the last one are empty texts. An empty field's first character
// is the terminator, which compares below every printable character just as a blank does in
// the tests readers make of a field's first character (below "9", not "!").
extern char fields[kFieldCount + 1][kFieldLength + 1];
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

}  // namespace command
