// Virtual keys read from a snapshot of SDL's keyboard and mouse state: pure, so the rules can
// be checked without a keyboard.
#pragma once

#include <SDL.h>

struct KeyboardSnapshot {
  const Uint8* keys;  // indexed by scan code, as SDL_GetKeyboardState gives it
  int keyCount;
  SDL_Keymod modifiers;
  Uint32 mouseButtons;  // SDL_BUTTON masks
  // The layout's key for a character (SDL_GetScancodeFromKey).
  SDL_Scancode (*scancodeForKey)(SDL_Keycode key);
};

bool VirtualKeyDown(int virtualKey, const KeyboardSnapshot& snapshot);
