// Starting Xvfb and programs on it, and driving the X tools, for the window tests.
#include "e2e/xsession.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::vector<char*> ArgumentVector(const std::string& program,
                                  const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Waits for a child without blocking longer than the given time.
bool WaitForChild(pid_t pid, double seconds, int& exitCode) {
  // The deadline is fixed once, so with zero seconds the loop makes exactly one non-blocking
  // check, which the Process destructor relies on.
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs, its pid once it has ended, and a
    // negative value on error, such as a child already reaped.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      // A child ended by a signal is reported as 128 plus the signal number, so SIGKILL (9) gives
      // 137.
      exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return true;
    }
    // A waitpid error ends the wait at once as a failure instead of polling on until the deadline.
    if (done < 0 || Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void KillChild(pid_t pid) {
  // SIGKILL cannot be caught, so the blocking waitpid that follows ends and reaps the child,
  // leaving no zombie.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

std::string Slurp(const std::string& path) {
  // The whole file is read as bytes; a missing file leaves the stream failed and gives an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string TemporaryPath(const char* suffix) {
  // The process id and a counter that grows with each call keep names apart within this process,
  // so the third call from process 4321 with ".ppm" ends in "-4321-3.ppm".
  static int counter = 0;
  char path[128];
  std::snprintf(path, sizeof path, "/tmp/heliomap-x-%d-%d%s", static_cast<int>(getpid()), ++counter,
                suffix);
  return path;
}

// Reads a binary PPM (P6) with 8- or 16-bit samples.
bool ReadPpm(const std::string& bytes, Screenshot& shot) {
  std::istringstream in(bytes);
  std::string magic;
  int maxValue = 0;
  in >> magic >> shot.width >> shot.height >> maxValue;
  if (!in || magic != "P6" || shot.width <= 0 || shot.height <= 0 || maxValue <= 0) return false;
  // This consumes the one whitespace byte after the largest value, so the raster starts at the
  // next byte.
  in.get();
  // A largest value above 255 means two bytes a sample, high byte first.
  const int sampleBytes = maxValue > 255 ? 2 : 1;
  const size_t samples = static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 3;
  std::string raw(samples * static_cast<size_t>(sampleBytes), '\0');
  in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
  // A raster shorter than width times height times three samples fails the read.
  if (!in) return false;
  shot.rgb.resize(samples);
  for (size_t i = 0; i < samples; ++i) {
    const auto high = static_cast<uint8_t>(raw[i * static_cast<size_t>(sampleBytes)]);
    // One-byte samples are scaled to 0..255, so with a largest value of 15 a sample of 15 gives
    // 255; for two-byte samples only the high byte is kept, so 0xABCD gives 0xAB.
    shot.rgb[i] = static_cast<uint8_t>(sampleBytes == 1 ? high * 255 / maxValue : high);
  }
  return true;
}

}  // namespace

std::string MissingWindowTools() {
  std::string missing;
  // The names are joined with single blanks, so "xdotool import" is returned when only Xvfb is
  // found.
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!OnPath(tool)) missing += std::string(missing.empty() ? "" : " ") + tool;
  }
  return missing;
}

Process::Process(const std::string& program, const std::vector<std::string>& args,
                 const Options& options) {
  pid_ = fork();
  // The parent keeps the child's pid and returns; a failed fork leaves -1, so Wait reports false
  // and the destructor does nothing.
  if (pid_ != 0) return;
  // From here on the code runs in the child, which is sent SIGKILL if the parent dies.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The exit codes 120, 121 and 122 tell which step failed in the child: changing folder,
  // redirecting output, or exec.
  if (chdir(options.folder.c_str()) != 0) _exit(120);
  // Standard error is made a copy of standard output, so both end up in outputPath.
  if (!freopen(options.outputPath.c_str(), "wb", stdout) || dup2(fileno(stdout), 2) < 0) {
    _exit(121);
  }
  // The inherited control variables are cleared first, and options.unset runs before
  // options.environment, so a name in both ends up set.
  for (const char* name : {"HELIOMAP_VIDEO", "HELIOMAP_CLOCK", "HELIOMAP_SCRIPT", "HELIOMAP_OUT",
                           "HELIOMAP_SNAPSHOT", "HELIOMAP_MAX_FRAMES"}) {
    unsetenv(name);
  }
  for (const std::string& name : options.unset) unsetenv(name.c_str());
  for (const std::string& setting : options.environment) {
    const size_t eq = setting.find('=');
    // The split is at the first '=', so "A=b=c" sets A to "b=c".
    setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
  }
  std::vector<char*> argv = ArgumentVector(program, args);
  // execvp searches PATH and returns only when it fails.
  execvp(program.c_str(), argv.data());
  _exit(122);
}

Process::~Process() {
  int code = 0;
  // A child that has already ended is only reaped; one still running is killed. After a successful
  // Wait, pid_ is -1 and nothing is done.
  if (pid_ > 0 && !WaitForChild(pid_, 0, code)) KillChild(pid_);
}

