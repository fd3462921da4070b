// Display configuration reading, graphics start-up and mode switching.
#include "display/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/pointer.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/system.h"

namespace display {

// The display state shared by every drawing file. ResetDisplay zeroes it and StartDisplay fills it
// from the configuration file and the graphics library.
DisplayState state;
// Two whole-screen buffers of kImageCapacity bytes each. StartDisplay fills mapImage from the
// blank screen, and frameImage starts as a copy of it.
DisplayImages images;

namespace {

// Reading stops after 16 lines, and later lines are ignored. The parser uses the first four of
// them.
constexpr int kConfigLinesRead = 16;
// This is also the capacity given to ReadTextLine for each line.
constexpr int kConfigLineCapacity = 256;

// Reads whole numbers one after the other across line ends, as a Pascal Read did, and can
// skip the rest of the current line.
struct NumberReader {
  // These lines are borrowed from the caller and never copied, so they must outlive the reader.
  const char* const* lines;
  int lineCount;
  // The index of the current line. With position null there is no current line: either none has
  // been entered yet, or the reader has gone past the last one.
  int line;
  const char* position;

  // Skips blanks, tabs and lines that run out, takes one blank-delimited token and parses it in
  // base 10. It fails when the lines run out, when the token has 31 characters or more, when
  // strtol stops early, or when the value lies outside low..high. For example, "12x" fails because
  // end stops at 'x'. Value and position change even on failure.
  bool NextNumber(long low, long high, long& value) {
    for (;;) {
      while (position != nullptr && (*position == ' ' || *position == '\t')) ++position;
      if (position != nullptr && *position != '\0') break;
      if (++line >= lineCount) return false;  // the file ends before the number
      position = lines[line];
    }
    char token[32];
    int n = 0;
    while (*position != '\0' && *position != ' ' && *position != '\t') {
      if (n < static_cast<int>(sizeof token) - 1) token[n++] = *position;
      ++position;
    }
    token[n] = '\0';
    char* end = nullptr;
    // strtol accepts a leading sign. A lone "-" leaves end at the token start, so the check below
    // rejects it.
    value = std::strtol(token, &end, 10);
    return n < static_cast<int>(sizeof token) - 1 && *end == '\0' && value >= low && value <= high;
  }

