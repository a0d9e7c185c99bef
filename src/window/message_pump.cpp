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
      // The game ends from here, so the quit the window's end posted is taken here too: left
      // queued, it would close at once any box shown on the way out (Game.finalize's, or the
      // shutdown's when the database cannot be saved).
      PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
      return false;
    }
  }
  return true;
}
