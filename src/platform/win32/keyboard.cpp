#include "platform/win32/keyboard.h"

#include <SDL.h>

#include "platform/win32/key_state.h"
#include "platform/win32/sdl_video.h"

// SDL keeps the keyboard state of the window that has the focus (all keys up otherwise), as
// current as the last pump of the message queue.
SHORT GetAsyncKeyState(int virtualKey) {
  if (!SdlVideoStarted()) return 0;
  int keyCount = 0;
  const Uint8* keys = SDL_GetKeyboardState(&keyCount);
  KeyboardSnapshot snapshot{keys, keyCount, SDL_GetModState(),
                            SDL_GetGlobalMouseState(nullptr, nullptr), SDL_GetScancodeFromKey};
  return VirtualKeyDown(virtualKey, snapshot) ? static_cast<SHORT>(0x8000) : 0;
}
