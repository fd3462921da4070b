// The window back-end: one resizable SDL window that shows the text screen or the graphics
// screen in the 4:3 shape of a monitor of the time, paced to at most 60 pictures a second,
// with DOS keys, the mouse and the speaker's tone.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_sound.h"

namespace platform {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;  // one display slot
// A frame equal to the one shown changes nothing on the screen; such frames are let through
// at a slower pace (input still ends the wait within kInputSeconds), so that a program that
// makes the same frame over and over costs little: every wake-up has its price. A changed
// frame follows within a display slot.
constexpr double kSameFrameSeconds = 0.1;
constexpr double kPumpSeconds = 0.005;  // a quick poll takes in window events this often
constexpr double kInputSeconds = 0.05;  // the longest a wait goes without looking at input
constexpr double kIdleSeconds = 0.008;  // what a waiting poll lets pass
constexpr int kMaxPixels = 720 * 480;

// Around the picture when the window's shape is not 4:3: dark grey, so that the edge of the
// screen stays visible when the picture is black.
constexpr Uint8 kSurroundGrey = 40;

enum class Kind : uint8_t { Nothing, Graphics, Text };

// The picture the window shows, or is about to show at its next slot.
struct Picture {
  Kind kind;
  int width, height;  // of the graphics screen
  int cursorX, cursorY;
  uint8_t rows[kMaxScreenBytes];
  TextCell cells[kTextRows * kTextColumns];
};

struct WindowState {
  bool started = false;
  std::chrono::steady_clock::time_point start;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0, textureHeight = 0;
  bool changed = false;         // the picture differs from the texture
  bool repaint = false;         // the window needs drawing again (exposed, resized)
  double lastFrameSeconds = 0;  // when the last whole frame was let through
  double lastDrawSeconds = 0;   // when the window was last drawn
  double nextPumpSeconds = 0;
  int framesSeen = 0;
  // as the last key event left them: they decide whether typed text is characters
  uint16_t keyModifiers = 0;
  bool closing = false;
};
WindowState win;
// The large buffers stay out of WindowState so that resetting it stays cheap.
Picture picture;
uint32_t pixels[kMaxPixels];

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - win.start).count();
}

void Start() {
  win.started = true;
  win.start = std::chrono::steady_clock::now();
  core.maxFrames = MaxFramesSetting(0);
}

// Puts the picture into the texture; false when there is nothing to show.
bool UploadPicture() {
  int width = kTextCanvasWidth;
  int height = kTextCanvasHeight;
  if (picture.kind == Kind::Graphics) {
    width = picture.width;
    height = picture.height;
    GraphicsToPixels(picture.rows, width, height, pixels);
  } else if (picture.kind == Kind::Text) {
    TextToPixels(picture.cells, picture.cursorX, picture.cursorY, pixels);
  } else {
    return false;
  }
  if (win.texture == nullptr || win.textureWidth != width || win.textureHeight != height) {
    if (win.texture != nullptr) SDL_DestroyTexture(win.texture);
    // no alpha: the picture is copied, not blended, which is also the quicker copy
    win.texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
    win.textureWidth = width;
    win.textureHeight = height;
    if (win.texture == nullptr) return false;
  }
  return SDL_UpdateTexture(win.texture, nullptr, pixels, width * 4) == 0;
}

void Draw() {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(win.renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
    return;  // minimised: drawn again when it comes back
  }
  const bool shown = win.changed ? UploadPicture() : win.texture != nullptr;
  win.changed = false;
  win.repaint = false;
  const PictureArea fitted = FitPicture(width, height);
  const SDL_Rect area{fitted.x, fitted.y, fitted.width, fitted.height};
  // Only the bars beside or above and below the picture are filled: the window is drawn
  // about once a second, and filling it all first would double the work.
  const SDL_Rect bars[2] = {
      area.x > 0 ? SDL_Rect{0, 0, area.x, height} : SDL_Rect{0, 0, width, area.y},
      area.x > 0 ? SDL_Rect{area.x + area.w, 0, width - area.x - area.w, height}
                 : SDL_Rect{0, area.y + area.h, width, height - area.y - area.h},
  };
  SDL_SetRenderDrawColor(win.renderer, kSurroundGrey, kSurroundGrey, kSurroundGrey, 255);
  SDL_RenderFillRects(win.renderer, bars, 2);
  if (!shown) {
    SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(win.renderer, &area);
  } else {
    // Whole pixels stay crisp when the picture is enlarged; when it is shrunk, blending keeps
    // the thin lines and the strokes of the letters that dropping pixels would lose.
    const bool enlarged = area.w >= win.textureWidth && area.h >= win.textureHeight;
    SDL_SetTextureScaleMode(win.texture, enlarged ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(win.renderer, win.texture, nullptr, &area);
  }
  SDL_RenderPresent(win.renderer);
}

// Draws what is waiting, at most once a display slot.
void DrawIfDue(double now) {
  if (!(win.changed || win.repaint) || now < win.lastDrawSeconds + kFrameSeconds) return;
  Draw();
  win.lastDrawSeconds = now;
}

void MoveMouse(int windowX, int windowY) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(win.window, &width, &height);
  // before graphics start, the mouse driver's default screen
  const int screenWidth = core.width > 0 ? core.width : 640;
  const int screenHeight = core.height > 0 ? core.height : 200;
  WindowToScreen(FitPicture(width, height), windowX, windowY, screenWidth, screenHeight,
                 core.mouseX, core.mouseY);
}

int ButtonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

// A closed window ends the program as the quit key does.
void BeginClosing() {
  if (win.closing) return;
  win.closing = true;
  PushKey(0x011B);
}

void TakeTypedText(const char* text) {
  if (ModifiersSuppressText(win.keyModifiers)) return;
  uint8_t characters[SDL_TEXTINPUTEVENT_TEXT_SIZE];
  const int count = CodePage437FromUtf8(text, characters, SDL_TEXTINPUTEVENT_TEXT_SIZE);
  for (int i = 0; i < count; ++i) PushKey(DosKeyForCharacter(characters[i]));
}

void TakeWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      BeginClosing();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      win.repaint = true;
      break;
    default:
      break;
  }
}

void TakeEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      BeginClosing();
      break;
    case SDL_WINDOWEVENT:
      TakeWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
      win.keyModifiers = event.key.keysym.mod;
      if (const uint16_t key = DosKeyForSdlKey(event.key.keysym.sym, event.key.keysym.mod)) {
        PushKey(key);
      }
      break;
    case SDL_KEYUP:
      win.keyModifiers = event.key.keysym.mod;  // a released Shift, Ctrl or Alt counts
      break;
    case SDL_TEXTINPUT:
      TakeTypedText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      MoveMouse(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      MoveMouse(event.button.x, event.button.y);
      core.mouseButtons |= ButtonBit(event.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      MoveMouse(event.button.x, event.button.y);
      core.mouseButtons &= ~ButtonBit(event.button.button);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // the texture's contents may be gone: fill it again
      win.changed = picture.kind != Kind::Nothing;
      win.repaint = true;
      break;
    default:
      break;
  }
}

void TakeEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) TakeEvent(event);
  core.shiftFlags = BiosShiftFlags(static_cast<uint16_t>(SDL_GetModState()));
}

// Lets time pass until the given moment, looking at window events at least every
// kInputSeconds. Input the program may answer (a key, Shift/Ctrl/Alt, the mouse, a closed
// window) ends the wait early. (SDL_WaitEventTimeout would wake at once on input, but on X11
// its wake-up message can reach the server after the window is gone, and that error ends the
// process.)
void WaitUntil(double moment) {
  const uint16_t keys = core.keyTail;
  const uint8_t shifts = core.shiftFlags;
  const int mouseX = core.mouseX;
  const int mouseY = core.mouseY;
  const int buttons = core.mouseButtons;
  for (;;) {
    const double now = Now();
    if (now >= moment) break;
    const double seconds = std::min(moment - now, kInputSeconds);
    SDL_Delay(static_cast<Uint32>(std::ceil(seconds * 1000.0)));
    TakeEvents();
    if (core.keyTail != keys || core.shiftFlags != shifts || core.mouseX != mouseX ||
        core.mouseY != mouseY || core.mouseButtons != buttons || win.closing) {
      break;
    }
  }
  win.nextPumpSeconds = Now() + kPumpSeconds;
}

// The first window size: 4:3, three quarters of the screen's height, at least 640x480.
void FirstWindowSize(int& width, int& height) {
  width = 640;
  height = 480;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  int h = usable.h * 3 / 4;
  if (h * 4 / 3 > usable.w * 9 / 10) h = usable.w * 9 / 10 * 3 / 4;
  if (h > height) {
    height = h;
    width = h * 4 / 3;
  }
}

// The picture is a small one-bit image that changes about once a second: the CPU draws it
// for less than an OpenGL context costs, and for far less where OpenGL is itself drawn in
// software (a virtual X server, a remote desktop). Where SDL has no plain window surface
// (Wayland), its accelerated renderer does the work. SDL_RENDER_DRIVER and
// SDL_FRAMEBUFFER_ACCELERATION in the environment still decide over both.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
    return renderer;
  }
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return SDL_CreateRenderer(window, -1, 0);
}

// SDL falls back on drivers that draw into memory when it finds no display; a window there
// would be seen by nobody, so they count only when the user asks for them by name.
bool VideoDriverShowsNothing() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver == nullptr) return true;
  if (requested != nullptr && *requested != '\0') return false;
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

