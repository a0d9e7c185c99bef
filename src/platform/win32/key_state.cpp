/*
 * Answers whether a virtual key is down in a KeyboardSnapshot, and which virtual keys one key or
 * button going down presses. VirtualKeysPressedBy builds a snapshot with only the event's key or
 * button down, plus the event's modifiers, then asks VirtualKeyDown about every virtual key, so
 * both follow one set of rules.
 */
#include "platform/win32/key_state.h"

#include <array>

#include "platform/win32/keyboard.h"

namespace {

// The unknown scan code, and codes at or past keyCount, read as up, so a short state array is
// never indexed out of range.
bool Down(const KeyboardSnapshot& snapshot, SDL_Scancode scancode) {
  return scancode > SDL_SCANCODE_UNKNOWN && scancode < snapshot.keyCount &&
         snapshot.keys[scancode] != 0;
}

// A letter or digit is where the layout puts its character; a layout without it (a non-Latin
// one) falls back to the key's position, as Windows' virtual keys do.
bool CharacterKeyDown(const KeyboardSnapshot& snapshot, SDL_Keycode key, SDL_Scancode position) {
  // The layout's key for the character wins; the fixed position is read only when the layout has
  // none.
  SDL_Scancode scancode = snapshot.scancodeForKey(key);
  return Down(snapshot, scancode != SDL_SCANCODE_UNKNOWN ? scancode : position);
}

SDL_Scancode DigitPosition(int digit) {
  // SDL orders the top row 1 to 9, then 0: digit 3 gives SDL_SCANCODE_1 + 2, and digit 0 has its
  // own code.
  return digit == 0 ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + digit - 1);
}

SDL_Scancode KeypadDigit(int digit) {
  return digit == 0 ? SDL_SCANCODE_KP_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + digit - 1);
}

// With NumLock off the keypad's digits are cursor keys.
bool CursorKeyDown(const KeyboardSnapshot& snapshot, SDL_Scancode key, int keypadDigit) {
  bool numLock = (snapshot.modifiers & KMOD_NUM) != 0;
  // Keypad 8 reads as VK_UP only with NumLock off; with NumLock on it is VK_NUMPAD8 instead.
  return Down(snapshot, key) || (!numLock && Down(snapshot, KeypadDigit(keypadDigit)));
}

}  // namespace

bool VirtualKeyDown(int vk, const KeyboardSnapshot& snapshot) {
  if (vk >= 'A' && vk <= 'Z') {
    return CharacterKeyDown(snapshot, SDLK_a + (vk - 'A'),
                            static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A')));
  }
  if (vk >= '0' && vk <= '9') {
    return CharacterKeyDown(snapshot, SDLK_0 + (vk - '0'), DigitPosition(vk - '0'));
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    return (snapshot.modifiers & KMOD_NUM) && Down(snapshot, KeypadDigit(vk - VK_NUMPAD0));
  }
  if (vk >= VK_F1 && vk <= VK_F12) {
    return Down(snapshot, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - VK_F1)));
  }
  switch (vk) {
    case VK_LBUTTON:
      return snapshot.mouseButtons & SDL_BUTTON_LMASK;
    case VK_RBUTTON:
      return snapshot.mouseButtons & SDL_BUTTON_RMASK;
    case VK_MBUTTON:
      return snapshot.mouseButtons & SDL_BUTTON_MMASK;
    case VK_RETURN:
      return Down(snapshot, SDL_SCANCODE_RETURN) || Down(snapshot, SDL_SCANCODE_KP_ENTER);
    case VK_SHIFT:
      return Down(snapshot, SDL_SCANCODE_LSHIFT) || Down(snapshot, SDL_SCANCODE_RSHIFT);
    case VK_MENU:
      return Down(snapshot, SDL_SCANCODE_LALT) || Down(snapshot, SDL_SCANCODE_RALT);
    case VK_LSHIFT:
      return Down(snapshot, SDL_SCANCODE_LSHIFT);
    case VK_RSHIFT:
      return Down(snapshot, SDL_SCANCODE_RSHIFT);
    case VK_ESCAPE:
      return Down(snapshot, SDL_SCANCODE_ESCAPE);
    case VK_SPACE:
      return Down(snapshot, SDL_SCANCODE_SPACE);
    case VK_UP:
      // 8, 4, 2 and 6 are the keypad digits that carry these arrows.
      return CursorKeyDown(snapshot, SDL_SCANCODE_UP, 8);
    case VK_LEFT:
      return CursorKeyDown(snapshot, SDL_SCANCODE_LEFT, 4);
    case VK_DOWN:
      return CursorKeyDown(snapshot, SDL_SCANCODE_DOWN, 2);
    case VK_RIGHT:
      return CursorKeyDown(snapshot, SDL_SCANCODE_RIGHT, 6);
    default:
      return false;
  }
}

std::bitset<kVirtualKeyCount> VirtualKeysPressedBy(const SDL_Event& event,
                                                   SDL_Scancode (*scancodeForKey)(SDL_Keycode)) {
  // All keys up, no modifiers and no buttons: only what the event sets below reads as down.
  std::array<Uint8, SDL_NUM_SCANCODES> keys{};
  KeyboardSnapshot snapshot{keys.data(), SDL_NUM_SCANCODES, KMOD_NONE, 0, scancodeForKey};
  std::bitset<kVirtualKeyCount> pressed;
  // Repeats of a held key press nothing new.
  if (event.type == SDL_KEYDOWN && !event.key.repeat) {
    const SDL_Scancode scancode = event.key.keysym.scancode;
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return pressed;
    keys[scancode] = 1;
    snapshot.modifiers = static_cast<SDL_Keymod>(event.key.keysym.mod);
  } else if (event.type == SDL_MOUSEBUTTONDOWN) {
    // SDL_BUTTON makes the mask from the button number: button 1 gives mask 1, which reads as
    // VK_LBUTTON.
    snapshot.mouseButtons = SDL_BUTTON(event.button.button);
  } else {
    return pressed;
  }
  // Every virtual key is tested, so one event can press several: left Shift presses both VK_SHIFT
  // and VK_LSHIFT.
  for (int vk = 0; vk < kVirtualKeyCount; ++vk) pressed[vk] = VirtualKeyDown(vk, snapshot);
  return pressed;
}

bool KeyPressBeganWithAlt(const SDL_Event& event) {
  // SDL gives each key event the modifiers of its own moment, not those of when it is read.
  return event.type == SDL_KEYDOWN && (event.key.keysym.mod & KMOD_ALT) != 0;
}
