// The command language's state as start-up leaves it before the parameters are read, and a
// way to run parameters through the interpreter.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "frame/command/interpreter.h"
#include "frame/command/zones.h"
#include "platform/system.h"
#include "state/settings.h"
#include "suntime/clock.h"

namespace command_test {

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // HELP shows its screens and waits for a key: with no script, the headless keyboard
    // answers Esc, which leaves the help
    setenv("HELIOMAP_VIDEO", "headless", 1);
    unsetenv("HELIOMAP_SCRIPT");
    unsetenv("HELIOMAP_OUT");
    static char programName[] = "unit_tests";
    static char* argv[] = {programName, nullptr};
    platform::InitPlatform(1, argv, "unit_tests");
    command::ResetCommandState();
    command::ResetZones();
    suntime::ResetClock();
    command::SetUpGmtZone();
  }

  // Interprets one parameter as a command-line word is interpreted.
  static uint8_t Interpret(const char* text, bool apply = true) {
    command::SetParameter(text);
    return command::InterpretKeyword(apply);
  }
  static void InterpretAll(std::initializer_list<const char*> texts) {
    for (const char* text : texts) Interpret(text);
  }

  static command::Settings& Working() { return command::commandState.settings; }
};

}  // namespace command_test
