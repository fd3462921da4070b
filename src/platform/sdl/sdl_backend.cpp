// The window back-end: one resizable SDL window that shows the text screen or the graphics
// screen in the 4:3 shape of a monitor of the time, with DOS keys, the mouse and the speaker's
// tone. It is a module of its own (see platform/window.cpp), loaded when a window opens.
//
// A clock costs what it does while nobody looks at it, so the window does as little as it
// can: it scales and sends only the rows of the picture that changed, and when the program
// hands it the picture it already shows, it sleeps until the clock's next second or the next
// input, whichever comes first; while the program answers input (a key just read, a pointing
// mode that follows the mouse) it sleeps a timer tick at most. Changed pictures are paced to
// at most 60 a second, except those of start-up, which are shown as they come.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_sound.h"

namespace platform {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;  // one display slot
constexpr double kPumpSeconds = 0.005;        // a quick poll takes in window events this often
// The longest one sleep lasts where the window system gives no connection to wait on.
constexpr double kInputSeconds = 0.05;
// Start-up shows its pictures as they come, for at most this long after the window opened.
constexpr double kStartSeconds = 0.5;
// A wait for the clock's next second ends this much after it, so that the clock has moved.
constexpr double kPastTheSecond = 0.002;
// One tick of the PC's timer (18.2 a second): the longest the program's idle wait lasts, since
// the pointer reads the mouse and blinks by these ticks.
constexpr double kTickSeconds = 65536.0 / 1193182.0;
constexpr int kMaxPixels = 720 * 480;

// Around the picture when the window's shape is not the picture's: dark grey, so that the
// edge of the screen stays visible when the picture is black.
constexpr uint32_t kSurround = 0xFF282828;

enum class Kind : uint8_t { Nothing, Graphics, Text };

// A picture: what the program last gave, or what the window shows.
struct Picture {
  Kind kind;
  int width, height;  // of the graphics screen
  int cursorX, cursorY;
  uint8_t rows[kMaxScreenBytes];
  TextCell cells[kTextRows * kTextColumns];
};

struct WindowState {
  std::chrono::steady_clock::time_point start;
  SDL_Window* window = nullptr;
  int connection = -1;       // the window system's connection, to sleep on; -1: none
  bool changed = false;      // the picture differs from what the window shows
  bool rescale = true;       // the window's surface must be filled anew (size, first picture)
  bool resend = false;       // the window needs its surface sent again (uncovered)
  bool starting = false;     // start-up: pictures are shown as they come
  bool standing = false;     // the picture stood still until the clock's last second
  double openedSeconds = 0;  // when the window opened
  double lastFrameSeconds = 0;
  double lastDrawSeconds = 0;
  double nextPumpSeconds = 0;
  int framesSeen = 0;
  int mouseCallsSeen = 0;       // the program's calls on the mouse up to the last whole frame
  bool followingMouse = false;  // the program called on the mouse since the frame before
  int keysReadSeen = 0;         // the keys the program had read by the last whole frame
  bool answering = false;       // it read a key or followed the mouse since the frame before
  // as the last key event left them: they decide whether typed text is characters
  uint16_t keyModifiers = 0;
  bool closing = false;
  bool ownFullScreen = false;  // covering the screen without a window manager's help
  SDL_Rect placeBefore{};      // where the window was before that
  // the window's surface as last filled
  SDL_Surface* surface = nullptr;
  int surfaceWidth = 0, surfaceHeight = 0;
  PictureArea area{};
  int sourceWidth = 0, sourceHeight = 0;
  ScaleAxis columns, rows;
};
WindowState win;
// The large buffers stay out of WindowState so that resetting it stays cheap.
Picture picture;  // what the program gave
Picture shown;    // what the window shows
uint32_t pixels[kMaxPixels];
std::vector<uint32_t> scaled;   // the area's rows before they go to the surface
std::vector<uint32_t> scratch;  // the scaling's working rows

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - win.start).count();
}

