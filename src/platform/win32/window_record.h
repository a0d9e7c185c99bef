// The layer's own record of each window, behind its handle.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/window.h"

struct SDL_Window;

struct WindowRecord {
  HWND handle;
  SDL_Window* sdl;
  WNDPROC procedure;
  DWORD style;
  DWORD exStyle;
  RECT rect;  // the client area on the screen, as the program last placed it
  bool needsPaint;
  bool enabled;
  bool gone;        // another client destroyed it, and WM_DESTROY was posted for that
  bool fullScreen;  // it covers the primary display as the full-screen picture
};

WindowRecord* AddWindowRecord(SDL_Window* sdl, WNDPROC procedure, DWORD style, DWORD exStyle,
                              const RECT& rect);
void RemoveWindowRecord(HWND window);
// Null for a handle that is not a live window.
WindowRecord* FindWindowRecord(HWND window);
// Also null for a window that another client destroyed: no more requests go to it.
WindowRecord* FindRequestableWindowRecord(HWND window);
WindowRecord* FindWindowRecordBySdlId(uint32_t windowId);
std::vector<HWND> AllWindows();
