// Key commands. The commands and the prompt land with the key-command module.
#include "frame/keys.h"

namespace frame {

void HandleKey(char) {}

}  // namespace frame
