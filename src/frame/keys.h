// The key commands of the main loop.
#pragma once

namespace frame {

// Acts on one key; an extended key arrives as its scan code, so that it acts as the character
// of that code (F1 as ";", the cursor-down key as "P"). Keys without a command do nothing.
void HandleKey(char key);

}  // namespace frame
