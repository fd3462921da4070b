// The number scanner: a state table over character classes, with the actions that build the
// mantissa, the fraction and the exponent.
#include "frame/keys/scanner.h"

#include <cmath>
#include <cstring>

#include "platform/textscreen.h"
#include "suntime/trig.h"

namespace frame {

ScannerState scannerState;

namespace {

enum Class : uint8_t { Digit, Plus, Minus, Point, Exponent, Blank, End, Other };
enum Action : uint8_t {
  Nothing,
  AddDigit,
  AddFraction,
  NegateSign,
  NegateExponent,
  AddExponent,
  OneMantissa,
  UseDefault,
  Fault
};

constexpr uint8_t kEndState = 0;

struct Step {
  uint8_t next;
  Action action;
};

// Rows: states 1..8; columns: the classes in the order of the enum.
constexpr Step kTable[9][8] = {
    {},
    // 1 start
    {{2, AddDigit},
     {6, Nothing},
     {6, NegateSign},
     {7, Nothing},
     {4, OneMantissa},
     {1, Nothing},
     {kEndState, UseDefault},
     {kEndState, Fault}},
    // 2 integer digits
    {{2, AddDigit},
     {kEndState, Fault},
     {kEndState, Fault},
     {3, Nothing},
     {4, Nothing},
     {kEndState, Nothing},
     {kEndState, Nothing},
     {kEndState, Fault}},
    // 3 fraction digits
    {{3, AddFraction},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault},
     {4, Nothing},
     {kEndState, Nothing},
     {kEndState, Nothing},
     {kEndState, Fault}},
    // 4 after "e"
    {{5, AddExponent},
     {8, Nothing},
     {8, NegateExponent},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault}},
    // 5 exponent digits
    {{5, AddExponent},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Nothing},
     {kEndState, Nothing},
     {kEndState, Fault}},
    // 6 after a sign
    {{2, AddDigit},
     {kEndState, Fault},
     {kEndState, Fault},
     {7, Nothing},
     {4, OneMantissa},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault}},
    // 7 after a leading point
    {{3, AddFraction},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault},
     {4, OneMantissa},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault}},
    // 8 after the exponent's sign
    {{5, AddExponent},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault},
     {kEndState, Fault}},
};

bool IsEndCharacter(char c) {
  return c == '\0' || c == ',' || c == '/' || c == ':' || c == ';' || c == '\\';
}

Class ClassOf(char c) {
  if (c >= '0' && c <= '9') return Digit;
  if (c == '+') return Plus;
  if (c == '-') return Minus;
  if (c == '.') return Point;
  if (c == 'e' || c == 'E') return Exponent;
  if (c == ' ') return Blank;
  if (IsEndCharacter(c)) return End;
  return Other;
}

void ReadLine() {
  char line[kInputLineLength + 1];
  platform::ReadTextScreenLine(line, sizeof line);
  StartInputLine(line);
}

// Ten to the power n (n >= 0) by repeated squaring.
long double PowerOfTen(int32_t n) {
  long double result = 1;
  long double square = 10;
  while (n > 0) {
    if (n & 1) result *= square;
    square *= square;
    n >>= 1;
  }
  return result;
}

}  // namespace

void ResetScanner() {
  scannerState = ScannerState{};
  scannerState.scanPosition = 1;
  scannerState.newLine = true;
}

void StartInputLine(const char* text) {
  ScannerState& s = scannerState;
  size_t length = std::strlen(text);
  if (length > kInputLineLength) length = kInputLineLength;
  std::memcpy(s.inputLine, text, length);
  s.inputLine[length] = '\0';  // the end character
  s.inputLine[length + 1] = '\0';
  s.errorMarks[0] = '\0';
  s.scanPosition = 1;
  s.newLine = false;
}

void MarkInputError() {
  ScannerState& s = scannerState;
  size_t length = std::strlen(s.errorMarks);
  while (static_cast<int>(length) < s.scanPosition - 2 && length < kInputLineLength) {
    s.errorMarks[length++] = ' ';
  }
  if (length < kInputLineLength) s.errorMarks[length++] = '^';
  s.errorMarks[length] = '\0';
}

double ReadNumber(double defaultValue) {
  ScannerState& s = scannerState;
  if (s.newLine) ReadLine();
  // At most 255 digits: the mantissa and the divisor stay far inside a long double; the
  // exponent's digits are gathered as a real for the same reason.
  long double mantissa = 0;
  long double divisor = 1;
  double exponent = 0;
  int sign = 1;
  int exponentSign = 1;
  uint8_t state = 1;
  Action action = Nothing;
  do {
    const char c = s.inputLine[s.scanPosition - 1];
    const Step step = kTable[state][ClassOf(c)];
    action = step.action;
    const int digit = c - '0';
    switch (action) {
      case AddDigit:
        mantissa = 10 * mantissa + digit;
        break;
      case AddFraction:
        mantissa = 10 * mantissa + digit;
        divisor *= 10;
        break;
      case NegateSign:
        sign = -1;
        break;
      case NegateExponent:
        exponentSign = -1;
        break;
      case AddExponent:
        exponent = 10 * exponent + digit;
        break;
      case OneMantissa:
        mantissa = 1;
        break;
      default:
        break;
    }
    state = step.next;
    s.scanPosition++;
  } while (state != kEndState);
  // back to the character that ended the number, over blanks and one separator after it
  s.scanPosition--;
  while (s.inputLine[s.scanPosition - 1] == ' ') s.scanPosition++;
  const char ending = s.inputLine[s.scanPosition - 1];
  if (ending != '\0' && IsEndCharacter(ending)) s.scanPosition++;

  if (action == UseDefault) return defaultValue;
  if (action != Fault) {
    long double value = sign * mantissa / divisor;
    if (value != 0) {
      // beyond this every power of ten is already infinite or vanishes in a long double
      const double limited = exponent > 100000 ? 100000 : exponent;
      const long double power = PowerOfTen(suntime::RoundHalfEven(limited));
      value = exponentSign < 0 ? value / power : value * power;
    }
    const double result = static_cast<double>(value);
    if (std::isfinite(result)) return result;  // a number too large for a real is a fault
  }
  MarkInputError();
  return 0;
}

int16_t ReadInteger(int16_t defaultValue) {
  const double x = ReadNumber(defaultValue);
  if (x > -32768.4 && x < 32767.4) return static_cast<int16_t>(suntime::RoundHalfEven(x));
  MarkInputError();
  return defaultValue;
}

bool EndOfInput(int16_t indent) {
  ScannerState& s = scannerState;
  s.newLine = true;
  if (s.errorMarks[0] == '\0') return true;
  for (int i = 0; i < indent; ++i) platform::WriteTextScreen(" ");
  platform::WriteTextScreen(s.errorMarks);
  platform::WriteTextScreen("\r\n");
  return false;
}

}  // namespace frame
