// Runs the built programs in a fresh temporary folder, headless, and reads what they leave.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  int exitCode;
  std::string output;  // standard output
  std::string errors;  // standard error
  bool timedOut = false;
};

// How a run is constrained beyond its folder, environment and arguments.
struct RunOptions {
  int interruptAfterMs = 0;  // SIGINT (Ctrl-C) after that many milliseconds
  // No file may grow beyond this many bytes (0: no limit): writes past it fail with EFBIG, as
  // on a full disk. Standard output then comes through a pipe so that it is not limited.
  long fileSizeLimit = 0;
  int timeoutMs = 0;  // the program is killed after that long and timedOut is set
  // Started by root, the program runs as the user nobody, so that file permissions count.
  bool withoutRoot = false;
};

// A fresh temporary folder, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void CopyData(const std::string& name) const;  // a file of data/ into the folder

 private:
  std::string path_;
};

// The five screens and their sizes, for tests run once per adapter.
struct AdapterCase {
  const char* adapter;
  int width;
  int height;
};
inline constexpr AdapterCase kAdapterCases[] = {
    {"CGA", 640, 200}, {"MCG", 640, 480}, {"HGC", 720, 348}, {"ATT", 640, 400}, {"327", 720, 350},
};
// A test name for a case: "A" and the adapter ("ACGA", "A327").
inline std::string AdapterCaseName(const ::testing::TestParamInfo<AdapterCase>& info) {
  return std::string("A") + info.param.adapter;
}
// How a case shows in test listings and failure messages: "CGA 640x200", not its bytes.
inline void PrintTo(const AdapterCase& c, std::ostream* out) {
  *out << c.adapter << ' ' << c.width << 'x' << c.height;
}

// The HMCONFIG.DAT lines that the converter writes for an adapter ("CGA", "MCG", ...).
std::string ConfigFor(const std::string& adapter);

// Runs a program in folder with the given extra environment ("NAME=value" sets, a bare
// "NAME" removes) and arguments. With interruptAfterMs, the program gets SIGINT (Ctrl-C)
// after that many milliseconds.
RunResult Run(const std::string& program, const TempFolder& folder,
              const std::vector<std::string>& environment, const std::vector<std::string>& args,
              int interruptAfterMs = 0);
RunResult Run(const std::string& program, const TempFolder& folder,
              const std::vector<std::string>& environment, const std::vector<std::string>& args,
              const RunOptions& options);

// Runs MAPADAPT in folder with no display at all (no DISPLAY, no WAYLAND_DISPLAY) and the
// default back-end, as a user runs it from a console.
RunResult RunMapadapt(const TempFolder& folder, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// Runs HELIOMAP headless with the output folder "out" and the given script, with the fonts of
// data/ in the folder.
RunResult RunHeadless(const TempFolder& folder, const std::string& script,
                      const std::vector<std::string>& args = {},
                      const std::vector<std::string>& environment = {});

// HMCONFIG.DAT for the adapter and a blank whole-world map Map1.<adapter> of the screen's size,
// so that a run's frames show exactly what the program drew on it.
void WriteBlankWorld(const TempFolder& folder, const std::string& adapter = "CGA", int width = 640,
                     int height = 200);

// A binary PBM frame: width, height and one byte per pixel (1 lit).
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  bool Lit(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)] != 0; }
};
bool ReadFrame(const std::string& path, Frame& frame);

// The text screens a headless run left in "out" (screen-NNNN.txt), first to last: 25 lines of
// 80 characters, each with its line end.
std::vector<std::string> TextScreens(const TempFolder& folder);
// Line row (1..25) of a text screen, without its line end.
std::string ScreenRow(const std::string& screen, int row);

}  // namespace e2e
