// The game window's procedure: the close question, full-screen switches, the notices page and
// the mouse wheel.
#pragma once

#include "platform/win32/types.h"

// What the procedure sets going. The game window uses the real commands; a test can record.
struct WindowCommands {
  void (*enterFullscreen)();
  void (*leaveFullscreen)();
  void (*showLicensePage)();
  // Asks the player whether to quit; the message box's answer.
  int (*askToQuit)(HWND window);
};

LRESULT HandleWindowMessage(const WindowCommands& commands, HWND window, UINT message,
                            WPARAM wParam, LPARAM lParam);

// The procedure of the class "Halvrin".
LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
