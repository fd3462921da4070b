// Decimal conversions of fields shared by the keyword arguments, the zone records and the map
// descriptor fields.
#pragma once

#include <cstdint>

namespace command {

// Converts a zero-terminated text as a decimal real: leading blanks, an optional sign, digits
// with at most one decimal point (at least one digit in all, so ".5" and "5." count), then an
// optional exponent ("E" or "e", an optional sign, at least one digit), and nothing after
// that. Anything else, and a value beyond the range of a double, gives 0; there is no error.
// The text is its first length characters (a zero among them is not a number's character).
double ParseReal(const char* text, int length);
// The same for a zero-terminated text.
double ParseReal(const char* text);

// The decimal integer conversion of whole fields for the 16-bit calendar fields: an optional
// sign and digits giving 0..65535; anything else gives 0. The text is its first length
// characters.
uint16_t IntegerOfField(const char* text, int length);
// The same for a zero-terminated text.
uint16_t IntegerOfField(const char* text);

}  // namespace command
