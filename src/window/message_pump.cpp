#include "window/message_pump.h"

#include "platform/win32/messages.h"
#include "window/window_state.h"

bool PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    GetMessageA(&message, nullptr, 0, 0);
    TranslateMessage(&message);
    DispatchMessageA(&message);
    if (gQuitRequested) {
      // The game ends from here, through Game.finalize: a box it shows waits for its answer
      // instead of closing on the quit that ended the window.
      DiscardQuitMessages();
      return false;
    }
  }
  // The player may have quit in a pump whose caller could not stop there (the device reset of a
  // screen-mode switch): the window's WM_DESTROY comes only once.
  return !gQuitRequested;
}