// The platform's clock counts local seconds from a whole second at its start: the next
// second begins at the next whole number of seconds.
double NextSecond(double now) {
  return std::floor(now) + 1.0 + kPastTheSecond;
}

void SourceSize(const Picture& p, int& width, int& height) {
  width = kTextCanvasWidth;
  height = kTextCanvasHeight;
  if (p.kind == Kind::Graphics) {
    width = p.width;
    height = p.height;
  } else if (p.kind == Kind::Nothing) {
    width = core.width > 0 ? core.width : 640;
    height = core.height > 0 ? core.height : 480;
  }
}

bool IsArgbOrder(const SDL_PixelFormat* format);
void StoreRow(const uint32_t* in, int count, const SDL_PixelFormat* format, uint32_t* out);
uint32_t* SurfaceRow(SDL_Surface* surface, int y);

// Runs of picture rows that differ from what the window shows (a blinking marker, the status
// lines), as [first, end) pairs; runs closer than a few rows are joined. Returns how many.
constexpr int kMaxRuns = 8;
constexpr int kJoinGap = 4;

bool RowChanged(int y) {
  if (picture.kind == Kind::Graphics) {
    const int rowBytes = (picture.width + 7) / 8;
    return std::memcmp(picture.rows + y * rowBytes, shown.rows + y * rowBytes,
                       static_cast<size_t>(rowBytes)) != 0;
  }
  const int row = y / kTextCellHeight;
  const bool cursor = row == picture.cursorY || row == shown.cursorY;
  return (cursor && (picture.cursorX != shown.cursorX || picture.cursorY != shown.cursorY)) ||
         std::memcmp(picture.cells + row * kTextColumns, shown.cells + row * kTextColumns,
                     sizeof(TextCell) * kTextColumns) != 0;
}

int ChangedRuns(int height, int (*runs)[2]) {
  if (picture.kind == Kind::Nothing) return 0;
  const int step = picture.kind == Kind::Text ? kTextCellHeight : 1;
  int count = 0;
  for (int y = 0; y < height; y += step) {
    if (!RowChanged(y)) continue;
    if (count > 0 && (y - runs[count - 1][1] < kJoinGap || count == kMaxRuns)) {
      runs[count - 1][1] = y + step;
    } else {
      runs[count][0] = y;
      runs[count][1] = y + step;
      ++count;
    }
  }
  return count;
}

// Scales the picture rows [first, end) into the window's surface; the window rows they took.
SDL_Rect ScaleRows(SDL_Surface* surface, int first, int end) {
  int windowFirst = 0;
  int windowEnd = 0;
  WindowRowsOf(win.rows, first, end, windowFirst, windowEnd);
  const int width = win.area.width;
  if (IsArgbOrder(surface->format)) {
    ScalePicture(pixels, win.columns, win.rows, windowFirst, windowEnd,
                 SurfaceRow(surface, win.area.y + windowFirst) + win.area.x, surface->pitch / 4,
                 scratch);
  } else {
    scaled.resize(static_cast<size_t>(width * (windowEnd - windowFirst)));
    ScalePicture(pixels, win.columns, win.rows, windowFirst, windowEnd, scaled.data(), width,
                 scratch);
    for (int y = windowFirst; y < windowEnd; ++y) {
      StoreRow(scaled.data() + static_cast<std::ptrdiff_t>(y - windowFirst) * width, width,
               surface->format, SurfaceRow(surface, win.area.y + y) + win.area.x);
    }
  }
  return SDL_Rect{win.area.x, win.area.y + windowFirst, width, windowEnd - windowFirst};
}

// Whether the surface keeps its pixels as the picture does (XRGB or ARGB): the picture is
// then scaled straight into it.
bool IsArgbOrder(const SDL_PixelFormat* format) {
  return format->Rmask == 0xFF0000 && format->Gmask == 0x00FF00 && format->Bmask == 0x0000FF;
}

