// The window back-end on a virtual X server: DOS keys and mouse from X input, the picture
// scaled to 4:3 and letterboxed, HELIOMAP's own window, and the run without a display.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "e2e/harness.h"
#include "e2e/xsession.h"

namespace e2e {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kSurround = 0x282828;  // the grey round a letterboxed picture

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Hex(uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", colour);
  return text;
}

// Starts the X server for a test, or says why the test cannot run.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingWindowTools();
    if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
    server_ = std::make_unique<XServer>();
    ASSERT_TRUE(server_->running()) << "Xvfb did not start";
  }

  XServer& x() { return *server_; }

  std::unique_ptr<Process> Start(const std::string& program, const std::vector<std::string>& args,
                                 const std::vector<std::string>& environment = {}) {
    Process::Options options;
    options.folder = folder_.path();
    options.environment = x().Environment();
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    // the window's own choice of renderer, whatever the user's environment says
    options.unset = {"WAYLAND_DISPLAY", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"};
    options.outputPath = OutputPath();
    return std::make_unique<Process>(program, args, options);
  }

  // The probe, with its picture up and its window mapped and focused.
  unsigned long StartProbe(const std::vector<std::string>& args) {
    probe_ = Start(SDL_KEY_PROBE_EXE, args);
    const unsigned long window = x().WindowOf(probe_->pid(), 10);
    EXPECT_NE(window, 0u) << "no window; output:\n" << Slurp(OutputPath());
    EXPECT_TRUE(WaitForText(OutputPath(), "ready\n", 10)) << Slurp(OutputPath());
    x().Tool({"xdotool", "windowfocus", "--sync", std::to_string(window)});
    return window;
  }

  // Waits for the probe to end after Esc; its whole output.
  std::string ProbeOutput() {
    int code = -1;
    EXPECT_TRUE(probe_->Wait(10, code)) << "the probe did not end on Esc";
    EXPECT_EQ(code, 0);
    return Slurp(OutputPath());
  }

  // Takes screenshots until the check passes or a few seconds have gone; the picture follows
  // input at the next display slot, so the first shot may be early.
  bool ScreenShows(const std::function<bool(const Screenshot&)>& check, Screenshot& shot) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      if (x().TakeScreenshot(shot) && check(shot)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  bool Resize(unsigned long window, int width, int height) {
    x().Tool({"xdotool", "windowsize", std::to_string(window), std::to_string(width),
              std::to_string(height)});
    WindowGeometry g;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      if (x().Geometry(window, g) && g.width == width && g.height == height) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // A CGA installation without maps: the display configuration and the fonts.
  void PrepareHeliomap() {
    folder_.Write("HMCONFIG.DAT", ConfigFor("CGA"));
    for (const char* font : {"14x9.fon", "8x9.fon", "8x8.fon", "4x6.fon"}) folder_.CopyData(font);
  }

  std::string OutputPath() const { return folder_.File(".output"); }

  TempFolder folder_;
  std::unique_ptr<XServer> server_;
  std::unique_ptr<Process> probe_;
};

TEST_F(WindowTest, KeysArriveAsDosKeys) {
  struct KeyCase {
    const char* key;       // as xdotool names it
    const char* expected;  // what ReadKey gives, one number a line
  };
  const KeyCase cases[] = {
      {"a", "97"},
      {"A", "65"},
      {"space", "32"},
      {"eacute", "130"},  // code page 437
      {"Return", "13"},
      {"BackSpace", "8"},
      {"Tab", "9"},
      {"F1", "0 59"},
      {"F10", "0 68"},
      {"shift+F5", "0 88"},
      {"ctrl+F2", "0 95"},
      {"alt+F3", "0 106"},
      {"Up", "0 72"},
      {"Down", "0 80"},
      {"Left", "0 75"},
      {"Right", "0 77"},
      {"Home", "0 71"},
      {"End", "0 79"},
      {"Prior", "0 73"},
      {"Next", "0 81"},
      {"Insert", "0 82"},
      {"Delete", "0 83"},
      {"ctrl+Left", "0 115"},
      {"ctrl+Right", "0 116"},
      {"ctrl+Home", "0 119"},
      {"ctrl+End", "0 117"},
      {"ctrl+Prior", "0 132"},
      {"ctrl+Next", "0 118"},
      {"ctrl+a", "1"},
      {"ctrl+z", "26"},
      {"alt+b", ""},  // Alt with a letter types nothing
      {"Escape", "27"},
  };
  const unsigned long window = StartProbe({});
  ASSERT_NE(window, 0u);
  std::vector<std::string> command = {"xdotool", "key", "--delay", "30"};
  std::string expected = "ready\n";
  for (const KeyCase& c : cases) {
    command.push_back(c.key);
    std::istringstream numbers(c.expected);
    std::string number;
    while (numbers >> number) expected += number + "\n";
  }
  ASSERT_EQ(x().Tool(command), 0);
  EXPECT_EQ(ProbeOutput(), expected);
}

TEST_F(WindowTest, MouseIsInScreenPixelsOfTheLetterboxedPicture) {
  const unsigned long window = StartProbe({});
  ASSERT_NE(window, 0u);
  // 800x400 shows the 4:3 picture as 533x400 from x = 133, grey on both sides
  ASSERT_TRUE(Resize(window, 800, 400));
  struct MouseCase {
    std::vector<std::string> actions;  // xdotool commands before typing "m"
    const char* expected;
  };
  const std::string w = std::to_string(window);
  const MouseCase cases[] = {
      {{"mousemove", "--window", w, "400", "200"}, "mouse 320 100 0"},
      {{"mousemove", "--window", w, "20", "10"}, "mouse 0 5 0"},  // left of the picture
      {{"mousemove", "--window", w, "799", "399"}, "mouse 639 199 0"},
      {{"mousemove", "--window", w, "150", "399", "mousedown", "1"}, "mouse 20 199 1"},
      {{"mouseup", "1", "mousemove", "--window", w, "400", "0", "mousedown", "3"}, "mouse 320 0 2"},
      {{"mouseup", "3"}, "mouse 320 0 0"},
  };
  std::string expected = "ready\n";
  for (const MouseCase& c : cases) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), c.actions.begin(), c.actions.end());
    command.insert(command.end(), {"key", "m"});
    ASSERT_EQ(x().Tool(command), 0);
    expected += std::string(c.expected) + "\n";
    EXPECT_TRUE(WaitForText(OutputPath(), expected, 5)) << Slurp(OutputPath());
  }
  x().Tool({"xdotool", "key", "Escape"});
  EXPECT_EQ(ProbeOutput(), expected + "27\n");
}

