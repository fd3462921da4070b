// What the harness leaves behind: text screen dumps, the PNG snapshot, and the core reset.
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"

namespace platform {

void ResetCore() {
  std::memset(&core, 0, sizeof core);
  core.pendingScan = -1;
  core.windowX2 = kTextColumns - 1;
  core.windowY2 = kTextRows - 1;
  core.attribute = 7;
  for (TextCell& cell : core.cells) cell = TextCell{' ', 7};
  core.mouseXHigh = 639;
  core.mouseYHigh = 199;
}

namespace {

[[noreturn]] void StopOnOutputFailure(const char* path, int error) {
  std::fprintf(stderr, "heliomap: cannot write %s: %s\n", path, std::strerror(error));
  ExitProcess(kOutputFailureCode);
}

}  // namespace

void CheckOutputFolder() {
  if (core.outFolder[0] == '\0') return;
  struct stat info {};
  if (stat(core.outFolder, &info) != 0 || !S_ISDIR(info.st_mode)) {
    std::fprintf(stderr, "heliomap: HELIOMAP_OUT must name an existing folder, not '%s'\n",
                 core.outFolder);
    std::exit(2);
  }
}

FILE* OpenOutputFile(const char* path) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) StopOnOutputFailure(path, errno);
  return f;
}

void CloseOutputFile(FILE* f, const char* path) {
  // a full disk shows at the latest when the buffer is flushed on closing
  const bool failedBefore = std::ferror(f) != 0;
  const int errorBefore = errno;
  const bool closed = std::fclose(f) == 0;
  if (failedBefore || !closed) StopOnOutputFailure(path, closed ? errorBefore : errno);
}

void WriteTextScreenDump() {
  if (core.outFolder[0] == '\0') return;
  core.textChanged = false;
  char path[600];
  std::snprintf(path, sizeof path, "%s/screen-%04d.txt", core.outFolder, ++core.screensWritten);
  FILE* f = OpenOutputFile(path);
  char lines[kTextRows][kTextColumns + 1];
  TextScreenLines(lines);
  for (auto& line : lines) std::fprintf(f, "%s\n", line);
  CloseOutputFile(f, path);
}

namespace {

bool WritePng(const char* path, const uint8_t* rows, int width, int height) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  // one bit per pixel, 1 is white: a lit pixel shows as it did on the monitor
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The fastest compression: a one-bit map compresses almost as well at the first level, and
  // a snapshot run spends most of its time here otherwise.
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  const int rowBytes = (width + 7) / 8;
  for (int y = 0; y < height; ++y) {
    png_write_row(png, const_cast<png_bytep>(rows + y * rowBytes));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace

bool FinishOutputs() {
  if (core.snapshotPath[0] == '\0' || core.framesPresented == 0) return true;
  errno = 0;
  if (WritePng(core.snapshotPath, core.lastFrame, core.width, core.height)) return true;
  std::fprintf(stderr, "heliomap: cannot write the snapshot %s: %s\n", core.snapshotPath,
               std::strerror(errno != 0 ? errno : EIO));
  return false;
}

int MaxFramesSetting(int defaultFrames) {
  const char* max = std::getenv("HELIOMAP_MAX_FRAMES");
  if (max == nullptr) return defaultFrames;
  char* end = nullptr;
  const long n = std::strtol(max, &end, 10);
  // 0 would be a run without end that no test can stop
  if (*max == '\0' || *end != '\0' || n < 1 || n > 100000000) {
    std::fprintf(stderr, "HELIOMAP_MAX_FRAMES must be a count of frames from 1, not '%s'\n", max);
    std::exit(2);
  }
  return static_cast<int>(n);
}

}  // namespace platform
