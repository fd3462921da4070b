// The flags of a pass of the main loop.
#include "state/passflags.h"

namespace state {

PassFlags passFlags;

void ResetPassFlags() {
  passFlags = PassFlags{};
}

}  // namespace state
