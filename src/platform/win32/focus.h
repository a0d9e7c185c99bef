// The active window: the window of this process that has the keyboard focus. The process sees
// no other application's windows, so the foreground window is the active one or none.
#pragma once

#include "platform/win32/types.h"

HWND SetFocus(HWND window);
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
HWND GetForegroundWindow();
