// The link between a window handle and the SDL window behind it, for every module of the
// platform layer that needs the real window (presentation, message boxes, focus, cursor).
#pragma once

#include "platform/win32/types.h"

struct SDL_Window;

void RegisterSdlWindow(HWND hwnd, SDL_Window* window);
void UnregisterSdlWindow(HWND hwnd);
// Null when the handle is not a live window, or when another client destroyed its X window.
SDL_Window* SdlWindowFromHwnd(HWND hwnd);
// Null when SDL's window belongs to no registered handle.
HWND HwndFromSdlWindow(SDL_Window* window);
