// The window classes registered so far, found by name when a window is created.
#pragma once

#include "platform/win32/window.h"

struct SDL_Surface;

struct WindowClassInfo {
  WNDPROC procedure;
  HICON icon;
};

// Null when no class of that name (compared exactly) is registered.
const WindowClassInfo* FindWindowClass(const char* name);
// The picture of an icon from ExtractIconA; null for a null icon.
SDL_Surface* IconSurface(HICON icon);
