/*
 * Tests how virtual-key codes are read from SDL's keyboard state and from single SDL events.
 * VirtualKeyDown takes a KeyboardSnapshot of held scan codes, modifiers, the mouse button mask and
 * a layout function that maps a key code to the scan code where that key sits.
 * VirtualKeysPressedBy turns one event into the set of virtual keys it presses. The tests pass one
 * of the two layout functions below, so keys found by layout can be told apart from keys found by
 * position.
 */
#include "platform/win32/key_state.h"

#include <gtest/gtest.h>

#include <bitset>
#include <initializer_list>
#include <vector>

#include "platform/win32/keyboard.h"

namespace {

// A French AZERTY layout: A and Q, Z and W swapped; the digits need Shift, so their
// characters do not name a key.
SDL_Scancode Azerty(SDL_Keycode key) {
  // Letters other than the four swapped ones sit where they do on QWERTY. Anything else, digits
  // included, maps to no scan code.
  switch (key) {
    case SDLK_a:
      return SDL_SCANCODE_Q;
    case SDLK_q:
      return SDL_SCANCODE_A;
    case SDLK_z:
      return SDL_SCANCODE_W;
    case SDLK_w:
      return SDL_SCANCODE_Z;
    default:
      return key >= SDLK_a && key <= SDLK_z
                 ? static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - SDLK_a))
                 : SDL_SCANCODE_UNKNOWN;
  }
}

SDL_Scancode Qwerty(SDL_Keycode key) {
  // Letters and digits map to their own positions. SDL numbers the digit scan codes 1 to 9 and
  // then 0, so 0 needs its own case.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + key - 'a');
  if (key == SDLK_0) return SDL_SCANCODE_0;
  if (key >= SDLK_1 && key <= SDLK_9) return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + key - '1');
  return SDL_SCANCODE_UNKNOWN;
}

// One keyboard state and the virtual key to ask about: held lists the scan codes that are down,
// buttons is an SDL button mask, and down is the expected answer.
struct Row {
  const char* name;
  std::initializer_list<SDL_Scancode> held;
  SDL_Keymod modifiers;
  Uint32 buttons;
  SDL_Scancode (*layout)(SDL_Keycode);
  int virtualKey;
  bool down;
};

TEST(KeyState, VirtualKeysFromTheKeyboardState) {
  const Row rows[] = {
      {"W on QWERTY", {SDL_SCANCODE_W}, KMOD_NONE, 0, Qwerty, 'W', true},
      {"W is up", {SDL_SCANCODE_Q}, KMOD_NONE, 0, Qwerty, 'W', false},
      {"A on AZERTY is the Q position", {SDL_SCANCODE_Q}, KMOD_NONE, 0, Azerty, 'A', true},
      {"A position on AZERTY is Q", {SDL_SCANCODE_A}, KMOD_NONE, 0, Azerty, 'A', false},
      {"digit by layout", {SDL_SCANCODE_1}, KMOD_NONE, 0, Qwerty, '1', true},
      {"digit 0 by layout", {SDL_SCANCODE_0}, KMOD_NONE, 0, Qwerty, '0', true},
      {"digit on AZERTY by position", {SDL_SCANCODE_0}, KMOD_NONE, 0, Azerty, '0', true},
      {"digit on AZERTY, other key", {SDL_SCANCODE_9}, KMOD_NONE, 0, Azerty, '0', false},
      {"Enter", {SDL_SCANCODE_RETURN}, KMOD_NONE, 0, Qwerty, VK_RETURN, true},
      {"keypad Enter", {SDL_SCANCODE_KP_ENTER}, KMOD_NONE, 0, Qwerty, VK_RETURN, true},
      {"left Alt", {SDL_SCANCODE_LALT}, KMOD_NONE, 0, Qwerty, VK_MENU, true},
      {"right Alt", {SDL_SCANCODE_RALT}, KMOD_NONE, 0, Qwerty, VK_MENU, true},
      {"left Shift", {SDL_SCANCODE_LSHIFT}, KMOD_NONE, 0, Qwerty, VK_LSHIFT, true},
      {"left Shift is not right", {SDL_SCANCODE_LSHIFT}, KMOD_NONE, 0, Qwerty, VK_RSHIFT, false},
      {"right Shift", {SDL_SCANCODE_RSHIFT}, KMOD_NONE, 0, Qwerty, VK_RSHIFT, true},
      {"Space", {SDL_SCANCODE_SPACE}, KMOD_NONE, 0, Qwerty, VK_SPACE, true},
      {"Escape", {SDL_SCANCODE_ESCAPE}, KMOD_NONE, 0, Qwerty, VK_ESCAPE, true},
      {"F1", {SDL_SCANCODE_F1}, KMOD_NONE, 0, Qwerty, VK_F1, true},
      {"F12", {SDL_SCANCODE_F12}, KMOD_NONE, 0, Qwerty, VK_F12, true},
      {"up arrow", {SDL_SCANCODE_UP}, KMOD_NUM, 0, Qwerty, VK_UP, true},
      {"keypad 8, NumLock on", {SDL_SCANCODE_KP_8}, KMOD_NUM, 0, Qwerty, VK_NUMPAD0 + 8, true},
      {"keypad 8, NumLock on, no arrow", {SDL_SCANCODE_KP_8}, KMOD_NUM, 0, Qwerty, VK_UP, false},
      {"keypad 8, NumLock off", {SDL_SCANCODE_KP_8}, KMOD_NONE, 0, Qwerty, VK_UP, true},
      {"keypad 8, NumLock off, no digit",
       {SDL_SCANCODE_KP_8},
       KMOD_NONE,
       0,
       Qwerty,
       VK_NUMPAD0 + 8,
       false},
      {"keypad 4, NumLock off", {SDL_SCANCODE_KP_4}, KMOD_NONE, 0, Qwerty, VK_LEFT, true},
      {"keypad 2, NumLock off", {SDL_SCANCODE_KP_2}, KMOD_NONE, 0, Qwerty, VK_DOWN, true},
      {"keypad 6, NumLock off", {SDL_SCANCODE_KP_6}, KMOD_NONE, 0, Qwerty, VK_RIGHT, true},
      {"keypad 1, NumLock on", {SDL_SCANCODE_KP_1}, KMOD_NUM, 0, Qwerty, VK_NUMPAD1, true},
      {"keypad 9, NumLock on", {SDL_SCANCODE_KP_9}, KMOD_NUM, 0, Qwerty, VK_NUMPAD9, true},
      {"left button", {}, KMOD_NONE, SDL_BUTTON_LMASK, Qwerty, VK_LBUTTON, true},
      {"right button", {}, KMOD_NONE, SDL_BUTTON_RMASK, Qwerty, VK_RBUTTON, true},
      {"middle button", {}, KMOD_NONE, SDL_BUTTON_MMASK, Qwerty, VK_MBUTTON, true},
      {"left button is up", {}, KMOD_NONE, SDL_BUTTON_RMASK, Qwerty, VK_LBUTTON, false},
      {"a key no one asks for", {SDL_SCANCODE_TAB}, KMOD_NONE, 0, Qwerty, 0x09, false},
  };
  // Letters go by layout, so 'A' on AZERTY is down when the Q position is held, and digits the
  // layout cannot name go by position. Keypad digits read as numpad keys with NumLock on and as
  // arrows with it off, never both. Enter and keypad Enter both give VK_RETURN, and either Alt
  // gives VK_MENU, while the two Shifts stay apart.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // One byte per scan code, 1 for held, laid out like SDL's keyboard state array.
    std::vector<Uint8> keys(SDL_NUM_SCANCODES, 0);
    for (SDL_Scancode scancode : row.held) keys[scancode] = 1;
    KeyboardSnapshot snapshot{keys.data(), static_cast<int>(keys.size()), row.modifiers,
                              row.buttons, row.layout};
    EXPECT_EQ(VirtualKeyDown(row.virtualKey, snapshot), row.down);
  }
}

