// The built-in help: the interactive help screens and the closing banner.
#pragma once

namespace frame {

enum class HelpMode { Interactive, ClosingBanner };

void ShowHelp(HelpMode mode, int maxX, int maxY, const char* adapterName);

}  // namespace frame
