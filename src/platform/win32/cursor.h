// The mouse cursor in screen coordinates, and the mapping between a window's client area and
// the screen.
#pragma once

#include "platform/win32/types.h"

BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
