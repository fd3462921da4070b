// The emulated 80x25 text screen with its window, cursor and attribute.
#include "platform/textscreen.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/system.h"

namespace platform {

namespace {

TextCell& Cell(int x, int y) {
  return core.cells[y * kTextColumns + x];
}

void Touch() {
  core.textDirty = true;
  core.textChanged = true;
}

void ScrollWindowUp() {
  for (int y = core.windowY1; y < core.windowY2; ++y) {
    for (int x = core.windowX1; x <= core.windowX2; ++x) Cell(x, y) = Cell(x, y + 1);
  }
  for (int x = core.windowX1; x <= core.windowX2; ++x) {
    Cell(x, core.windowY2) = TextCell{' ', core.attribute};
  }
}

void NewLine() {
  core.cursorX = core.windowX1;
  if (core.cursorY < core.windowY2) {
    core.cursorY++;
  } else {
    ScrollWindowUp();
  }
}

void PutCharacter(uint8_t c) {
  switch (c) {
    case '\r':
      core.cursorX = core.windowX1;
      return;
    case '\n':
      NewLine();
      return;
    case 8:
      if (core.cursorX > core.windowX1) core.cursorX--;
      return;
    case 7:
      return;  // the bell stays silent
    default:
      Cell(core.cursorX, core.cursorY) = TextCell{c, core.attribute};
      if (++core.cursorX > core.windowX2) NewLine();
  }
}

}  // namespace

void ClearScreen() {
  for (int y = core.windowY1; y <= core.windowY2; ++y) {
    for (int x = core.windowX1; x <= core.windowX2; ++x) Cell(x, y) = TextCell{' ', core.attribute};
  }
  core.cursorX = core.windowX1;
  core.cursorY = core.windowY1;
  Touch();
}

void SetTextWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kTextColumns || y2 > kTextRows || x1 > x2 || y1 > y2) return;
  core.windowX1 = x1 - 1;
  core.windowY1 = y1 - 1;
  core.windowX2 = x2 - 1;
  core.windowY2 = y2 - 1;
  core.cursorX = core.windowX1;
  core.cursorY = core.windowY1;
}

void GotoXY(int x, int y) {
  const int ax = core.windowX1 + x - 1;
  const int ay = core.windowY1 + y - 1;
  if (ax < core.windowX1 || ax > core.windowX2 || ay < core.windowY1 || ay > core.windowY2) return;
  core.cursorX = ax;
  core.cursorY = ay;
  core.textDirty = true;
}

int WhereX() {
  return core.cursorX - core.windowX1 + 1;
}
int WhereY() {
  return core.cursorY - core.windowY1 + 1;
}

void SetTextAttribute(uint8_t attribute) {
  core.attribute = attribute;
}
uint8_t TextAttribute() {
  return core.attribute;
}

void WriteTextScreen(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) PutCharacter(static_cast<uint8_t>(*p));
  Touch();
}

int ReadTextScreenLine(char* buffer, int capacity) {
  int length = 0;
  buffer[0] = '\0';
  if (capacity <= 0) return 0;
  WriteTextScreenDump();
  for (;;) {
    if (!KeyPressed()) {
      const InputState state = core.backend->inputState();
      if (state == InputState::Closing) break;
      if (state == InputState::Exhausted) {
        if (++core.exhaustedReads > 100) {
          WriteError("heliomap: the input script is used up; stopping\n");
          ExitProcess(97);
        }
        break;
      }
      Idle();
      continue;
    }
    const char c = ReadKey();
    if (c == 0) {
      ReadKey();  // function and cursor keys do not edit
      continue;
    }
    if (c == '\r') break;
    if (c == 8) {
      if (length > 0) {
        length--;
        WriteTextScreen("\b \b");
      }
    } else if (c == 27) {
      while (length > 0) {
        length--;
        WriteTextScreen("\b \b");
      }
    } else if (static_cast<uint8_t>(c) >= 32 && length < capacity - 1) {
      const char echo[2] = {c, '\0'};
      buffer[length++] = c;
      WriteTextScreen(echo);
    }
  }
  buffer[length] = '\0';
  WriteTextScreen("\r\n");
  return length;
}

const TextCell* TextScreenCells() {
  return core.cells;
}

void TextScreenLines(char lines[kTextRows][kTextColumns + 1]) {
  for (int y = 0; y < kTextRows; ++y) {
    for (int x = 0; x < kTextColumns; ++x) {
      const uint8_t c = Cell(x, y).character;
      lines[y][x] = static_cast<char>(c == 0 ? ' ' : c);
    }
    lines[y][kTextColumns] = '\0';
  }
}

void PresentTextScreen() {
  core.textDirty = false;
  core.backend->presentText(core.cells, core.cursorX, core.cursorY);
}

}  // namespace platform