bool OpenDisplay(int, int, char* message, int messageSize) {
  if (!win.started) Start();
  const auto size = static_cast<size_t>(messageSize);
  // a clock on the desktop is no full-screen game: leave the desktop's compositor running
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::snprintf(message, size, "no display to open a window on (%s)", SDL_GetError());
    return false;
  }
  if (VideoDriverShowsNothing()) {
    std::snprintf(message, size, "no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  int width = 0;
  int height = 0;
  FirstWindowSize(width, height);
  win.window = SDL_CreateWindow("HELIOMAP", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_RESIZABLE);
  if (win.window == nullptr) {
    std::snprintf(message, size, "no display to open a window on (%s)", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  win.renderer = CreateRenderer(win.window);
  if (win.renderer == nullptr) {
    std::snprintf(message, size, "no display that can draw the window (%s)", SDL_GetError());
    SDL_DestroyWindow(win.window);
    win.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(win.window, 320, 240);
  SDL_StartTextInput();
  picture.kind = Kind::Nothing;
  win.changed = false;
  win.closing = false;
  win.framesSeen = core.framesPresented;
  Draw();
  win.lastDrawSeconds = Now();
  win.lastFrameSeconds = win.lastDrawSeconds;
  return true;
}

void PresentGraphics(const uint8_t* rows, int width, int height) {
  if (win.window == nullptr) return;
  const int bytes = (width + 7) / 8 * height;
  if (width <= 0 || height <= 0 || bytes > kMaxScreenBytes || width * height > kMaxPixels) return;
  if (picture.kind != Kind::Graphics || picture.width != width || picture.height != height ||
      std::memcmp(picture.rows, rows, static_cast<size_t>(bytes)) != 0) {
    picture.kind = Kind::Graphics;
    picture.width = width;
    picture.height = height;
    std::memcpy(picture.rows, rows, static_cast<size_t>(bytes));
    win.changed = true;
  }
  const bool wholeFrame = core.framesPresented != win.framesSeen;
  win.framesSeen = core.framesPresented;
  if (!wholeFrame) {
    DrawIfDue(Now());  // a drawing step: shown with the next slot at the latest
    return;
  }
  // A whole frame waits for its slot, so a program that makes frames back to back runs at
  // the display's pace instead of a core's full speed.
  const bool newPicture = win.changed || win.repaint;
  WaitUntil(win.lastFrameSeconds + (newPicture ? kFrameSeconds : kSameFrameSeconds));
  win.lastFrameSeconds = Now();
  if (win.changed || win.repaint) {  // the window may have been uncovered meanwhile
    Draw();
    win.lastDrawSeconds = win.lastFrameSeconds;
  }
}

void PresentText(const TextCell* cells, int cursorX, int cursorY) {
  if (win.window == nullptr) return;
  const size_t bytes = sizeof picture.cells;
  if (picture.kind != Kind::Text || picture.cursorX != cursorX || picture.cursorY != cursorY ||
      std::memcmp(picture.cells, cells, bytes) != 0) {
    picture.kind = Kind::Text;
    picture.cursorX = cursorX;
    picture.cursorY = cursorY;
    std::memcpy(picture.cells, cells, bytes);
    win.changed = true;
  }
  DrawIfDue(Now());
}

void Poll(bool wait) {
  if (!win.started) Start();
  if (win.window == nullptr) {
    if (wait) SDL_Delay(static_cast<Uint32>(kIdleSeconds * 1000));
    return;
  }
  // Called for every shaded row and every key check: only look at the clock most times.
  const double now = Now();
  if (wait || now >= win.nextPumpSeconds) {
    TakeEvents();
    win.nextPumpSeconds = now + kPumpSeconds;
  }
  DrawIfDue(now);
  if (wait) WaitUntil(now + kIdleSeconds);
}

double ElapsedSeconds() {
  if (!win.started) Start();
  return Now();
}

InputState WindowInputState() {
  return win.closing ? InputState::Closing : InputState::Open;
}

void Sound(int hertz) {
  if (hertz > 0) {
    StartTone(hertz);
  } else {
    StopTone();
  }
}

void Shutdown() {
  CloseTone();
  if (win.texture != nullptr) SDL_DestroyTexture(win.texture);
  if (win.renderer != nullptr) SDL_DestroyRenderer(win.renderer);
  if (win.window != nullptr) SDL_DestroyWindow(win.window);
  win.texture = nullptr;
  win.renderer = nullptr;
  win.window = nullptr;
  SDL_Quit();
}

constexpr Backend kSdl = {OpenDisplay,    PresentGraphics,  PresentText, Poll,
                          ElapsedSeconds, WindowInputState, Sound,       Shutdown};

}  // namespace

const Backend& SdlBackend() {
  if (win.window == nullptr) win = WindowState{};
  return kSdl;
}

}  // namespace platform
