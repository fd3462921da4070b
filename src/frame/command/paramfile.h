// Parameter files: keyword lines read from a text file at start-up.
#pragma once

namespace command {

// Applies the keyword lines of the named file in their order. Only the first 100 characters
// of a line are read and the first 80 of them interpreted; lines of two characters or fewer
// are skipped. A missing file, or a read error part-way, ends the reading silently.
void ReadParameterFile(const char* name);

}  // namespace command
