// Parameter files: keyword lines read from a text file at start-up.
#pragma once

namespace command {

// Applies the keyword lines of the named file; a missing file is skipped silently.
void ReadParameterFile(const char* name);

}  // namespace command
