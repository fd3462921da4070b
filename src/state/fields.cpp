// The number of a keyword and the field split shared by keywords, prompts and overlay lines.
#include "state/fields.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace command {

Field fields[kFieldCount + 1];
char fieldSeparators[kFieldCount + 1];

namespace {

constexpr int kCollectLength = 255;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// An optional "-" and then digits with at most one decimal point, at least one digit in
// all; anything else gives 0.
double DecimalValue(const char* text, int length) {
  int position = 0;
  if (position < length && text[position] == '-') ++position;
  int digits = 0;
  int points = 0;
  for (int i = position; i < length; ++i) {
    if (IsDigit(text[i])) {
      ++digits;
    } else if (text[i] == '.' && points == 0) {
      ++points;
    } else {
      return 0.0;
    }
  }
  if (digits == 0) return 0.0;
  double value = 0.0;
  const auto result = std::from_chars(text, text + length, value, std::chars_format::fixed);
  if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return value;
}

}  // namespace

bool IsSeparator(char c) {
  return static_cast<unsigned char>(c) <= 32 || c == '/' || c == ':';
}

double NumberField(const char* text, int n) {
  char collected[kCollectLength + 1];
  int length = 0;
  int field = n;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '/') --field;
    if (field == 1 && (IsDigit(*p) || *p == '-' || *p == '.') && length < kCollectLength) {
      collected[length++] = *p;
    }
  }
  collected[length] = '\0';
  return DecimalValue(collected, length);
}

void SplitFields(const char* text) {
  for (Field& f : fields) {
    std::memset(f.text, 0, sizeof f.text);
    std::memset(f.text, ' ', kEmptyFieldBlanks);
    f.length = 0;
  }
  std::memset(fieldSeparators, ' ', sizeof fieldSeparators);
  int field = 1;
  bool inSeparators = true;
  for (int i = 0; text[i] != '\0'; ++i) {
    if (IsSeparator(text[i])) {
      if (!inSeparators && field < kFieldCount) ++field;
      inSeparators = true;
    } else {
      if (inSeparators) {
        fieldSeparators[field] = i == 0 ? ' ' : text[i - 1];
        inSeparators = false;
      }
      Field& f = fields[field];
      if (f.length < kFieldLength) {
        f.text[f.length++] = text[i];
        // the blanks an empty field holds end where its characters end
        if (f.length < kEmptyFieldBlanks) f.text[f.length] = '\0';
      }
    }
  }
}

}  // namespace command
