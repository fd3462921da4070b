// Any bytes as the parameter file "heliomap.dat".
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command_fuzz_support.h"
#include "frame/command/paramfile.h"

namespace {

// The file's path in a folder of its own, so it never meets the user's files; the working
// folder stays where the fuzzer keeps its corpus.
const std::string& ScratchFile() {
  static std::string path;
  if (path.empty()) {
    char pattern[] = "/tmp/heliomap-fuzz-paramfile-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    path = std::string(pattern) + "/heliomap.dat";
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  command_fuzz::ResetCommand();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  command_fuzz::DisarmQuit(bytes);
  FILE* file = std::fopen(ScratchFile().c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  command::ReadParameterFile(ScratchFile().c_str());
  command_fuzz::CheckCommandState();
  return 0;
}
