// The command language's state as start-up leaves it before the parameters are read, and a
// way to run parameters through the interpreter.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "frame/command/interpreter.h"
#include "frame/command/zones.h"
#include "state/settings.h"
#include "suntime/clock.h"

namespace command_test {

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
