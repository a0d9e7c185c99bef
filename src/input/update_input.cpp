#include "input/update_input.h"

#include <initializer_list>
#include <utility>

#include "input/input_backend.h"
#include "input/input_state.h"
#include "input/mouse_mapping.h"

namespace {

constexpr int kVkLButton = 0x01;
constexpr int kVkRButton = 0x02;
constexpr int kVkMButton = 0x04;
constexpr int kVkMenu = 0x12;

struct GroupKeys {
  int32_t slot;
  int up, left, down, right;  // virtual keys; the keypad group reads its own
};
constexpr GroupKeys kGroups[] = {
    {kSlotWasd, 0x57, 0x41, 0x53, 0x44}, {kSlotCursor, 0x26, 0x25, 0x28, 0x27},
    {kSlotTenKey, 0, 0, 0, 0},           {kSlotHjkl, 0x4B, 0x48, 0x4A, 0x4C},
    {kSlotUhjk, 0x55, 0x48, 0x4A, 0x4B},
};

bool Inside(POINT game, const PictureGeometry& picture) {
  return game.x >= 0 && game.x < picture.screenWidth && game.y >= 0 &&
         game.y < picture.screenHeight;
}

void UpdateMouse(InputBackend& io, const UpdateKeys& keys, bool active) {
  const PictureGeometry picture = io.Picture();
  const POINT game = ClientToGame(picture, io.CursorInClient());
  int32_t* value = gMouse.value;
  value[kMouseX] = game.x;
  value[kMouseY] = game.y;
  if (active && Inside(game, picture)) {
    bool left = keys.Pressed(kVkLButton);
    const bool middle = keys.Pressed(kVkMButton);
    bool right = keys.Pressed(kVkRButton);
    if (io.MouseButtonsSwapped()) std::swap(left, right);
    value[kMouseW] = io.TakeWheelDelta();
    value[kMouseL] = NextButtonState(value[kMouseL], left);
    value[kMouseM] = NextButtonState(value[kMouseM], middle);
    value[kMouseR] = NextButtonState(value[kMouseR], right);
    return;
  }
  // Unread buttons keep being held, but a release is shown once only (a release repeated on
  // every update would repeat clicks), and a wheel notch is not repeated; a notch still
  // pending stays for the first update inside the picture.
  for (MouseCode button : {kMouseL, kMouseM, kMouseR}) {
    if (value[button] == kButtonReleased) value[button] = kButtonUp;
  }
  value[kMouseW] = 0;
}

int32_t Thumb(SHORT axis, SHORT deadZone) { return axis > deadZone || axis < -deadZone ? axis : 0; }

void TakeGamepad(PadState& pad, const XINPUT_GAMEPAD& g, bool pressed[kButtonCount]) {
  auto has = [&](WORD mask) { return (g.wButtons & mask) != 0; };
  pad.value[kInputLX] = Thumb(g.sThumbLX, XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE);
  pad.value[kInputLY] = Thumb(g.sThumbLY, XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE);
  pad.value[kInputRX] = Thumb(g.sThumbRX, XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE);
  pad.value[kInputRY] = Thumb(g.sThumbRY, XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE);
  pad.value[kInputL2] = g.bLeftTrigger;
  pad.value[kInputR2] = g.bRightTrigger;
  pad.value[kInputDX] = has(XINPUT_GAMEPAD_DPAD_RIGHT) - has(XINPUT_GAMEPAD_DPAD_LEFT);
  pad.value[kInputDY] = has(XINPUT_GAMEPAD_DPAD_DOWN) - has(XINPUT_GAMEPAD_DPAD_UP);
  static constexpr std::pair<int32_t, WORD> kButtons[] = {
      {kInputA, XINPUT_GAMEPAD_A},
      {kInputB, XINPUT_GAMEPAD_B},
      {kInputX, XINPUT_GAMEPAD_X},
      {kInputY, XINPUT_GAMEPAD_Y},
      {kInputL1, XINPUT_GAMEPAD_LEFT_SHOULDER},
      {kInputR1, XINPUT_GAMEPAD_RIGHT_SHOULDER},
      {kInputL3, XINPUT_GAMEPAD_LEFT_THUMB},
      {kInputR3, XINPUT_GAMEPAD_RIGHT_THUMB},
      {kInputStart, XINPUT_GAMEPAD_START},
      {kInputBack, XINPUT_GAMEPAD_BACK},
  };
  for (const auto& [code, mask] : kButtons) pressed[code - kFirstButton] = has(mask);
}

void ClearAxes(PadState& pad) {
  for (int32_t code :
       {kInputLX, kInputLY, kInputRX, kInputRY, kInputDX, kInputDY, kInputL2, kInputR2}) {
    pad.value[code] = 0;
  }
}

// The first mapped group with a key down drives the pad; the later ones are not read.
bool ReadGroups(const UpdateKeys& keys, int32_t pad) {
  for (const GroupKeys& group : kGroups) {
    const int32_t code = gKeyMap[group.slot];
    if (code == 0) continue;
    const bool down = group.slot == kSlotTenKey ? ReadTenKeyGroup(keys, pad, code)
                                                : ReadKeyGroup(keys, pad, group.up, group.left,
                                                               group.down, group.right, code);
    if (down) return true;
  }
  return false;
}

// Keys only add to what the pad reports; releasing one resets nothing by itself.
void ReadSingleKeys(const UpdateKeys& keys, PadState& pad, bool pressed[kButtonCount]) {
  for (int32_t slot = kFirstSingleKeySlot; slot <= kLastSlot; ++slot) {
    const int32_t code = gKeyMap[slot];
    const int key = KeySlotVirtualKeys[slot];
    if (code == 0 || !keys.Pressed(key)) continue;
    // Alt+Enter belongs to the window (full screen), not to the game: Enter counts neither
    // while Alt is down nor for the whole of a press that began with Alt, which the switch of
    // screen mode may hold up until both keys are let go.
    if (slot == kSlotEnter && (keys.Pressed(kVkMenu) || !keys.PressedWithoutAlt(key))) {
      continue;
    }
    if (code >= kFirstButton && code <= kLastButton) {
      pressed[code - kFirstButton] = true;
    } else if (code == kInputL2 || code == kInputR2) {
      pad.value[code] = 255;
    }
  }
}

void UpdatePad(InputBackend& io, const UpdateKeys& keys, int32_t p, bool active) {
  PadState& pad = gPads[p];
  bool pressed[kButtonCount] = {};
  const bool keyboard = active && p == gKeyboardPad;
  if (!(keyboard && ReadGroups(keys, p))) {
    XINPUT_STATE state{};
    if (gPadConnected[p] && io.GetPadState(static_cast<DWORD>(p), &state) == ERROR_SUCCESS) {
      TakeGamepad(pad, state.Gamepad, pressed);
    } else {
      ClearAxes(pad);
    }
  }
  if (keyboard) ReadSingleKeys(keys, pad, pressed);
  for (int32_t code = kFirstButton; code <= kLastButton; ++code) {
    pad.value[code] = NextButtonState(pad.value[code], pressed[code - kFirstButton]);
  }
}

}  // namespace

int32_t NextButtonState(int32_t state, bool down) {
  switch (state) {
    case kButtonUp:
    case kButtonHeld:
    case kButtonReleased:
      if (down) return kButtonHeld;
      return state == kButtonHeld ? kButtonReleased : kButtonUp;
    default:
      return kButtonUp;
  }
}

void UpdateInput() {
  InputBackend& io = CurrentInputBackend();
  const UpdateKeys keys(io);
  const bool active = io.WindowActive();
  UpdateMouse(io, keys, active);
  for (int32_t p = 0; p < 4; ++p) UpdatePad(io, keys, p, active);
}
