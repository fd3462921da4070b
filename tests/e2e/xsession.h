// A virtual X server (Xvfb) for the window tests, programs started in the background on it, and
// the X tools that type into it and look at it (xdotool, ImageMagick's import).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The tools the window tests need that are not installed, separated by blanks; empty when all
// are there.
std::string MissingWindowTools();

// A program running in the background, its standard output and error going to outputPath.
// Killed when the object goes if it still runs.
class Process {
 public:
  struct Options {
    std::string folder = ".";
    std::vector<std::string> environment;  // "NAME=value"
    std::vector<std::string> unset;        // names taken out of the environment
    std::string outputPath = "/dev/null";
  };
  Process(const std::string& program, const std::vector<std::string>& args, const Options& options);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  pid_t pid() const { return pid_; }
  // Waits at most the given time for the end; true and the exit code (128 + signal when
  // killed) when it ended.
  bool Wait(double seconds, int& exitCode);

 private:
  pid_t pid_ = -1;
};

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;         // three bytes a pixel, row by row
  uint32_t At(int x, int y) const;  // 0xRRGGBB
};

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class XServer {
 public:
  XServer();  // starts Xvfb (1024x768, 24 bits, white root) on a free display number
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  bool running() const { return !display_.empty(); }
  const std::string& display() const { return display_; }
  // The environment settings that send a program's window to this server.
  std::vector<std::string> Environment() const;
  // Runs an X tool to its end (killed after timeout seconds); its exit code, or -1.
  int Tool(const std::vector<std::string>& args, std::string* output = nullptr,
           double timeout = 10);
  // The first mapped window of a process, waiting up to the given time for it; 0 when none.
  unsigned long WindowOf(pid_t pid, double seconds);
  bool Geometry(unsigned long window, WindowGeometry& geometry);
  bool TakeScreenshot(Screenshot& shot);

 private:
  pid_t server_ = -1;
  std::string display_;
};

// Waits up to the given time for a file to contain text.
bool WaitForText(const std::string& path, const std::string& text, double seconds);

}  // namespace e2e