bool Process::Wait(double seconds, int& exitCode) {
  if (pid_ <= 0) return false;
  if (!WaitForChild(pid_, seconds, exitCode)) return false;
  // Once the child has been reaped, its pid may be reused, so later calls and the destructor must
  // not touch it.
  pid_ = -1;
  return true;
}

uint32_t Screenshot::At(int x, int y) const {
  // No 24-bit colour can equal 0xFFFFFFFF, which marks a point outside the image.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  // Pixels are three bytes, row by row, so pixel (2,1) of a 4-pixel-wide image starts at (1*4+2)*3
  // = 18.
  return static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
}

XServer::XServer() {
  int fds[2];
  // Without a pipe no server is started, display_ stays empty and running() is false.
  if (pipe(fds) != 0) return;
  server_ = fork();
  if (server_ == 0) {
    close(fds[0]);
    if (!freopen("/dev/null", "wb", stdout) || !freopen("/dev/null", "wb", stderr)) _exit(121);
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // no server outlives a test program that was killed
    // -displayfd: the server picks a free display number and writes it to the pipe.
    // -noreset: a server that resets when its last client leaves would turn away a program
    // that connects just then (each xdotool call is a client that comes and goes).
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp", "-noreset", "-wr", static_cast<char*>(nullptr));
    _exit(122);
  }
  // The parent closes its write end, so the read sees end of file if the server exits without
  // writing a number.
  close(fds[1]);
  std::string number;
  const auto end = Clock::now() + std::chrono::seconds(15);
  // The display number is read one byte at a time up to a newline, within 15 seconds, so "1\n"
  // gives ":1"; a failed fork (-1) skips the loop.
  while (server_ > 0 && Clock::now() < end) {
    pollfd p{fds[0], POLLIN, 0};
    // A poll timeout of 100 ms lets the deadline be checked again.
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fds[0], &c, 1) != 1) break;
    if (c == '\n') {
      display_ = ":" + number;
      break;
    }
    number += c;
  }
  close(fds[0]);
  // Without a complete number the server is killed and reaped, and server_ is set to -1 so the
  // destructor does nothing.
  if (display_.empty() && server_ > 0) {
    KillChild(server_);
    server_ = -1;
  }
}

XServer::~XServer() {
  if (server_ <= 0) return;
  // SIGTERM gives the server up to 5 seconds to end; then it is killed.
  kill(server_, SIGTERM);
  int code = 0;
  if (!WaitForChild(server_, 5, code)) KillChild(server_);
}

std::vector<std::string> XServer::Environment() const {
  // The virtual server has no session bus beside it; saying so keeps D-Bus from trying to
  // start one for the window (that attempt also loses memory inside libdbus, which the leak
  // checker of sanitizer builds would report).
  return {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "DBUS_SESSION_BUS_ADDRESS=disabled:"};
}

int XServer::Tool(const std::vector<std::string>& args, std::string* output, double timeout) {
  const std::string outputPath = TemporaryPath(".out");
  int code = -1;
  {
    Process::Options options;
    options.environment = Environment();
    options.outputPath = outputPath;
    // args.at(0) throws on an empty list; the first element is the program and the rest are its
    // arguments.
    Process tool(args.at(0), std::vector<std::string>(args.begin() + 1, args.end()), options);
    if (!tool.Wait(timeout, code)) code = -1;
  }
  if (output != nullptr) *output = Slurp(outputPath);
  // The temporary file is removed whether or not its text was wanted.
  std::remove(outputPath.c_str());
  return code;
}

unsigned long XServer::WindowOf(pid_t pid, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  // The do-while makes at least one search, even with zero seconds.
  do {
    std::string found;
    if (Tool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}, &found) == 0) {
      // strtoul stops at the first newline, so only the first window id is taken when several are
      // printed.
      const unsigned long window = std::strtoul(found.c_str(), nullptr, 10);
      if (window != 0) return window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (Clock::now() < end);
  return 0;
}

bool XServer::Geometry(unsigned long window, WindowGeometry& geometry) {
  std::string text;
  if (Tool({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)}, &text) != 0) {
    return false;
  }
  // Only the X, Y, WIDTH and HEIGHT lines count, and all four must be found; other names such as
  // WINDOW are skipped.
  int found = 0;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (name == "X") geometry.x = value, ++found;
    if (name == "Y") geometry.y = value, ++found;
    if (name == "WIDTH") geometry.width = value, ++found;
    if (name == "HEIGHT") geometry.height = value, ++found;
  }
  return found == 4;
}

bool XServer::TakeScreenshot(Screenshot& shot) {
  const std::string path = TemporaryPath(".ppm");
  // The root window is the whole screen, and the .ppm suffix picks the file format import writes.
  const bool taken = Tool({"import", "-window", "root", path}) == 0;
  // The short-circuit skips reading the file when the tool failed.
  const bool read = taken && ReadPpm(Slurp(path), shot);
  std::remove(path.c_str());
  return read;
}

bool WaitForText(const std::string& path, const std::string& text, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  // The whole file is read again every 20 ms, at least once; a missing file reads as empty.
  do {
    if (Slurp(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (Clock::now() < end);
  return false;
}

}  // namespace e2e
