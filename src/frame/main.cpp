// HELIOMAP's entry point.
#include "frame/heliomap.h"
#include "platform/system.h"

// The platform is set up with the arguments and the program's name before the program runs.
int main(int argc, char** argv) {
  platform::InitPlatform(argc, argv, "heliomap");
  frame::RunHeliomap();
}
