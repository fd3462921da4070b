// Running the programs for end-to-end tests.
#include "e2e/harness.h"

#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "maps/map_file_fixture.h"

namespace e2e {

namespace fs = std::filesystem;

// mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array and not a literal
// pointer.
TempFolder::TempFolder() {
  char pattern[] = "/tmp/heliomap-e2e-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// The error_code overload keeps remove_all from throwing inside a destructor.
TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(File(name), std::ios::binary);
  out << bytes;
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TempFolder::Exists(const std::string& name) const {
  return fs::exists(File(name));
}

void TempFolder::CopyData(const std::string& name) const {
  fs::copy_file(fs::path(DATA_DIR) / name, File(name), fs::copy_options::overwrite_existing);
}

std::string ConfigFor(const std::string& adapter) {
  struct Row {
    const char* name;
    const char* lines;
  };
  // Each entry gives the greatest x and y and an image size of height * (width / 8) + 6, for
  // example 200 * 80 + 6 = 16006 for CGA's 640x200, the same formula PrepareScreen uses.
  static const Row kRows[] = {
      {"CGA", " 639 199   1   4     16006\r\n   5   2   7   4\r\n 183 191\r\n"},
      {"MCG", " 639 479   2   5     38406\r\n   5   5   7   7\r\n 451 465\r\n"},
      {"HGC", " 719 347   7   0     31326\r\n   5   3   7   7\r\n 319 333\r\n"},
      {"ATT", " 639 399   8   5     32006\r\n   5   4   7   7\r\n 371 385\r\n"},
      {"327", " 719 349  10   0     31506\r\n   5   3   7   7\r\n 321 335\r\n"},
  };
  for (const Row& row : kRows) {
    if (adapter == row.name) return adapter + "\r\n" + row.lines;
  }
  // An unknown adapter throws instead of writing a configuration the programs could not read.
  throw std::invalid_argument("unknown adapter " + adapter);
}

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

RunResult Run(const std::string& program, const TempFolder& folder,
              const std::vector<std::string>& environment, const std::vector<std::string>& args,
              int interruptAfterMs) {
  RunOptions options;
  options.interruptAfterMs = interruptAfterMs;
  return Run(program, folder, environment, args, options);
}

RunResult Run(const std::string& program, const TempFolder& folder,
              const std::vector<std::string>& environment, const std::vector<std::string>& args,
              const RunOptions& options) {
  const std::string outPath = folder.File(".stdout");
  const std::string errPath = folder.File(".stderr");
  int outPipe[2] = {-1, -1};
  // The pipe is made only with a file size limit, because RLIMIT_FSIZE does not limit writes to a
  // pipe, so standard output is not cut off.
  if (options.fileSizeLimit > 0 && pipe(outPipe) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child == 0) {
    // Exit codes 120 to 124 tell the harness's own set-up failures in the child apart from the
    // program's codes.
    if (chdir(folder.path().c_str()) != 0) _exit(120);
    if (!freopen(errPath.c_str(), "wb", stderr)) _exit(121);
    if (outPipe[1] >= 0) {
      close(outPipe[0]);
      if (dup2(outPipe[1], 1) < 0) _exit(121);
      close(outPipe[1]);
    } else if (!freopen(outPath.c_str(), "wb", stdout)) {
      _exit(121);
    }
    if (options.fileSizeLimit > 0) {
      // Ignoring SIGXFSZ turns a write past the limit into an EFBIG failure instead of a signal
      // that kills the program.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                         static_cast<rlim_t>(options.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(123);
    }
    if (options.withoutRoot && geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      // The group is set before the user, because once the user is nobody the process may no
      // longer change its group.
      if (nobody == nullptr || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) {
        _exit(124);
      }
    }
    // Harness variables from the test's own environment are removed first, so only those given in
    // environment reach the program.
    for (const char* name : {"HELIOMAP_VIDEO", "HELIOMAP_CLOCK", "HELIOMAP_SCRIPT", "HELIOMAP_OUT",
                             "HELIOMAP_SNAPSHOT", "HELIOMAP_MAX_FRAMES"}) {
      unsetenv(name);
    }
    for (const std::string& setting : environment) {
      const size_t eq = setting.find('=');
      if (eq == std::string::npos) {
        unsetenv(setting.c_str());
      } else {
        setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
      }
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // execv does not search PATH, so program must be a path; if it returns, the exec failed and
    // the child exits with 122.
    execv(program.c_str(), argv.data());
    _exit(122);
  }
  RunResult result;
  std::string piped;
  if (outPipe[1] >= 0) {
    // The parent closes its write end so that read sees end-of-file when the child exits, and it
    // drains the pipe before waiting so that a full pipe cannot block the child.
    close(outPipe[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(outPipe[0], buffer, sizeof buffer)) > 0) {
      piped.append(buffer, static_cast<size_t>(got));
    }
    close(outPipe[0]);
  }
  if (options.interruptAfterMs > 0) {
    usleep(static_cast<useconds_t>(options.interruptAfterMs) * 1000);
    kill(child, SIGINT);
  }
  int status = 0;
  if (options.timeoutMs > 0) {
    int waited = 0;
    // Polls every 10 ms; after timeoutMs the child is killed and reaped so that no zombie remains.
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (waited >= options.timeoutMs) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        result.timedOut = true;
        break;
      }
      usleep(10000);
      waited += 10;
    }
  } else {
    waitpid(child, &status, 0);
  }
  // A death by signal is reported as a shell does: SIGINT (2) gives 130 and SIGKILL (9) gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.output = outPipe[1] >= 0 ? piped : Slurp(outPath);
  result.errors = Slurp(errPath);
  return result;
}

RunResult RunHeadless(const TempFolder& folder, const std::string& script,
                      const std::vector<std::string>& args,
                      const std::vector<std::string>& environment) {
  fs::create_directories(folder.File("out"));
  // an installation carries its fonts; the information line needs them every cycle
  for (const char* font : {"14x9.fon", "8x9.fon", "8x8.fon", "4x6.fon"}) {
    if (!folder.Exists(font)) folder.CopyData(font);
  }
  folder.Write(".script", script);
  // The fixed clock makes the times in the output repeatable; the caller's settings are appended
  // after these, and since setenv applies them in order, a later one overrides a default.
  std::vector<std::string> env = {"HELIOMAP_VIDEO=headless", "HELIOMAP_OUT=out",
                                  "HELIOMAP_SCRIPT=.script", "HELIOMAP_CLOCK=2000-03-20 12:00:00"};
  env.insert(env.end(), environment.begin(), environment.end());
  return Run(HELIOMAP_EXE, folder, env, args);
}

RunResult RunMapadapt(const TempFolder& folder, const std::vector<std::string>& args,
                      const RunOptions& options) {
  // Bare names, so Run removes both display variables in the child.
  return Run(MAPADAPT_EXE, folder, {"DISPLAY", "WAYLAND_DISPLAY"}, args, options);
}

bool ReadFrame(const std::string& path, Frame& frame) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  in >> magic >> frame.width >> frame.height;
  if (!in || magic != "P4") return false;
  // Consumes the single whitespace byte that ends the PBM header before the binary rows.
  in.get();
  // Rows are padded to whole bytes: width 720 gives 90 bytes, width 5 gives 1.
  const int rowBytes = (frame.width + 7) / 8;
  std::vector<unsigned char> packed(static_cast<size_t>(rowBytes * frame.height));
  in.read(reinterpret_cast<char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
  if (!in) return false;
  frame.pixels.assign(static_cast<size_t>(frame.width * frame.height), 0);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      // The most significant bit of each byte is the leftmost pixel.
      frame.pixels[static_cast<size_t>(y * frame.width + x)] =
          (packed[static_cast<size_t>(y * rowBytes + x / 8)] >> (7 - x % 8)) & 1;
    }
  }
  return true;
}

std::vector<std::string> TextScreens(const TempFolder& folder) {
  std::vector<std::string> screens;
  // Counts up from 1 and stops at the first missing number, so a gap ends the list.
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "out/screen-%04d.txt", n);
    if (!folder.Exists(name)) break;
    screens.push_back(folder.Read(name));
  }
  return screens;
}

std::string ScreenRow(const std::string& screen, int row) {
  // Each line is 80 characters plus one line end, so row r starts at 81 * (r - 1); row 2 starts at
  // byte 81.
  return screen.substr(static_cast<size_t>(81 * (row - 1)), 80);
}

void WriteBlankWorld(const TempFolder& folder, const std::string& adapter, int width, int height) {
  folder.Write("HMCONFIG.DAT", ConfigFor(adapter));
  const testing_support::Bytes file = testing_support::MapFileBytes(
      testing_support::Picture(width, height, true),
      testing_support::Descriptor(testing_support::DescriptorFields{}));
  // The map's file name carries the adapter as its extension.
  folder.Write("Map1." + adapter, std::string(file.begin(), file.end()));
}

}  // namespace e2e