// Copies ARGB pixels into a surface row of four bytes a pixel in another channel order.
void StoreRow(const uint32_t* in, int count, const SDL_PixelFormat* format, uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    const uint32_t c = in[i];
    out[i] = ((c >> 16 & 0xFF) >> format->Rloss << format->Rshift) |
             ((c >> 8 & 0xFF) >> format->Gloss << format->Gshift) |
             ((c & 0xFF) >> format->Bloss << format->Bshift) | format->Amask;
  }
}

uint32_t* SurfaceRow(SDL_Surface* surface, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

void FillSurface(SDL_Surface* surface, const SDL_Rect& rect, uint32_t colour) {
  if (rect.w <= 0 || rect.h <= 0) return;
  SDL_FillRect(surface, &rect,
               SDL_MapRGB(surface->format, colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF));
}

// Fills the surface round the area and prepares the scaling for the area.
void Layout(SDL_Surface* surface, int sourceWidth, int sourceHeight) {
  win.surface = surface;
  win.surfaceWidth = surface->w;
  win.surfaceHeight = surface->h;
  win.sourceWidth = sourceWidth;
  win.sourceHeight = sourceHeight;
  win.area = PlacePicture(surface->w, surface->h, sourceWidth, sourceHeight);
  BuildScaleAxis(sourceWidth, win.area.width, win.columns);
  BuildScaleAxis(sourceHeight, win.area.height, win.rows);
  const PictureArea& a = win.area;
  FillSurface(surface, SDL_Rect{0, 0, surface->w, a.y}, kSurround);
  FillSurface(surface, SDL_Rect{0, a.y + a.height, surface->w, surface->h - a.y - a.height},
              kSurround);
  FillSurface(surface, SDL_Rect{0, a.y, a.x, a.height}, kSurround);
  FillSurface(surface, SDL_Rect{a.x + a.width, a.y, surface->w - a.x - a.width, a.height},
              kSurround);
}

// Brings the window up to the picture: only the rows that changed are scaled and sent, all
// of them when the window's size or the picture's shape changed.
void Draw() {
  SDL_Surface* surface = SDL_GetWindowSurface(win.window);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0 ||
      surface->format->BytesPerPixel != 4) {
    return;  // minimised, or a surface this back-end does not fill: drawn when it comes back
  }
  int sourceWidth = 0;
  int sourceHeight = 0;
  SourceSize(picture, sourceWidth, sourceHeight);
  const bool whole = win.rescale || surface != win.surface || surface->w != win.surfaceWidth ||
                     surface->h != win.surfaceHeight || sourceWidth != win.sourceWidth ||
                     sourceHeight != win.sourceHeight || picture.kind != shown.kind;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (whole) Layout(surface, sourceWidth, sourceHeight);
  int runs[kMaxRuns][2] = {{0, sourceHeight}};
  const int count = whole ? 1 : ChangedRuns(sourceHeight, runs);
  if (count > 0) {
    // the picture's pixels: the changed rows of a graphics screen, the whole text screen
    if (picture.kind == Kind::Graphics) {
      const int rowBytes = (sourceWidth + 7) / 8;
      const int first = runs[0][0];
      const int end = runs[count - 1][1];
      GraphicsToPixels(picture.rows + first * rowBytes, sourceWidth, end - first,
                       pixels + first * sourceWidth);
    } else if (picture.kind == Kind::Text) {
      TextToPixels(picture.cells, picture.cursorX, picture.cursorY, pixels);
    } else {
      std::fill(pixels, pixels + sourceWidth * sourceHeight, kUnlitPixel);
    }
  }
  SDL_Rect bands[kMaxRuns];
  for (int i = 0; i < count; ++i) bands[i] = ScaleRows(surface, runs[i][0], runs[i][1]);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole || win.resend) {
    SDL_UpdateWindowSurface(win.window);
  } else if (count > 0) {
    SDL_UpdateWindowSurfaceRects(win.window, bands, count);
  }
  std::memcpy(&shown, &picture, sizeof shown);
  win.changed = false;
  win.rescale = false;
  win.resend = false;
}

