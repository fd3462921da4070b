// HELIOMAP's interaction in its window on a virtual X server, driven by xdotool: measuring
// with mouse clicks, zooming, the map list and the parameter prompt on the window's text
// screen, and closing the window while a prompt waits for a line.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"
#include "e2e/xsession.h"

namespace e2e {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

class WindowInteraction : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingWindowTools();
    if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
    server_ = std::make_unique<XServer>();
    ASSERT_TRUE(server_->running()) << "Xvfb did not start";
    folder_.Write("HMCONFIG.DAT", ConfigFor("CGA"));
    for (const char* name : {"14x9.fon", "8x9.fon", "8x8.fon", "4x6.fon", "MAP1.EGA", "MAP5.EGA"}) {
      folder_.CopyData(name);
    }
    ASSERT_EQ(RunMapadapt(folder_, {"cga"}).exitCode, 0);  // the world and Europe
    std::filesystem::create_directories(folder_.File("out"));
  }

  // HELIOMAP in its window, focused, with the map names shown and the frames written.
  void StartHeliomap() {
    Process::Options options;
    options.folder = folder_.path();
    options.environment = server_->Environment();
    options.environment.push_back("HELIOMAP_OUT=out");
    options.unset = {"WAYLAND_DISPLAY", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"};
    options.outputPath = folder_.File(".output");
    run_ = std::make_unique<Process>(HELIOMAP_EXE, std::vector<std::string>{"SHOWMN"}, options);
    window_ = server_->WindowOf(run_->pid(), 10);
    ASSERT_NE(window_, 0u) << Slurp(folder_.File(".output"));
    ASSERT_TRUE(server_->Geometry(window_, geometry_));
    server_->Tool({"xdotool", "windowfocus", "--sync", std::to_string(window_)});
    // the clock runs: start-up's frames and the overlay pass's own (frame 3) come before the
    // first sun cycle
    ASSERT_TRUE(WaitForFrames(4));
  }

  bool WaitForFrames(int count) {
    char name[32];
    std::snprintf(name, sizeof name, "out/frame-%04d.txt", count);
    for (int i = 0; i < 100 && !folder_.Exists(name); ++i) Pause(100);
    return folder_.Exists(name);
  }

  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      server_->Tool({"xdotool", "key", key});
      Pause(300);
    }
  }
  void Type(const std::string& text) {
    server_->Tool({"xdotool", "type", "--delay", "50", text});
    Pause(200);
  }
  // The mouse onto the centre of a pixel of the 640x200 picture, which fills the 4:3 window.
  void MoveTo(int x, int y) {
    const int wx = static_cast<int>((x + 0.5) * geometry_.width / 640);
    const int wy = static_cast<int>((y + 0.5) * geometry_.height / 200);
    server_->Tool({"xdotool", "mousemove", "--window", std::to_string(window_), std::to_string(wx),
                   std::to_string(wy)});
    Pause(300);
  }
  // Held long enough for the pointer, which reads the mouse about nine times a second.
  void Click(int button) {
    server_->Tool({"xdotool", "mousedown", std::to_string(button)});
    Pause(300);
    server_->Tool({"xdotool", "mouseup", std::to_string(button)});
    Pause(300);
  }
  void ExpectEnd() {
    int code = -1;
    ASSERT_TRUE(run_->Wait(10, code)) << "the run did not end";
    EXPECT_EQ(code, 0) << Slurp(folder_.File(".output"));
  }
  std::string AllFrameTexts() {
    std::string all;
    for (int n = 1;; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "out/frame-%04d.txt", n);
      if (!folder_.Exists(name)) break;
      all += folder_.Read(name);
    }
    return all;
  }

  TempFolder folder_;
  std::unique_ptr<XServer> server_;
  std::unique_ptr<Process> run_;
  unsigned long window_ = 0;
  WindowGeometry geometry_;
};

TEST_F(WindowInteraction, MeasuringWithMouseClicks) {
  StartHeliomap();
  Keys({"d"});
  MoveTo(320, 100);  // latitude 0, longitude 0
  Click(1);
  MoveTo(480, 100);  // longitude 90
  Click(3);
  Pause(1000);  // the texts come once the pointer rests
  Keys({"Escape", "Escape"});
  ExpectEnd();
  const std::string texts = AllFrameTexts();
  EXPECT_NE(texts.find("12 183 2 1-n:10007.9 km/\n132 183 2  6218.6 mi\n"), std::string::npos)
      << texts.substr(0, 2000);
}

TEST_F(WindowInteraction, ZoomingIntoEuropeAndBack) {
  StartHeliomap();
  Keys({"z"});
  MoveTo(338, 44);  // 50N 10E on the world map
  Keys({"9", "9", "Escape", "Escape"});
  ExpectEnd();
  const std::string texts = AllFrameTexts();
  const size_t europe = texts.find(" 5 Europe\n");
  ASSERT_NE(europe, std::string::npos) << texts.substr(0, 2000);
  EXPECT_NE(texts.find(" 1 World\n", europe), std::string::npos);
}

TEST_F(WindowInteraction, MapListAndParameterPromptOnTheWindowsTextScreen) {
  StartHeliomap();
  Keys({"s"});
  // the list is on the window's text screen: yellow letters of the header and highlight
  bool yellow = false;
  for (int attempt = 0; attempt < 20 && !yellow; ++attempt) {
    Screenshot shot;
    if (server_->TakeScreenshot(shot)) {
      for (int y = geometry_.y; y < geometry_.y + geometry_.height && !yellow; ++y) {
        for (int x = geometry_.x; x < geometry_.x + geometry_.width && !yellow; ++x) {
          yellow = shot.At(x, y) == 0xFFFF55;
        }
      }
    }
    if (!yellow) Pause(100);
  }
  EXPECT_TRUE(yellow) << "the map list does not show in the window";
  Keys({"Down", "Return"});  // Europe is second: the world spans more
  ASSERT_TRUE(WaitForFrames(8));
  Keys({"p"});
  Type("nosuchword");
  Keys({"Return"});
  Type("MAP9");
  Keys({"BackSpace"});
  Type("1");
  Keys({"Return", "Return"});
  Pause(500);
  Keys({"Escape"});
  ExpectEnd();
  const std::string texts = AllFrameTexts();
  const size_t europe = texts.find(" 5 Europe\n");
  ASSERT_NE(europe, std::string::npos) << texts.substr(0, 2000);
  EXPECT_NE(texts.find(" 1 World\n", europe), std::string::npos);
}

TEST_F(WindowInteraction, ClosingTheWindowWhileThePromptWaitsEndsTheRun) {
  StartHeliomap();
  Keys({"p"});
  Type("MAP");
  // a terminate signal reaches the program as the window system's quit request
  kill(run_->pid(), SIGTERM);
  ExpectEnd();
}

}  // namespace
}  // namespace e2e
