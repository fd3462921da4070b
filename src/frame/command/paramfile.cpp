// Parameter files. Their reading lands with the command language.
#include "frame/command/paramfile.h"

namespace command {

void ReadParameterFile(const char*) {}

}  // namespace command