TEST_F(WindowTest, GraphicsScreenFillsA4To3WindowAndIsLetterboxedWhenResized) {
  const unsigned long window = StartProbe({});
  ASSERT_NE(window, 0u);
  WindowGeometry g;
  ASSERT_TRUE(x().Geometry(window, g));
  EXPECT_EQ(g.width * 3, g.height * 4) << g.width << "x" << g.height;
  EXPECT_GE(g.width, 640);
  // the probe's picture: a border round the 640x200 screen, a lit block at (64..127, 40..79)
  const auto at = [&g](const Screenshot& s, double imageX, double imageY) {
    return s.At(g.x + static_cast<int>(imageX * g.width / 640),
                g.y + static_cast<int>(imageY * g.height / 200));
  };
  Screenshot shot;
  const bool shown = ScreenShows(
      [&](const Screenshot& s) {
        return at(s, 0, 0) == kWhite && at(s, 639.5, 199.5) == kWhite && at(s, 320, 0) == kWhite &&
               at(s, 0, 100) == kWhite && at(s, 96, 60) == kWhite && at(s, 320, 100) == kBlack &&
               at(s, 200, 60) == kBlack && at(s, 96, 120) == kBlack;
      },
      shot);
  EXPECT_TRUE(shown) << "corner " << Hex(at(shot, 0, 0)) << ", block " << Hex(at(shot, 96, 60))
                     << ", middle " << Hex(at(shot, 320, 100));

  ASSERT_TRUE(Resize(window, 800, 400));
  ASSERT_TRUE(x().Geometry(window, g));
  const auto letterboxed = [&g](const Screenshot& s, int x, int y) {
    return s.At(g.x + x, g.y + y);
  };
  const bool boxed = ScreenShows(
      [&](const Screenshot& s) {
        return letterboxed(s, 60, 200) == kSurround && letterboxed(s, 740, 200) == kSurround &&
               letterboxed(s, 400, 200) == kBlack &&
               letterboxed(s, 133 + 96 * 533 / 640, 60 * 2) == kWhite;  // the block
      },
      shot);
  EXPECT_TRUE(boxed) << "left " << Hex(letterboxed(shot, 60, 200)) << ", middle "
                     << Hex(letterboxed(shot, 400, 200));
  x().Tool({"xdotool", "key", "Escape"});
  EXPECT_EQ(ProbeOutput(), "ready\n27\n");
}