  // Drops whatever remains on the current line, including any unread numbers.
  void SkipLine() {
    ++line;
    position = line < lineCount ? lines[line] : nullptr;
  }
};

// The range check keeps the int16_t cast from ever wrapping.
bool ReadSigned(NumberReader& reader, int16_t& value) {
  long v = 0;
  if (!reader.NextNumber(-32768, 32767, v)) return false;
  value = static_cast<int16_t>(v);
  return true;
}

}  // namespace

// Apart from textColor, the values set after memset are 0 anyway, Replace included. ResetPointer
// returns the pointer to its unprobed start.
void ResetDisplay() {
  std::memset(&state, 0, sizeof state);
  std::memset(&images, 0, sizeof images);
  state.drawMode = DrawMode::Replace;
  state.textColor = 15;
  ResetPointer();
}

bool ParseDisplayConfig(const char* const* lines, int lineCount, DisplayConfig& config) {
  std::memset(&config, 0, sizeof config);
  if (lineCount < 1) return false;
  std::snprintf(config.adapterName, sizeof config.adapterName, "%s", lines[0]);
  NumberReader reader{lines, lineCount, 0, nullptr};
  reader.SkipLine();
  long imageSize = 0;
  // The && chain stops at the first failure, so no later number is read.
  bool ok = ReadSigned(reader, config.maxX) && ReadSigned(reader, config.maxY) &&
            ReadSigned(reader, config.graphDriver) && ReadSigned(reader, config.graphMode) &&
            reader.NextNumber(0, 65535, imageSize);
  config.imageSize = static_cast<uint16_t>(imageSize);
  reader.SkipLine();
  ok = ok && ReadSigned(reader, config.markerHalfWidth) &&
       ReadSigned(reader, config.markerHalfHeight) &&
       ReadSigned(reader, config.markerOuterHalfWidth) && ReadSigned(reader, config.halfFontHeight);
  reader.SkipLine();
  ok = ok && ReadSigned(reader, config.statusAreaTop) && ReadSigned(reader, config.statusLineTop);
  return ok;
}

void StartDisplay() {
  static char lineText[kConfigLinesRead][kConfigLineCapacity];
  const char* lines[kConfigLinesRead];
  int lineCount = 0;
  platform::File file;
  // The hint below treats error code 2 as a missing file.
  int error = platform::OpenTextFile(file, "hmconfig.dat");
  if (error == 0) {
    int length = 0;
    while (lineCount < kConfigLinesRead) {
      const int result =
          platform::ReadTextLine(file, lineText[lineCount], kConfigLineCapacity, length);
      if (result == platform::kEndOfFile) break;
      // OR-ing keeps error nonzero once any read has failed.
      error |= result;
      if (result != 0) break;
      lines[lineCount] = lineText[lineCount];
      ++lineCount;
    }
    error |= platform::CloseFile(file);
  }
  DisplayConfig config;
  // The || short-circuits, so the lines are not parsed when a file error occurred, and lines may
  // then be partly unset.
  if (error != 0 || !ParseDisplayConfig(lines, lineCount, config)) {
    platform::WriteOutputLine("Invalid HMCONFIG.DAT file.  Rerun MAPADAPT.EXE");
    // what to do about it, on standard error: where HELIOMAP looked, and how a folder is made
    char hint[1280];
    if (error == 2) {
      std::snprintf(hint, sizeof hint,
                    "No HMCONFIG.DAT in %s: start HELIOMAP in a folder that MAPADAPT prepared "
                    "(bash scripts/run.sh prepares run/ in the source folder and starts it "
                    "there).\n",
                    platform::CurrentFolder());
    } else {
      std::snprintf(hint, sizeof hint,
                    "HMCONFIG.DAT in %s is not as MAPADAPT writes it: run mapadapt there again, "
                    "for example mapadapt MCG.\n",
                    platform::CurrentFolder());
    }
    platform::WriteError(hint);
    // Halt stops the program with exit code 50, as the header states.
    platform::Halt(50);
  }
  // Only these fields come from the file. maxX, maxY and imageSize are taken from the graphics
  // library below.
  std::memcpy(state.adapterName, config.adapterName, sizeof state.adapterName);
  state.graphDriver = config.graphDriver;
  state.graphMode = config.graphMode;
  state.markerHalfWidth = config.markerHalfWidth;
  state.markerHalfHeight = config.markerHalfHeight;
  state.markerOuterHalfWidth = config.markerOuterHalfWidth;
  state.halfFontHeight = config.halfFontHeight;
  state.statusAreaTop = config.statusAreaTop;
  state.statusLineTop = config.statusLineTop;

  platform::InitGraph(state.graphDriver, state.graphMode);
  // CheckGraphics halts with code 3 if InitGraph reported an error.
  CheckGraphics("initialize");
  state.maxX = static_cast<int16_t>(platform::GetMaxX());
  state.maxY = static_cast<int16_t>(platform::GetMaxY());
  const uint32_t size = platform::ImageSize(0, 0, state.maxX, state.maxY);
  // The image must fit the 65536-byte buffers and the 16-bit imageSize, its rows must fit
  // rowOffsets, and each row must be whole bytes. For example, maxX 639 gives 640 pixels, which is
  // 80 bytes a row.
  if (size >= kImageCapacity || state.maxY >= kMaxRows || (state.maxX + 1) % 8 != 0) {
    // This RunError is reached when any one of these three conditions fails.
    platform::RunError(203);  // the mode does not fit the one-bit display state
  }
  state.imageSize = static_cast<uint16_t>(size);
  // The screen is blank here because graphics have just started, so mapImage holds a blank
  // background.
  platform::GetImage(0, 0, state.maxX, state.maxY, images.mapImage);
  // The frame starts as the same blank screen, so that the presentation at the end of
  // start-up, before any map is loaded, shows a whole blank screen.
  std::memcpy(images.frameImage, images.mapImage, state.imageSize);
  // PointerInit must come after maxX and maxY are set, because it gives the mouse its ranges from
  // them.
  PointerInit();
  EnterTextMode();
  for (bool& loaded : state.fontLoaded) loaded = false;
  // Screens of at most 321 rows get font 2, which has 8-row glyphs; taller screens get font 0,
  // which has 14 rows. For example, maxY 349 gives font 0.
  state.fontIndex = state.maxY <= 320 ? 2 : 0;
  // This needs the final maxX and maxY.
  BuildRowOffsets();
  state.textBackground = 0;
  state.textColor = 15;
}

// Text mode is restored before writing, so the message is readable. The %.30s keeps the whole line
// within its 96 bytes.
void CheckGraphics(const char* where) {
  const int code = platform::GraphResult();
  if (code == platform::kGrOk) return;
  platform::RestoreCrtMode();
  char line[96];
  std::snprintf(line, sizeof line, "graphics error number %d from %.30s", code, where);
  platform::WriteOutputLine(line);
  platform::WriteOutputLine(platform::GraphErrorMessage(code));
  platform::Halt(3);
}

// Only bit 0 of mode is used. graphicsShown stops SetGraphMode from being called again while
// graphics are already showing. After presenting the frame, frameImage is refilled from mapImage,
// so the next frame is composed on the clean background.
void SetScreenMode(int mode) {
  if (mode & 1) {
    if (!state.graphicsShown) platform::SetGraphMode(state.graphMode);
    platform::PutImage(0, 0, images.frameImage, platform::PutMode::Copy);
    CheckGraphics("setmode B");
    std::memcpy(images.frameImage, images.mapImage, state.imageSize);
  } else {
    platform::RestoreCrtMode();
  }
  state.graphicsShown = (mode & 1) != 0;
}

// Only Replace and Xor can be chosen here. DrawGlyph sets Or and And itself while it draws.
void SetDrawMode(int code) {
  state.drawMode = code == 2 ? DrawMode::Xor : DrawMode::Replace;
}

void EnterTextMode() {
  platform::RestoreCrtMode();
}

// Unlike SetScreenMode, this leaves graphicsShown unchanged.
void EnterGraphicsMode() {
  platform::SetGraphMode(state.graphMode);
}

// A row's offset is the 4 header bytes plus y times the row's bytes. For example, maxX 639 gives
// 80 bytes a row, so row 2 starts at 164. The loop also stops at kMaxRows.
void BuildRowOffsets() {
  const uint16_t rowBytes = static_cast<uint16_t>((state.maxX + 1) / 8);
  for (int y = 0; y <= state.maxY && y < kMaxRows; ++y) {
    state.rowOffsets[y] = static_cast<uint16_t>(y * rowBytes + 4);
  }
}

}  // namespace display
