// Parameter files: "hmconfig.dat" after its configuration lines, and "heliomap.dat".
#include "frame/command/paramfile.h"

#include "frame/command/interpreter.h"
#include "platform/files.h"

namespace command {

namespace {
constexpr int kLineLength = 100;
}  // namespace

void ReadParameterFile(const char* name) {
  platform::File file;
  if (platform::OpenTextFile(file, name) != 0) return;
  char line[kLineLength + 1];
  int length = 0;
  // any read error simply ends the file; the lines before it have taken effect
  while (platform::ReadTextLine(file, line, sizeof line, length) == 0) {
    SetParameter(line);
    // lines of two characters or fewer are no parameters here, so a lone "?" opens no help
    if (length > 2) InterpretKeyword(true);
  }
  platform::CloseFile(file);
}

}  // namespace command
