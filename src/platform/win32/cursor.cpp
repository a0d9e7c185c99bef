#include "platform/win32/cursor.h"

#include <SDL.h>

#include "platform/win32/focus.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/window_record.h"

namespace {

// The window the cursor was last put in, where the video driver cannot place it on the
// screen; SDL then knows the cursor only relative to that window.
HWND gPlacedIn = nullptr;

// The client area's top-left corner on the screen.
bool ClientOrigin(HWND window, POINT* origin) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return false;
  int x = 0, y = 0;
  SDL_GetWindowPosition(record->sdl, &x, &y);
  SDL_Point primary = PrimaryDisplayOrigin();
  *origin = POINT{x - primary.x, y - primary.y};
  return true;
}

}  // namespace

// Inside one of the program's windows SDL knows the cursor from the window's own events; that
// also holds where the video driver cannot see the whole screen.
BOOL GetCursorPos(POINT* point) {
  if (point == nullptr || !SdlVideoStarted()) return FALSE;
  int x = 0, y = 0;
  SDL_Point primary = PrimaryDisplayOrigin();
  SDL_Window* focus = SDL_GetMouseFocus();
  if (focus == nullptr) focus = SdlWindowFromHwnd(gPlacedIn);
  if (focus != nullptr) {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowPosition(focus, &wx, &wy);
    *point = POINT{wx + x - primary.x, wy + y - primary.y};
  } else {
    SDL_GetGlobalMouseState(&x, &y);
    *point = POINT{x - primary.x, y - primary.y};
  }
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  if (!SdlVideoStarted()) return FALSE;
  SDL_Point primary = PrimaryDisplayOrigin();
  if (SDL_WarpMouseGlobal(primary.x + x, primary.y + y) == 0) {
    gPlacedIn = nullptr;
    return TRUE;
  }
  // Drivers that cannot warp across the screen can still warp within a window.
  HWND window = GetActiveWindow();
  WindowRecord* record = FindRequestableWindowRecord(window);
  POINT origin;
  if (record == nullptr || !ClientOrigin(window, &origin)) return FALSE;
  SDL_WarpMouseInWindow(record->sdl, x - origin.x, y - origin.y);
  gPlacedIn = window;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  POINT origin;
  if (point == nullptr || !ClientOrigin(window, &origin)) return FALSE;
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  POINT origin;
  if (point == nullptr || !ClientOrigin(window, &origin)) return FALSE;
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}
