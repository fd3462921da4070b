// The pointer: a blinking cross put on the screen in XOR mode, moved by the mouse and the
// pointer keys.
#include "display/pointer.h"

#include "display/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/system.h"

namespace display {

// The pointer state shared by all pointer functions. ResetPointer returns it to its start values.
PointerState pointerState;

namespace {

// A cross with short bars and a clear centre; the pointed-at pixel is column 8, row 8.
constexpr uint16_t kShapeRows[16] = {0x0000, 0x0000, 0x0000, 0x0000, 0x01C0, 0x01C0,
                                     0x0080, 0x0C98, 0x0F78, 0x0C98, 0x0080, 0x01C0,
                                     0x01C0, 0x0000, 0x0000, 0x0000};

// Each matching key adds stepX and stepY to the position and ORs its buttons into the button word.
struct PointerKey {
  uint8_t code;  // the character, or the scan code of an extended key
  int16_t stepX, stepY;
  uint16_t buttons;
};

// The table is searched in order, and the first entry with a matching code wins. For example, x
// 100 with a step of -800 saturates to -700 and is then clamped to 1 in PointerPoll.
constexpr PointerKey kPointerKeys[30] = {
    {72, 0, -1, 0},    {77, 1, 0, 0},    {80, 0, 1, 0},    {75, -1, 0, 0},    {71, -800, -800, 0},
    {79, 800, 800, 0}, {160, 0, -8, 0},  {116, 8, 0, 0},   {164, 0, 8, 0},    {115, -8, 0, 0},
    {119, 0, -1, 0},   {117, 0, -1, 0},  {56, 0, -8, 0},   {54, 8, 0, 0},     {50, 0, 8, 0},
    {52, -8, 0, 0},    {73, 0, 0, 0x01}, {57, 0, 0, 0x01}, {81, 0, 0, 0x02},  {51, 0, 0, 0x02},
    {65, 0, 0, 0x10},  {97, 0, 0, 0x10}, {68, 0, 0, 0x20}, {100, 0, 0, 0x20}, {46, 0, 0, 0x40},
    {39, 0, 0, 0x80},  {27, 0, 0, 0x04}, {13, 0, 0, 0x04}, {174, 0, -1, 0},   {182, 0, -1, 0},
};

struct Shape {
  uint8_t bytes[kMarkerBytes];
};

// Bytes 0 and 2 are the two header words, set as ResetPointer sets the save area. The high byte of
// each row comes first, so 0x0C98 is stored as 0x0C, then 0x98.
constexpr Shape MakeShape() {
  Shape shape{};
  shape.bytes[0] = 15;
  shape.bytes[2] = 15;
  for (int row = 0; row < 16; ++row) {
    shape.bytes[4 + 2 * row] = static_cast<uint8_t>(kShapeRows[row] >> 8);
    shape.bytes[5 + 2 * row] = static_cast<uint8_t>(kShapeRows[row] & 0xFF);
  }
  return shape;
}

constexpr Shape kShape = MakeShape();

// Callers compare ticks with XOR and bit masks, so it does not matter that the count wraps from
// 255 to 0.
uint8_t TickByte() {
  return static_cast<uint8_t>(platform::TimerTicks() & 0xFF);
}

int16_t Clamp(int16_t value, int low, int high) {
  if (value < low) return static_cast<int16_t>(low);
  if (value > high) return static_cast<int16_t>(high);
  return value;
}

// Saturating keeps large mouse motion or key steps from wrapping the 16-bit position.
int16_t Saturate(int32_t value) {
  return static_cast<int16_t>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
}

// Returns null when no entry matches; PointerPoll then ignores that key.
const PointerKey* FindPointerKey(uint8_t code) {
  for (const PointerKey& key : kPointerKeys) {
    if (key.code == code) return &key;
  }
  return nullptr;
}

// With Shift held the arrows take steps of 8, as the digit keys do.
uint8_t ShiftedArrow(uint8_t code) {
  // For example, code 72 becomes '8', and the table entry for '8' steps y by -8. Other codes pass
  // through unchanged.
  switch (code) {
    case 72:
      return '8';
    case 80:
      return '2';
    case 77:
      return '6';
    case 75:
      return '4';
    default:
      return code;
  }
}

}  // namespace

// Value-initialising sets mouseState to NotProbed and zeroes everything else.
void ResetPointer() {
  pointerState = PointerState{};
  pointerState.saveArea[0] = 15;
  pointerState.saveArea[2] = 15;
}

void PointerInit() {
  PointerState& p = pointerState;
  // Probing happens only while mouseState is NotProbed, so a later call keeps the first result.
  if (p.mouseState == MouseState::NotProbed) {
    if (platform::MouseReset()) {
      p.mouseState = MouseState::Present;
      platform::MouseSetXRange(0, state.maxX);
      platform::MouseSetYRange(0, state.maxY);
    } else {
      p.mouseState = MouseState::Absent;
    }
  }
  p.x = 0;
  p.y = 0;
  p.shown = false;
}

void PointerPoll(int16_t& x, int16_t& y, uint16_t& buttons) {
  PointerState& p = pointerState;
  buttons = 0;
  if (p.mouseState == MouseState::Present) {
    // the mouse is read at most once every two ticks
    while (((TickByte() ^ p.lastTick) & 0xFE) == 0) platform::Idle();
    p.lastTick = TickByte();
    int dx = 0;
    int dy = 0;
    platform::MouseMotion(dx, dy);
    x = Saturate(static_cast<int32_t>(x) + dx);
    y = Saturate(static_cast<int32_t>(y) + dy);
    int mouseButtons = 0;
    int mouseX = 0;
    int mouseY = 0;
    platform::MouseState(mouseButtons, mouseX, mouseY);
    // Only the low three mouse button bits are kept. The position comes from the motion counters,
    // not from mouseX and mouseY.
    buttons = static_cast<uint16_t>(mouseButtons & 7);
  }
  // Shift-flag bits 2 and 3 become button bits 0 and 1, the Ctrl and Alt entries of kButtonNext
  // and kButtonPrevious.
  buttons |= static_cast<uint16_t>((platform::ShiftFlags() >> 2) & 3);
  while (platform::KeyPressed()) {
    uint8_t code = static_cast<uint8_t>(platform::ReadKey());
    // A zero from ReadKey marks an extended key, and its code comes from the second read.
    if (code == 0) code = static_cast<uint8_t>(platform::ReadKey());
    const uint8_t shifts = platform::ShiftFlags();
    if ((shifts & (platform::kLeftShiftFlag | platform::kRightShiftFlag)) != 0) {
      code = ShiftedArrow(code);
    }
    if (const PointerKey* key = FindPointerKey(code)) {
      x = Saturate(static_cast<int32_t>(x) + key->stepX);
      y = Saturate(static_cast<int32_t>(y) + key->stepY);
      buttons |= key->buttons;
    }
  }
  // This range is wider than PointerMoveTo's 8-pixel margin, so the caller's x and y can differ
  // from the pointer's own position.
  x = Clamp(x, 1, state.maxX);
  y = Clamp(y, 0, state.maxY);
  PointerMoveTo(x, y);
}

// The pointer is hidden before the coordinates change, so saveArea is put back where it was taken.
// The comparison uses the requested x and y, not the clamped ones.
void PointerMoveTo(int16_t x, int16_t y) {
  PointerState& p = pointerState;
  if (x != p.x || y != p.y) {
    PointerHide();
    p.x = Clamp(x, 8, state.maxX - 8);
    p.y = Clamp(y, 8, state.maxY - 8);
  }
  PointerBlink();
  // Moving the mouse to the pointer makes the next motion start from there.
  if (p.mouseState == MouseState::Present) platform::MouseSetPosition(p.x, p.y);
}

// Visibility follows bit 2 of the tick: ticks 4 to 7 show the pointer, ticks 0 to 3 and 8 to 11
// hide it. The screen underneath is saved before the shape is XOR-ed on.
void PointerBlink() {
  PointerState& p = pointerState;
  const bool visible = (TickByte() & 4) != 0;
  if (visible && !p.shown) {
    platform::GetImage(p.x - 8, p.y - 8, p.x + 7, p.y + 7, p.saveArea);
    platform::PutImage(p.x - 8, p.y - 8, kShape.bytes, platform::PutMode::Xor);
    p.shown = true;
  } else if (!visible && p.shown) {
    PointerHide();
  }
}

void PointerHide() {
  PointerState& p = pointerState;
  if (!p.shown) return;
  // Copying the saved image back restores the screen exactly, undoing the XOR.
  platform::PutImage(p.x - 8, p.y - 8, p.saveArea, platform::PutMode::Copy);
  p.shown = false;
}

// This is the pointer's show step, but the caller's buffer holds the screen underneath and must
// have kMarkerBytes bytes.
void MarkerShow(uint8_t* buffer, int16_t x, int16_t y) {
  platform::GetImage(x - 8, y - 8, x + 7, y + 7, buffer);
  platform::PutImage(x - 8, y - 8, kShape.bytes, platform::PutMode::Xor);
}

void MarkerRemove(const uint8_t* buffer, int16_t x, int16_t y) {
  platform::PutImage(x - 8, y - 8, buffer, platform::PutMode::Copy);
}

}  // namespace display