TEST_F(WindowTest, TextScreenShowsInItsColoursWithTheBuiltInFont) {
  // The run folder holds no font file: the window's text font is part of the program.
  const unsigned long window = StartProbe({"text"});
  ASSERT_NE(window, 0u);
  WindowGeometry g;
  ASSERT_TRUE(x().Geometry(window, g));
  // a point of the 640x350 text canvas (8x14 cells)
  const auto at = [&g](const Screenshot& s, double canvasX, double canvasY) {
    return s.At(g.x + static_cast<int>(canvasX * g.width / 640),
                g.y + static_cast<int>(canvasY * g.height / 350));
  };
  const auto whiteInRow = [&](const Screenshot& s, int row) {
    int count = 0;
    for (int y = row * 14; y < row * 14 + 14; ++y) {
      for (int x = 0; x < 640; ++x) count += at(s, x + 0.5, y + 0.5) == kWhite;
    }
    return count;
  };
  Screenshot shot;
  const bool shown = ScreenShows(
      [&](const Screenshot& s) {
        return at(s, 32, 35) == 0xFFFF55 &&    // full blocks, yellow
               at(s, 80, 35) == 0xAA0000 &&    // spaces on red
               at(s, 400, 200) == 0x0000AA &&  // blue background
               whiteInRow(s, 0) > 100 &&       // the letters of the first line
               whiteInRow(s, 1) == 0;
      },
      shot);
  EXPECT_TRUE(shown) << "block " << Hex(at(shot, 32, 35)) << ", red " << Hex(at(shot, 80, 35))
                     << ", background " << Hex(at(shot, 400, 200)) << ", white in line 1 "
                     << whiteInRow(shot, 0);
  x().Tool({"xdotool", "key", "Escape"});
  EXPECT_EQ(ProbeOutput(), "ready\n27\n");
}

// The share of a frame's pixels that the screenshot shows as they are, sampled at the middle
// of every third pixel of every second row. Exactly: lit white and unlit black, as a
// whole-number scale shows them. Otherwise by the nearer of the two: a picture scaled by a
// fraction shows the edges of its pixels in grey.
double MatchingShare(const Screenshot& shot, const Frame& frame, const WindowGeometry& area,
                     bool exactly) {
  int matching = 0;
  int sampled = 0;
  for (int y = 0; y < frame.height; y += 2) {
    for (int x = 0; x < frame.width; x += 3) {
      const uint32_t shown =
          shot.At(area.x + static_cast<int>((x + 0.5) * area.width / frame.width),
                  area.y + static_cast<int>((y + 0.5) * area.height / frame.height));
      const bool lit = frame.Lit(x, y);
      if (exactly) {
        matching += shown == (lit ? kWhite : kBlack);
      } else {
        const uint32_t red = shown >> 16 & 0xFF;
        const uint32_t green = shown >> 8 & 0xFF;
        const uint32_t blue = shown & 0xFF;
        matching += red == green && green == blue && (green >= 128) == lit;  // a grey
      }
      ++sampled;
    }
  }
  return static_cast<double>(matching) / sampled;
}

// The newest frame that HELIOMAP_OUT holds in the folder "out"; false when there is none yet
// (or it is still being written).
bool NewestFrame(const TempFolder& folder, Frame& frame) {
  std::string newest;
  for (const auto& entry : std::filesystem::directory_iterator(folder.File("out"))) {
    const std::string name = entry.path().filename().string();
    // frame-NNNN.pbm names sort as their numbers do while they have the same length
    if (name.size() >= 10 && name.compare(name.size() - 4, 4, ".pbm") == 0 &&
        (name.size() > newest.size() || (name.size() == newest.size() && name > newest))) {
      newest = name;
    }
  }
  return !newest.empty() && ReadFrame(folder.File("out/" + newest), frame);
}

