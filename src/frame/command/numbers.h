// Decimal real conversion shared by the keyword arguments and the map descriptor fields.
#pragma once

namespace command {

// Converts a zero-terminated text as a decimal real: leading blanks, an optional sign, digits
// with at most one decimal point (at least one digit in all, so ".5" and "5." count), then an
// optional exponent ("E" or "e", an optional sign, at least one digit), and nothing after
// that. Anything else, and a value beyond the range of a double, gives 0; there is no error.
// The text is its first length characters (a zero among them is not a number's character).
double ParseReal(const char* text, int length);
// The same for a zero-terminated text.
double ParseReal(const char* text);

}  // namespace command
