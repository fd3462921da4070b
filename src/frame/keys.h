// The key commands of the main loop.
#pragma once

namespace frame {

// Acts on one key; an extended key arrives as its scan code.
void HandleKey(char key);

}  // namespace frame