TEST_F(WindowTest, HeliomapShowsItsFramesIn4To3AndQuitsOnEsc) {
  PrepareHeliomap();
  folder_.CopyData("MAP1.EGA");
  ASSERT_EQ(RunMapadapt(folder_, {"cga"}).exitCode, 0);  // MAP1.CGA
  std::filesystem::create_directories(folder_.File("out"));
  std::unique_ptr<Process> run = Start(HELIOMAP_EXE, {}, {"HELIOMAP_OUT=out"});
  const unsigned long window = x().WindowOf(run->pid(), 10);
  ASSERT_NE(window, 0u) << Slurp(OutputPath());
  WindowGeometry g;
  ASSERT_TRUE(x().Geometry(window, g));
  EXPECT_EQ(g.width * 3, g.height * 4) << g.width << "x" << g.height;

  // The window shows the frames it is given. The clock in the information line may move on
  // between the newest frame file and the screenshot, so a few pixels may differ.
  Frame frame;
  Screenshot shot;
  double share = 0;
  const auto showsNewestFrame = [&](const Screenshot& s, const WindowGeometry& area, bool exactly) {
    share = NewestFrame(folder_, frame) ? MatchingShare(s, frame, area, exactly) : 0;
    return share > 0.99;
  };
  // 640x200 in 640x480: whole columns, and every row's middle well inside one picture row
  EXPECT_TRUE(ScreenShows([&](const Screenshot& s) { return showsNewestFrame(s, g, true); }, shot))
      << "matching share " << share;
  ASSERT_EQ(frame.width, 640);
  EXPECT_GT(std::count(frame.pixels.begin(), frame.pixels.end(), 1), 640 * 200 / 40)
      << "the frame shows no map";

  // Wider than 4:3: the picture keeps its shape in the middle, grey on both sides, each
  // column a fifth wider.
  x().Tool({"xdotool", "windowmove", std::to_string(window), "0", "0"});
  ASSERT_TRUE(Resize(window, 1000, 600));
  ASSERT_TRUE(x().Geometry(window, g));
  const WindowGeometry area{g.x + 100, g.y, 800, 600};
  EXPECT_TRUE(ScreenShows(
      [&](const Screenshot& s) {
        return s.At(g.x + 50, g.y + 300) == kSurround && s.At(g.x + 950, g.y + 300) == kSurround &&
               showsNewestFrame(s, area, false);
      },
      shot))
      << "left " << Hex(shot.At(g.x + 50, g.y + 300)) << ", matching share " << share;

  x().Tool({"xdotool", "windowfocus", "--sync", std::to_string(window)});
  x().Tool({"xdotool", "key", "Escape"});
  int code = -1;
  ASSERT_TRUE(run->Wait(10, code)) << "Esc did not end the run";
  EXPECT_EQ(code, 0) << Slurp(OutputPath());
  EXPECT_EQ(Slurp(OutputPath()).find("Abnormal end"), std::string::npos) << Slurp(OutputPath());
}

TEST_F(WindowTest, MaxFramesEndsAWindowRunAndARepeatedFrameWaitsForTheNextSecond) {
  PrepareHeliomap();
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<Process> run =
      Start(HELIOMAP_EXE, {}, {"HELIOMAP_MAX_FRAMES=6", "HELIOMAP_SNAPSHOT=snap.png"});
  int code = -1;
  ASSERT_TRUE(run->Wait(20, code)) << "the run did not end after 6 frames";
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(code, 0) << Slurp(OutputPath());
  EXPECT_TRUE(folder_.Exists("snap.png"));
  // Start-up makes three frames; the program then makes the same picture again and again
  // while the clock stands. Of frames 4 to 6 at most one is new (the clock's second moved on),
  // and a repeated one waits for the next second: the run lasts at least a second.
  EXPECT_GE(seconds, 1.0);
}

