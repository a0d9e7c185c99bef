#include "platform/win32/keyboard.h"

#include <SDL.h>

#include "platform/win32/key_presses.h"
#include "platform/win32/key_state.h"
#include "platform/win32/sdl_video.h"

// SDL keeps the keyboard state of the window that has the focus (all keys up otherwise), as
// current as the last pump of the message queue.
SHORT GetAsyncKeyState(int virtualKey) {
  const SHORT pressedSinceLastCall = TakeKeyPress(virtualKey) ? 1 : 0;
  if (!SdlVideoStarted()) return pressedSinceLastCall;
  int keyCount = 0;
  const Uint8* keys = SDL_GetKeyboardState(&keyCount);
  // Asking for the buttons is a round trip to the display server, which keys do not need.
  const bool button =
      virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON;
  KeyboardSnapshot snapshot{keys, keyCount, SDL_GetModState(),
                            button ? SDL_GetGlobalMouseState(nullptr, nullptr) : 0,
                            SDL_GetScancodeFromKey};
  if (!VirtualKeyDown(virtualKey, snapshot)) return pressedSinceLastCall;
  return static_cast<SHORT>(0x8000 | pressedSinceLastCall);
}