TEST(KeyState, VirtualKeysAnEventPresses) {
  // `code` is the scan code of a key event, the button of a mouse one.
  struct PressRow {
    const char* name;
    Uint32 type;
    int code;
    Uint16 modifiers;
    Uint8 repeat;
    std::vector<int> pressed;
  };
  const PressRow rows[] = {
      {"Z position on AZERTY", SDL_KEYDOWN, SDL_SCANCODE_Z, KMOD_NONE, 0, {'W'}},
      {"Q position on AZERTY", SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_NONE, 0, {'A'}},
      {"left Shift", SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_NONE, 0, {VK_SHIFT, VK_LSHIFT}},
      {"keypad 8, NumLock on", SDL_KEYDOWN, SDL_SCANCODE_KP_8, KMOD_NUM, 0, {VK_NUMPAD0 + 8}},
      {"keypad 8, NumLock off", SDL_KEYDOWN, SDL_SCANCODE_KP_8, KMOD_NONE, 0, {VK_UP}},
      {"a held key's repeat", SDL_KEYDOWN, SDL_SCANCODE_Z, KMOD_NONE, 1, {}},
      {"a key coming up", SDL_KEYUP, SDL_SCANCODE_Z, KMOD_NONE, 0, {}},
      {"a key no one asks for", SDL_KEYDOWN, SDL_SCANCODE_TAB, KMOD_NONE, 0, {}},
      {"left button", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, KMOD_NONE, 0, {VK_LBUTTON}},
      {"right button", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, KMOD_NONE, 0, {VK_RBUTTON}},
      {"middle button", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, KMOD_NONE, 0, {VK_MBUTTON}},
      {"a button coming up", SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, KMOD_NONE, 0, {}},
  };
  // Every event is read with the AZERTY layout, so the Z position presses 'W' because 'w' sits at
  // Z there. Left Shift presses both VK_SHIFT and VK_LSHIFT. Repeats, releases of keys and
  // buttons, and Tab press nothing.
  for (const PressRow& row : rows) {
    SCOPED_TRACE(row.name);
    SDL_Event event{};
    event.type = row.type;
    if (row.type == SDL_KEYDOWN || row.type == SDL_KEYUP) {
      event.key.keysym.scancode = static_cast<SDL_Scancode>(row.code);
      event.key.keysym.mod = row.modifiers;
      event.key.repeat = row.repeat;
    } else {
      // For mouse rows, code carries the SDL button number.
      event.button.button = static_cast<Uint8>(row.code);
    }
    // The sets are compared whole, so one extra key pressed also fails the row.
    std::bitset<kVirtualKeyCount> expected;
    for (int vk : row.pressed) expected[vk] = true;
    EXPECT_EQ(VirtualKeysPressedBy(event, Azerty), expected);
  }
}

}  // namespace
