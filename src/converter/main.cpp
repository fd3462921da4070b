// MAPADAPT's entry point. It never enters graphics mode, so it needs no display.
#include "converter/mapadapt.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  platform::InitPlatform(argc, argv, "mapadapt");
  converter::RunMapadapt();
}
