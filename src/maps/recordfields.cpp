// Whole-field conversions of overlay record fields.
#include "maps/recordfields.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace maps {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Moves p past decimal digits and gives how many there were.
int SkipDigits(const char*& p) {
  int count = 0;
  while (IsDigit(*p)) {
    ++p;
    ++count;
  }
  return count;
}

}  // namespace

bool FieldEmpty(const char* field) {
  // A blank first character counts as empty, so " 12" is empty.
  return field[0] == '\0' || field[0] == ' ';
}

bool FieldReal(const char* field, double& value) {
  value = 0.0;
  const char* p = field;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // std::from_chars does not accept a leading '+', so the sign is taken off first and applied to
  // the result. "-1.5e3" gives 1500, then -1500.
  const char* number = p;
  int digits = SkipDigits(p);
  if (*p == '.') {
    ++p;
    digits += SkipDigits(p);
  }
  if (digits == 0) return false;
  if (*p == 'E' || *p == 'e') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    if (SkipDigits(p) == 0) return false;
  }
  // Any trailing character fails the whole field.
  if (*p != '\0') return false;
  double parsed = 0.0;
  const auto result = std::from_chars(number, p, parsed, std::chars_format::general);
  // A value out of range gives result_out_of_range, so it fails instead of becoming infinite or
  // zero.
  if (result.ec != std::errc{} || result.ptr != p || !std::isfinite(parsed)) return false;
  value = negative ? -parsed : parsed;
  return true;
}

bool FieldInteger(const char* field, int32_t& value) {
  value = 0;
  const char* p = field;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (!IsDigit(*p)) return false;
  int64_t magnitude = 0;
  while (IsDigit(*p)) {
    magnitude = magnitude * 10 + (*p++ - '0');
    // Stopping past 2147483648 accepts "-2147483648" and keeps a long run of digits from
    // overflowing 64 bits.
    if (magnitude > int64_t{2147483648}) return false;
  }
  if (*p != '\0') return false;
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > INT32_MAX || signedValue < INT32_MIN) return false;
  value = static_cast<int32_t>(signedValue);
  return true;
}

}  // namespace maps
