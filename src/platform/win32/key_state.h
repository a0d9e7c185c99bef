// Virtual keys read from a snapshot of SDL's keyboard and mouse state: pure, so the rules can
// be checked without a keyboard.
#pragma once

#include <SDL.h>

#include <bitset>

#include "platform/win32/keyboard.h"

struct KeyboardSnapshot {
  const Uint8* keys;  // indexed by scan code, as SDL_GetKeyboardState gives it
  int keyCount;
  SDL_Keymod modifiers;
  Uint32 mouseButtons;  // SDL_BUTTON masks
  // The layout's key for a character (SDL_GetScancodeFromKey).
  SDL_Scancode (*scancodeForKey)(SDL_Keycode key);
};

bool VirtualKeyDown(int virtualKey, const KeyboardSnapshot& snapshot);

// The virtual keys that a key or mouse button going down presses: those a snapshot with it
// alone down, and the modifiers of that moment, shows down. Other events press none, nor do the
// repeats of a held key.
std::bitset<kVirtualKeyCount> VirtualKeysPressedBy(const SDL_Event& event,
                                                   SDL_Scancode (*scancodeForKey)(SDL_Keycode));

// Whether the event is a key going down while Alt (either key) is down: that press is a command
// to the window (Alt+Enter switches the screen mode) for its whole length, even when Alt is let
// go before the key. Alt let go before the key went down leaves a plain press.
bool KeyPressBeganWithAlt(const SDL_Event& event);
