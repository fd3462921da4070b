// The headless harness's script lines and key names.
#include "platform/headless/script.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ScriptEvent;
using platform::ScriptEventType;

// Copies the event's first keyCount words into a vector so a whole key sequence can be compared in
// one EXPECT_EQ.
std::vector<uint16_t> Keys(const ScriptEvent& e) {
  return {e.keys, e.keys + e.keyCount};
}

// Each name must give its word: F keys and arrows carry their number in the high byte with a zero
// low byte, and letters give their own character. "scan:59" equals "F1" and "code:27" equals
// "Esc", so a code with its own key word takes that word. F11, "scan:0", the unknown prefix "Q-"
// and the long name "Escape" give 0xFFFF.
TEST(ScriptKeys, NamesGiveBiosWords) {
  const struct {
    const char* name;
    uint16_t word;
  } cases[] = {
      {"Esc", 0x011B},     {"Enter", 0x1C0D},    {"a", 'a'},          {"X", 'X'},
      {"F1", 59 << 8},     {"F10", 68 << 8},     {"S-F5", 88 << 8},   {"C-F1", 94 << 8},
      {"A-F10", 113 << 8}, {"Up", 72 << 8},      {"C-End", 117 << 8}, {"code:65", 'A'},
      {"code:27", 0x011B}, {"scan:59", 59 << 8}, {"F11", 0xFFFF},     {"scan:0", 0xFFFF},
      {"Q-F1", 0xFFFF},    {"Escape", 0xFFFF},
  };
  // The name is streamed into the failure message so a wrong case can be found without an index.
  for (const auto& c : cases) EXPECT_EQ(platform::KeyFromName(c.name), c.word) << c.name;
}

TEST(ScriptLines, ValidEvents) {
  ScriptEvent e;
  char error[128];
  // A frame line keeps its count in number.
  ASSERT_TRUE(platform::ParseScriptLine("frame 12", e, error, sizeof error));
  EXPECT_EQ(e.type, ScriptEventType::Frame);
  EXPECT_EQ(e.number, 12);
  // Names on a key line are separated by spaces and read in order, one word per name.
  ASSERT_TRUE(platform::ParseScriptLine("key Esc F1 x", e, error, sizeof error));
  EXPECT_EQ(Keys(e), (std::vector<uint16_t>{0x011B, 59 << 8, 'x'}));
  // A line event spells its text one word per character, gives the space 0x3920 and ends with the
  // Enter word 0x1C0D.
  ASSERT_TRUE(platform::ParseScriptLine("line MAP3 now", e, error, sizeof error));
  EXPECT_EQ(Keys(e), (std::vector<uint16_t>{'M', 'A', 'P', '3', 0x3920, 'n', 'o', 'w', 0x1C0D}));
  // Two spaces: only the first separates the verb, so the second is kept and becomes a leading
  // space word. Unlike line, type adds no Enter.
  ASSERT_TRUE(platform::ParseScriptLine("type  x", e, error, sizeof error));
  EXPECT_EQ(Keys(e), (std::vector<uint16_t>{0x3920, 'x'}))
      << "the text is the rest of the line as it stands";
  // Mouse coordinates may be negative: -4 is taken as given.
  ASSERT_TRUE(platform::ParseScriptLine("mouse 320 -4", e, error, sizeof error));
  EXPECT_EQ(e.x, 320);
  EXPECT_EQ(e.y, -4);
  // wait keeps fractional seconds.
  ASSERT_TRUE(platform::ParseScriptLine("wait 1.5", e, error, sizeof error));
  EXPECT_DOUBLE_EQ(e.seconds, 1.5);
  ASSERT_TRUE(platform::ParseScriptLine("release right", e, error, sizeof error));
  EXPECT_EQ(e.type, ScriptEventType::ReleaseButton);
  ASSERT_TRUE(platform::ParseScriptLine("hold Ctrl", e, error, sizeof error));
  EXPECT_EQ(e.type, ScriptEventType::Hold);
  // Comments and blank lines still succeed, with type None, so a caller can skip them and go on.
  ASSERT_TRUE(platform::ParseScriptLine("# a comment", e, error, sizeof error));
  EXPECT_EQ(e.type, ScriptEventType::None);
  ASSERT_TRUE(platform::ParseScriptLine("   ", e, error, sizeof error));
  EXPECT_EQ(e.type, ScriptEventType::None);
}

// Each line is refused for a missing argument, an extra one, a non-number, an unknown key,
// modifier, button or verb, or a negative wait. Each refusal must also leave a non-empty message.
TEST(ScriptLines, WrongLinesAreRefused) {
  for (const char* line :
       {"frame", "frame x", "frame 1 2", "key", "key Nope", "hold Meta", "press up", "mouse 1",
        "mouse a b", "wait", "wait -1", "wait soon", "jump 3", "release"}) {
    ScriptEvent e;
    char error[128];
    EXPECT_FALSE(platform::ParseScriptLine(line, e, error, sizeof error)) << line;
    EXPECT_NE(error[0], '\0') << line << ": the message says what is wrong";
  }
}

}  // namespace
