// The help module. The packed help text and its screens land with the help module.
#include "frame/help/help.h"

namespace frame {

void ShowHelp(HelpMode, int, int, const char*) {}

}  // namespace frame