// A graphics picture with no pixel lit: what a window that has shown nothing yet looks like.
bool Blank(const Picture& p) {
  if (p.kind != Kind::Graphics) return false;
  const int bytes = (p.width + 7) / 8 * p.height;
  return std::all_of(p.rows, p.rows + bytes, [](uint8_t byte) { return byte == 0; });
}

bool DrawPending() {
  return win.changed || win.rescale || win.resend;
}

// Draws what is waiting, at most once a display slot.
void DrawIfDue(double now) {
  if (!DrawPending() || now < win.lastDrawSeconds + kFrameSeconds) return;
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
  int sourceWidth = 0;
  int sourceHeight = 0;
  SourceSize(picture, sourceWidth, sourceHeight);
  WindowToScreen(PlacePicture(width, height, sourceWidth, sourceHeight), windowX, windowY,
                 screenWidth, screenHeight, core.mouseX, core.mouseY);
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

// Whether a window manager looks after the windows: it is the one that makes a window fill
// the screen when asked. A bare X server (a virtual one, a kiosk) has none.
bool WindowManagerRuns() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(win.window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        AnyPropertyType, &type, &format, &count, &after, &data);
  if (data != nullptr) XFree(data);
  return status == Success && count > 0;
#else
  return true;
#endif
}

// F11 and Alt+Enter switch between the window and the whole screen; the program never sees
// them. Without a window manager to ask, the window itself loses its frame and covers the
// screen, and gets its place back afterwards.
void ToggleFullScreen() {
  if (win.ownFullScreen) {
    SDL_SetWindowBordered(win.window, SDL_TRUE);
    SDL_SetWindowSize(win.window, win.placeBefore.w, win.placeBefore.h);
    SDL_SetWindowPosition(win.window, win.placeBefore.x, win.placeBefore.y);
    win.ownFullScreen = false;
  } else if ((SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN) != 0) {
    SDL_SetWindowFullscreen(win.window, 0);
  } else if (WindowManagerRuns()) {
    SDL_SetWindowFullscreen(win.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(win.window), &screen) != 0) return;
    SDL_GetWindowPosition(win.window, &win.placeBefore.x, &win.placeBefore.y);
    SDL_GetWindowSize(win.window, &win.placeBefore.w, &win.placeBefore.h);
    SDL_SetWindowBordered(win.window, SDL_FALSE);
    SDL_SetWindowPosition(win.window, screen.x, screen.y);
    SDL_SetWindowSize(win.window, screen.w, screen.h);
    win.ownFullScreen = true;
  }
  win.rescale = true;
}

bool TakeFullScreenKey(const SDL_KeyboardEvent& key) {
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  const bool toggle = key.keysym.sym == SDLK_F11 ||
                      (alt && (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER));
  if (!toggle) return false;
  if (key.repeat == 0) ToggleFullScreen();
  return true;
}

void TakeWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      BeginClosing();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      win.resend = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      win.rescale = true;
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
      if (TakeFullScreenKey(event.key)) break;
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
      core.mousePresses |= ButtonBit(event.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      MoveMouse(event.button.x, event.button.y);
      core.mouseButtons &= ~ButtonBit(event.button.button);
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

// Sleeps until the window system has something for the window, or for the given time.
void SleepForInput(double seconds) {
  if (win.connection >= 0) {
    pollfd connection{win.connection, POLLIN, 0};
    poll(&connection, 1, static_cast<int>(std::ceil(seconds * 1000.0)));
  } else {
    SDL_Delay(static_cast<Uint32>(std::ceil(std::min(seconds, kInputSeconds) * 1000.0)));
  }
}

// What input the program may answer has come so far: a key, Shift/Ctrl/Alt, the mouse.
struct InputMark {
  uint16_t keys;
  uint8_t shifts;
  int mouseX, mouseY, buttons;
  bool Moved() const {
    return core.keyTail != keys || core.shiftFlags != shifts || core.mouseX != mouseX ||
           core.mouseY != mouseY || core.mouseButtons != buttons || win.closing;
  }
};

// Input the window took in before a wait that the program has not read yet is input to answer
// as much as what comes during the wait: keys in the buffer, and while the program follows the
// mouse, a button or a move it has not seen.
bool InputWaiting() {
  return core.keyCount > 0 || core.pendingScan >= 0 ||
         (win.followingMouse &&
          (core.mousePresses != 0 || core.mouseButtons != core.mouseButtonsRead ||
           core.mouseX != core.mouseLastX || core.mouseY != core.mouseLastY));
}

// How many keys the program has taken from the buffer so far.
int KeysRead() {
  return static_cast<uint16_t>(core.keyTail - core.keyCount);
}

InputMark MarkInput() {
  return InputMark{core.keyTail, core.shiftFlags, core.mouseX, core.mouseY, core.mouseButtons};
}

// Lets time pass until the given moment; input the program may answer ends the wait early
// (and then the result is false), and so does input it has not read yet where asked to. A window
// uncovered or resized meanwhile is drawn again at once, without the program.
bool WaitUntil(double moment, bool unreadEnds) {
  const InputMark mark = MarkInput();
  bool undisturbed = true;
  for (;;) {
    TakeEvents();
    if (mark.Moved() || (unreadEnds && InputWaiting())) {
      undisturbed = false;
      break;
    }
    const double now = Now();
    if (DrawPending() && now >= win.lastDrawSeconds + kFrameSeconds) {
      Draw();
      win.lastDrawSeconds = now;
      continue;  // drawing may have queued events: take them before sleeping
    }
    if (now >= moment) break;
    double wake = moment;
    if (DrawPending()) wake = std::min(wake, win.lastDrawSeconds + kFrameSeconds);
    SleepForInput(wake - now);
  }
  win.nextPumpSeconds = Now() + kPumpSeconds;
  return undisturbed;
}

// The window system's connection, where it has one to wait on (X11).
int WindowConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

void SetIcon(SDL_Window* window) {
  static uint32_t icon[kIconSize * kIconSize];
  WindowIcon(icon);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon, kIconSize, kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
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

// The picture is a small one-bit image that changes about once a second: the CPU scales it
// into the window's own surface for less than an OpenGL context costs, and for far less where
// OpenGL is itself drawn in software (a virtual X server, a remote desktop). On X11 the surface
// goes straight to the server through shared memory; where the window system has no plain
// surface (Wayland), SDL backs it with a texture. SDL_FRAMEBUFFER_ACCELERATION in the
// environment still decides over both.
void ChooseSurface() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
}

bool OpenDisplay(int width, int, char* message, int messageSize) {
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
  ChooseSurface();
  int windowWidth = 640;
  int windowHeight = 480;
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) == 0) {
    FirstWindowSize(width, desktop.w, desktop.h, windowWidth, windowHeight);
  }
  win.window = SDL_CreateWindow("HELIOMAP", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                windowWidth, windowHeight, SDL_WINDOW_RESIZABLE);
  if (win.window == nullptr) {
    std::snprintf(message, size, "no display to open a window on (%s)", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(win.window, 320, 240);
  SetIcon(win.window);
  SDL_StartTextInput();
  win.connection = WindowConnection(win.window);
  picture.kind = Kind::Nothing;
  shown.kind = Kind::Nothing;
  win.changed = false;
  win.rescale = true;
  win.closing = false;
  win.starting = true;
  win.framesSeen = core.framesPresented;
  win.mouseCallsSeen = core.mouseCalls;
  win.keysReadSeen = KeysRead();
  win.openedSeconds = Now();
  win.lastDrawSeconds = win.openedSeconds;
  win.lastFrameSeconds = win.openedSeconds;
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
  if (wholeFrame) {
    win.followingMouse = core.mouseCalls != win.mouseCallsSeen;
    win.mouseCallsSeen = core.mouseCalls;
    win.answering = win.followingMouse || KeysRead() != win.keysReadSeen;
    win.keysReadSeen = KeysRead();
  }
  const double now = Now();
  if (!wholeFrame) {
    if (!win.starting) DrawIfDue(now);  // a drawing step: shown with the next slot at the latest
    return;
  }
  if (win.starting && now >= win.openedSeconds + kStartSeconds) win.starting = false;
  if (win.starting) {
    // Start-up's pictures (the blank screen, the map before the sun is on it, the first whole
    // picture) are shown as they come: none of them waits for a slot. The first frame that
    // repeats the picture ends start-up. A blank screen looks like the window before its first
    // picture and is left for later.
    if (win.changed) {
      if (!(shown.kind == Kind::Nothing && Blank(picture))) {
        Draw();
        win.lastDrawSeconds = Now();
        win.lastFrameSeconds = win.lastDrawSeconds;
      }
      TakeEvents();
      return;
    }
    win.starting = false;
  }
  // A changed frame waits for its slot, so that a program that makes frames back to back runs
  // at the display's pace. The same frame again means nothing moves before the clock's next
  // second unless input comes: the window sleeps until then. A picture that stood still until
  // that second and then changed, with no input between, changed with the clock alone: after
  // showing it the window sleeps until the next second straight away, instead of waiting for
  // the program to make the same frame once more.
  //
  // A program that answers input (a key read since the last frame, a pointing mode that
  // follows the mouse) is no clock waiting for its second: after a key it may enter a mode that
  // reads the mouse at once, and a pointing mode reads the mouse and blinks its pointer by the
  // timer's ticks and may show its texts again between them. Its same frame again waits a tick
  // at most.
  const bool changed = win.changed;
  const bool answering = win.answering;
  const bool tick = changed && win.standing && !answering;
  win.standing = false;
  double moment = NextSecond(now);
  if (changed) {
    moment = win.lastFrameSeconds + kFrameSeconds;
  } else if (answering) {
    moment = std::min(moment, now + kTickSeconds);
  }
  const bool undisturbed = WaitUntil(moment, true);
  win.lastFrameSeconds = Now();
  if (DrawPending()) {
    Draw();
    win.lastDrawSeconds = win.lastFrameSeconds;
  }
  if (undisturbed && tick) {
    win.standing = WaitUntil(NextSecond(win.lastFrameSeconds), true);
  } else {
    win.standing = undisturbed && !changed && !answering;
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
  if (win.window == nullptr) {
    if (wait) SDL_Delay(8);
    return;
  }
  // Called for every shaded row and every key check: only look at the clock most times.
  const double now = Now();
  if (wait || now >= win.nextPumpSeconds) {
    TakeEvents();
    win.nextPumpSeconds = now + kPumpSeconds;
  }
  if (!wait) {
    if (!win.starting) DrawIfDue(now);
    return;
  }
  // The program lets time pass while it waits for input, the clock's next cycle or the timer's
  // next tick (the pointer blinks and reads the mouse by ticks): the wait ends with the tick at
  // the latest, so that a loop waiting for ticks sees them as they come.
  win.starting = false;
  win.standing = false;
  DrawIfDue(now);
  WaitUntil(std::min(NextSecond(now), now + kTickSeconds), false);
}

double ElapsedSeconds() {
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
  if (win.window != nullptr) SDL_DestroyWindow(win.window);
  win.window = nullptr;
  win.surface = nullptr;
  SDL_Quit();
}

constexpr Backend kSdl = {OpenDisplay,    PresentGraphics,  PresentText, Poll,
                          ElapsedSeconds, WindowInputState, Sound,       Shutdown};

}  // namespace

}  // namespace platform

extern "C" __attribute__((visibility("default"))) const platform::Backend* HeliomapWindowBackend(
    int64_t startNanoseconds) {
  using namespace platform;
  if (win.window == nullptr) {
    win = WindowState{};
    win.start = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(startNanoseconds));
  }
  return &kSdl;
}
