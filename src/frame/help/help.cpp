// The help module: the reader of the packed help text, the interactive help with its menu and
// topic pages, and the closing banner.
#include "frame/help/help.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "frame/help/helpdata.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "platform/textscreen.h"

namespace frame {

namespace {

constexpr uint8_t kYellow = 14;
constexpr uint8_t kLightGreen = 10;
constexpr uint8_t kLightCyan = 11;
constexpr uint8_t kBlueBackground = 16;
constexpr int kBarWidth = 79;
constexpr int kTitleBlockLines = 4;  // of which the third is shown
constexpr int kBannerLines = 3;
constexpr char kTopicFooter[] = " -------- press any key for main help menu ----";

// The built-in topic table as positions (the generated header keeps plain numbers).
constexpr std::array<HelpPosition, kHelpTopicCount> BuiltInTopics() {
  std::array<HelpPosition, kHelpTopicCount> topics{};
  for (int i = 0; i < kHelpTopicCount; ++i) {
    const uint16_t* p = helpdata::kTopicPositions[i];
    topics[static_cast<size_t>(i)] = HelpPosition{p[0], p[1], p[2]};
  }
  return topics;
}
constexpr std::array<HelpPosition, kHelpTopicCount> kBuiltInTopics = BuiltInTopics();
constexpr PackedHelp kBuiltInHelp{helpdata::kPackedText,
                                  static_cast<int>(sizeof helpdata::kPackedText),
                                  helpdata::kCodeTable, kBuiltInTopics.data()};

uint8_t ByteAt(int index) {
  // bytes are numbered from 1; past the end the stream reads as zero bits
  if (index < 1 || index > helpState.text.byteCount) return 0;
  return helpState.text.bytes[index - 1];
}

bool IsEndOfText(const char* line) {
  return static_cast<uint8_t>(line[0]) == kHelpEndOfText && line[1] == '\0';
}

// Text goes to the text screen; the banner also goes to standard output, where it stays
// after the window has closed.
void Write(const char* text) {
  if (helpState.mode == HelpMode::ClosingBanner) {
    platform::WriteOutput(text);
  } else {
    platform::WriteTextScreen(text);
  }
}

void WriteLineEnd() {
  Write(helpState.mode == HelpMode::ClosingBanner ? "\n" : "\r\n");
}

void WriteLine(const char* text) {
  Write(text);
  WriteLineEnd();
}

// Blanks up to 79 characters, for a line that is at most 78 long, so it shows as a full bar.
void PadToBar(char line[kHelpLineLength + 1]) {
  int length = static_cast<int>(std::strlen(line));
  if (length > kBarWidth - 1) return;
  while (length < kBarWidth) line[length++] = ' ';
  line[length] = '\0';
}

char ReadHelpKey() {
  char key = platform::ReadKey();
  if (key == 0) key = platform::ReadKey();  // an extended key counts as its scan code
  if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
  return key;
}

void DiscardWaitingKeys() {
  while (platform::KeyPressed()) platform::ReadKey();
}

// One topic page in the help window, from its header line up to the next header.
void ShowTopicPage(char header[kHelpLineLength + 1]) {
  const uint8_t background = helpState.background;
  platform::SetTextAttribute(background + kYellow);
  platform::ClearScreen();
  platform::SetTextAttribute(kYellow);
  PadToBar(header);
  WriteLine(header);
  platform::SetTextAttribute(background + kYellow);
  char line[kHelpLineLength + 1];
  for (;;) {
    ReadHelpLine(line);
    // the end of the text also ends a page, so a text without its last "[" line cannot hang
    if (line[0] == '[' || IsEndOfText(line)) break;
    WriteLine(line);
  }
  platform::SetTextAttribute(kYellow);
  Write(kTopicFooter);
  platform::ReadKey();  // waits for any key; it is dropped below with the rest
  ShowHelpMenu();
  DiscardWaitingKeys();  // the key that ended the page chooses no topic
}

// Clears the row the cursor is on and gives the whole screen back, cursor at its start.
void LeaveHelp(int windowTop) {
  platform::SetTextAttribute(helpState.background + kYellow);
  platform::GotoXY(1, platform::WhereY());
  const int row = windowTop + platform::WhereY() - 1;
  char blanks[kBarWidth + 1];
  std::memset(blanks, ' ', kBarWidth);
  blanks[kBarWidth] = '\0';
  Write(blanks);
  platform::SetTextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::SetTextAttribute(kYellow);
  platform::GotoXY(1, row);
}

}  // namespace

// Reads the built-in text from the start, without a call of ResetHelp first.
HelpState helpState{kBuiltInHelp, {0, 1, 0}, {0, 1, 0}, "", 0, HelpMode::Interactive, 0, 0, ""};

PackedHelp BuiltInHelp() {
  return kBuiltInHelp;
}

void ResetHelp() {
  helpState = HelpState{kBuiltInHelp, {0, 1, 0}, {0, 1, 0}, "", 0, HelpMode::Interactive, 0, 0, ""};
}

void UseHelpText(const PackedHelp& text) {
  helpState.text = text;
  GoToHelpStart();
}

void GoToHelpStart() {
  helpState.position = HelpPosition{0, 1, 0};
}

uint8_t NextHelpCode() {
  HelpPosition& p = helpState.position;
  for (;;) {
    // no bits are left past the last byte: the text has ended there
    if (p.byteIndex > helpState.text.byteCount) return kHelpEndOfText;
    const unsigned bits = static_cast<unsigned>(ByteAt(p.byteIndex)) << 8 | ByteAt(p.byteIndex + 1);
    const unsigned code = (bits >> (11 - p.bitOffset)) & 31;
    // a shift state beyond the table's three rows reads as row 0
    const int row = p.shiftState < kHelpCodeRows ? p.shiftState : 0;
    const uint8_t entry = helpState.text.codeTable[row][code];
    if (entry == kHelpEndOfText) return entry;  // no advance: the end answers for ever
    p.bitOffset = static_cast<uint16_t>(p.bitOffset + 5);
    if (p.bitOffset > 7) {
      p.bitOffset = static_cast<uint16_t>(p.bitOffset - 8);
      p.byteIndex++;
    }
    if (entry >= 5) return entry;
    p.shiftState = entry;
  }
}

void ReadHelpLine(char line[kHelpLineLength + 1]) {
  int length = 0;
  uint8_t code = NextHelpCode();
  for (; code >= 32; code = NextHelpCode()) {
    if (length < kHelpLineLength) line[length++] = static_cast<char>(code);
  }
  if (length == 0 && code != kHelpEndOfLine) line[length++] = static_cast<char>(code);
  line[length] = '\0';
}

void FormatHelpHeader(char line[kHelpLineLength + 1], int maxX, int maxY, const char* adapterName,
                      platform::Coprocessor coprocessor) {
  static const char* const kCoprocessorWords[] = {"out 80x87", " 8087", " 80287", " 80387"};
  const int type = static_cast<int>(coprocessor);
  const char* words = type >= 0 && type <= 3 ? kCoprocessorWords[type] : kCoprocessorWords[0];
  if (std::strcmp(adapterName, "EGA") == 0) {
    std::snprintf(line, kHelpLineLength + 1,
                  "  Produces 16 Color EGA/VGA/800x600 Graphics on a Hi-Res monitor with%s", words);
  } else {
    std::snprintf(line, kHelpLineLength + 1, "  Produces %dx%d Monochrome Graphics on a %s with%s",
                  maxX + 1, maxY + 1, adapterName, words);
  }
}

void ShowHelpMenu() {
  helpState.position = helpState.menuStart;
  platform::SetTextAttribute(helpState.background + kYellow);
  platform::ClearScreen();
  char line[kHelpLineLength + 1];
  FormatHelpHeader(line, helpState.maxX, helpState.maxY, helpState.adapterName,
                   platform::CoprocessorType());
  WriteLine(line);
  for (;;) {
    ReadHelpLine(line);
    if (line[0] == '[' || IsEndOfText(line)) break;
    if (line[0] == '$') {
      line[0] = ' ';
      PadToBar(line);
      std::memcpy(helpState.footer, line, sizeof helpState.footer);
    } else {
      WriteLine(line);
    }
  }
  platform::SetTextAttribute(kYellow);
  Write(helpState.footer);
}

void ShowHelp(HelpMode mode, int maxX, int maxY, const char* adapterName) {
  helpState.mode = mode;
  helpState.maxX = maxX;
  helpState.maxY = maxY;
  helpState.adapterName = adapterName != nullptr ? adapterName : "";
  helpState.background = mode == HelpMode::Interactive ? kBlueBackground : 0;
  const uint8_t background = helpState.background;
  // the whole screen, also when an error ends the program while the help's window is set
  platform::SetTextWindow(1, 1, platform::kTextColumns, platform::kTextRows);
  platform::SetTextAttribute(background + kYellow);
  platform::ClearScreen();
  GoToHelpStart();
  char line[kHelpLineLength + 1];
  ReadHelpLine(line);
  WriteLine(line);
  char shown[kHelpLineLength + 1] = "";
  for (int i = 1; i <= kTitleBlockLines; ++i) {
    ReadHelpLine(line);
    if (i == 3) std::memcpy(shown, line, sizeof shown);
  }
  platform::SetTextAttribute(background + kLightGreen);
  WriteLine(shown);
  platform::SetTextAttribute(background + kLightCyan);
  for (int i = 0; i < kBannerLines; ++i) {
    ReadHelpLine(line);
    WriteLine(line);
  }
  if (mode == HelpMode::ClosingBanner) {
    platform::SetTextAttribute(kYellow);
    WriteLineEnd();
    return;
  }
  helpState.menuStart = helpState.position;
  const int windowTop = platform::WhereY();
  platform::SetTextWindow(1, windowTop, platform::kTextColumns, platform::kTextRows);
  ShowHelpMenu();
  for (;;) {
    const char key = ReadHelpKey();
    if (key < 'A' || key > 'Z') break;
    helpState.position = helpState.text.topics[key - 'A'];
    ReadHelpLine(line);
    if (line[0] != '[') break;  // a letter without a topic leaves the help
    ShowTopicPage(line);
  }
  LeaveHelp(windowTop);
}

}  // namespace frame