TEST_F(WindowTest, F11AndAltEnterSwitchFullScreenAndNeverReachTheProgram) {
  const unsigned long window = StartProbe({});
  ASSERT_NE(window, 0u);
  WindowGeometry before;
  ASSERT_TRUE(x().Geometry(window, before));
  const auto sizeBecomes = [&](int width, int height) {
    WindowGeometry g;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      if (x().Geometry(window, g) && g.width == width && g.height == height) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  ASSERT_EQ(x().Tool({"xdotool", "key", "F11"}), 0);
  EXPECT_TRUE(sizeBecomes(1024, 768)) << "F11 did not fill the 1024x768 screen";
  Screenshot shot;
  // the whole screen: the 4:3 picture fills it, the block at (64..127, 40..79) is lit
  EXPECT_TRUE(ScreenShows(
      [](const Screenshot& s) { return s.At(96 * 1024 / 640, 60 * 768 / 200) == kWhite; }, shot));
  ASSERT_EQ(x().Tool({"xdotool", "key", "alt+Return"}), 0);
  EXPECT_TRUE(sizeBecomes(before.width, before.height)) << "Alt+Enter did not leave full screen";
  x().Tool({"xdotool", "key", "Escape"});
  EXPECT_EQ(ProbeOutput(), "ready\n27\n");
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRunAsTheQuitKeyDoes) {
  PrepareHeliomap();
  std::unique_ptr<Process> run = Start(HELIOMAP_EXE, {});
  ASSERT_GT(run->pid(), 0);
  ASSERT_NE(x().WindowOf(run->pid(), 10), 0u);
  // A terminate signal reaches the program as the window system's quit request.
  kill(run->pid(), SIGTERM);
  int code = -1;
  ASSERT_TRUE(run->Wait(10, code)) << "the quit request did not end the run";
  EXPECT_EQ(code, 0) << Slurp(OutputPath());
}

TEST_F(WindowTest, SpeakerToneIsA440HertzSquareWave) {
  // SDL's disk audio driver writes what would be played to a file: signed 16-bit mono
  const std::string samplesPath = folder_.File("tone.raw");
  probe_ =
      Start(SDL_KEY_PROBE_EXE, {}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + samplesPath});
  const unsigned long window = x().WindowOf(probe_->pid(), 10);
  ASSERT_NE(window, 0u) << Slurp(OutputPath());
  ASSERT_TRUE(WaitForText(OutputPath(), "ready\n", 10));
  x().Tool({"xdotool", "windowfocus", "--sync", std::to_string(window)});
  x().Tool({"xdotool", "key", "s"});
  ASSERT_TRUE(WaitForText(OutputPath(), "tone on\n", 5)) << Slurp(OutputPath());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  x().Tool({"xdotool", "key", "q", "Escape"});
  EXPECT_NE(ProbeOutput().find("tone on\ntone off\n27\n"), std::string::npos);

  const std::string bytes = Slurp(samplesPath);
  std::vector<int16_t> tone;  // the samples while the tone sounded
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                             static_cast<uint8_t>(bytes[i + 1]) << 8);
    if (sample != 0) tone.push_back(sample);
  }
  ASSERT_GT(tone.size(), 44100u / 10) << "less than a tenth of a second of tone";
  int halfPeriods = 0;
  for (size_t i = 1; i < tone.size(); ++i) {
    EXPECT_EQ(std::abs(tone[i]), std::abs(tone[0])) << "not a square wave at sample " << i;
    halfPeriods += (tone[i] > 0) != (tone[i - 1] > 0);
    if (std::abs(tone[i]) != std::abs(tone[0])) break;
  }
  const double hertz = halfPeriods / 2.0 / (static_cast<double>(tone.size()) / 44100.0);
  EXPECT_NEAR(hertz, 440.0, 5.0);
}

TEST(NoDisplay, InitialisingGraphicsFailsWithErrorMinus2AndExitCode3) {
  TempFolder folder;
  folder.Write("HMCONFIG.DAT", ConfigFor("CGA"));
  Process::Options options;
  options.folder = folder.path();
  options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  options.outputPath = folder.File(".output");
  Process run(HELIOMAP_EXE, {}, options);
  int code = -1;
  ASSERT_TRUE(run.Wait(20, code));
  EXPECT_EQ(code, 3);
  const std::string output = Slurp(options.outputPath);
  const std::string first = "graphics error number -2 from initialize\n";
  EXPECT_NE(output.find(first + "Graphics hardware not detected: no display"), std::string::npos)
      << output;
}

}  // namespace
}  // namespace e2e
