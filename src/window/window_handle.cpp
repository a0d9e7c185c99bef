/*
 * Holds the game window's handle, set by OpenWindow during CreateGameWindow.
 */
#include "window/window_handle.h"

HWND gHwnd = nullptr;
