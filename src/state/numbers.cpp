// Decimal real and integer conversions.
#include "state/numbers.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace command {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Skips a run of digits before end and gives how many there were.
int SkipDigits(const char*& p, const char* end) {
  int count = 0;
  while (p < end && IsDigit(*p)) {
    ++p;
    ++count;
  }
  return count;
}

}  // namespace

double ParseReal(const char* text, int length) {
  const char* p = text;
  // A zero or negative length gives an empty range, so nothing is read and the result is 0.
  const char* const end = text + (length > 0 ? length : 0);
  auto at = [&](char c) { return p < end && *p == c; };
  while (at(' ')) ++p;
  const bool negative = at('-');
  // The sign is skipped here and applied at the end, so from_chars, which takes no leading "+",
  // sees only the unsigned part.
  if (at('+') || at('-')) ++p;
  const char* number = p;  // what the library conversion sees: no blanks, no sign
  int digits = SkipDigits(p, end);
  if (at('.')) {
    ++p;
    digits += SkipDigits(p, end);
  }
  // A text with no digits, such as "." or "-", gives 0.
  if (digits == 0) return 0.0;
  if (at('E') || at('e')) {
    ++p;
    if (at('+') || at('-')) ++p;
    if (SkipDigits(p, end) == 0) return 0.0;
  }
  // Anything left over rejects the whole text: "5 " and "5x" both give 0.
  if (p != end) return 0.0;
  double value = 0.0;
  const auto result = std::from_chars(number, p, value, std::chars_format::general);
  // A value beyond the range of a double makes from_chars report an error, which also gives 0.
  if (result.ec != std::errc{} || result.ptr != p) return 0.0;
  return negative ? -value : value;
}

double ParseReal(const char* text) {
  return ParseReal(text, static_cast<int>(std::strlen(text)));
}

uint16_t IntegerOfField(const char* text, int length) {
  const char* p = text;
  const char* const end = text + (length > 0 ? length : 0);
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == end || !IsDigit(*p)) return 0;
  long value = 0;
  while (p < end && IsDigit(*p)) {
    value = value * 10 + (*p++ - '0');
    // The check after each digit keeps the value small: "65536" gives 0 as soon as its last digit
    // is read.
    if (value > 65535) return 0;
  }
  // A sign is allowed, but a minus only with zero: "+7" gives 7, "-0" gives 0 and "-7" gives 0.
  if (p != end || (negative && value != 0)) return 0;
  return static_cast<uint16_t>(value);
}

uint16_t IntegerOfField(const char* text) {
  return IntegerOfField(text, static_cast<int>(std::strlen(text)));
}

}  // namespace command
