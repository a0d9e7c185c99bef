/*
 * Windows are emulated over SDL. Each handle has a WindowRecord holding the style, the rectangle
 * in layer coordinates, the paint flag and the SDL window. Calls change the record first and then
 * push it onto the SDL window through ApplyFrame, SetVisible or direct SDL calls. Painting is
 * bookkeeping only: InvalidateRect and SetWindowPos set needsPaint, UpdateWindow sends WM_PAINT
 * while it is set, and BeginPaint clears it and hands out a shared device context. Calls that
 * change a window look it up with FindRequestableWindowRecord; queries and painting use
 * FindWindowRecord.
 */
#include "platform/win32/window.h"

#include <SDL.h>

#include "platform/win32/codepage.h"
#include "platform/win32/focus_state.h"
#include "platform/win32/gdi_objects.h"
#include "platform/win32/gone_windows.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/window_class_registry.h"
#include "platform/win32/window_record.h"
#include "platform/win32/x_window_changes.h"

namespace {

// BeginPaint's device context: nothing is ever drawn through it.
HDC__ gPaintDc;

// SDL can offer the maximise box only on a window the user may resize (the queue puts a
// dragged size back when the window has no sizing border).
constexpr DWORD kSizableBits = WS_MAXIMIZEBOX | WS_THICKFRAME;

// Negative when right < left; CreateWindowExA and ApplyFrame clamp sizes to at least 1 before they
// reach SDL.
int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// Holds only when no WS_CAPTION bit is set and the rectangle matches the desktop size exactly at
// (0, 0): on a 1920x1080 display, {0, 0, 1920, 1080} qualifies, while {0, 0, 1920, 1079} does not.
bool CoversPrimaryDisplay(const WindowRecord& record) {
  return !(record.style & WS_CAPTION) && record.rect.left == 0 && record.rect.top == 0 &&
         Width(record.rect) == GetSystemMetrics(SM_CXSCREEN) &&
         Height(record.rect) == GetSystemMetrics(SM_CYSCREEN);
}

void SetFullScreen(WindowRecord& record, bool fullScreen) {
  record.fullScreen = fullScreen;
  const SDL_Point origin = PrimaryDisplayOrigin();
  // The screen is given in SDL coordinates: the primary display's origin plus the desktop mode's
  // size.
  const SDL_Rect screen{origin.x, origin.y, GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN)};
  SetSdlWindowFullScreen(record.sdl, fullScreen, screen);
}

// Puts the SDL window where the record says. A borderless window over the whole primary
// display is the full-screen picture: it becomes the desktop's full screen, so that the
// window manager hides its panels too.
void ApplyFrame(WindowRecord& record) {
  SDL_Window* sdl = record.sdl;
  // Nothing more is asked of a window that another client destroyed.
  if (SdlWindowGone(sdl)) return;
  // Resizability is set again from the style on every call, because SetWindowLongA can change the
  // style after creation.
  SDL_SetWindowResizable(sdl, (record.style & kSizableBits) ? SDL_TRUE : SDL_FALSE);
  if (CoversPrimaryDisplay(record)) {
    // The border is dropped before the switch to full screen.
    SetSdlWindowBordered(sdl, false);
    SetFullScreen(record, true);
    return;
  }
  // Full screen is left only when the record says the window was in it, so a window that never
  // covered the display gets no such request.
  if (record.fullScreen) SetFullScreen(record, false);
  SetSdlWindowBordered(sdl, (record.style & WS_CAPTION) != 0);
  SDL_Point origin = PrimaryDisplayOrigin();
  // Layer coordinates are shifted by the primary display's origin: with the origin at (1920, 0)
  // and rect.left 100, SDL gets x = 2020.
  SDL_SetWindowPosition(sdl, origin.x + record.rect.left, origin.y + record.rect.top);
  SDL_SetWindowSize(sdl, std::max(1, Width(record.rect)), std::max(1, Height(record.rect)));
}

// The record's WS_VISIBLE bit changes only here, so it always follows what was last asked of the
// SDL window.
void SetVisible(WindowRecord& record, bool visible) {
  SetSdlWindowVisible(record.sdl, visible);
  if (visible) {
    record.style |= WS_VISIBLE;
  } else {
    record.style &= ~WS_VISIBLE;
  }
}

void Restore(const WindowRecord& record) {
  // A window in its normal state gets no restore request.
  if (SDL_GetWindowFlags(record.sdl) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) {
    SDL_RestoreWindow(record.sdl);
  }
}

}  // namespace

// Parent, menu, instance and creation data are ignored. An unknown class, or video that cannot
// start, gives null.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU, HINSTANCE, void*) {
  const WindowClassInfo* windowClass = FindWindowClass(className);
  if (windowClass == nullptr || !EnsureSdlVideo()) return nullptr;
  RECT rect{x, y, x + width, y + height};
  // The window starts hidden so that ApplyFrame can settle its frame before it is shown;
  // WS_VISIBLE is applied afterwards.
  Uint32 flags = SDL_WINDOW_HIDDEN | ((style & WS_CAPTION) ? 0 : SDL_WINDOW_BORDERLESS) |
                 ((style & kSizableBits) ? SDL_WINDOW_RESIZABLE : 0);
  SDL_Point origin = PrimaryDisplayOrigin();
  // The title goes from the ANSI code page to UTF-8, and a null title becomes empty.
  SDL_Window* sdl = SDL_CreateWindow(AnsiToUtf8String(title ? title : "").c_str(), origin.x + x,
                                     origin.y + y, std::max(1, width), std::max(1, height), flags);
  if (sdl == nullptr) return nullptr;
  WatchWindow(sdl);
  if (SDL_Surface* icon = IconSurface(windowClass->icon)) SDL_SetWindowIcon(sdl, icon);
  WindowRecord* record =
      AddWindowRecord(sdl, windowClass->procedure, style & ~WS_VISIBLE, exStyle, rect);
  ApplyFrame(*record);
  if (style & WS_VISIBLE) SetVisible(*record, true);
  return record->handle;
}

BOOL DestroyWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  // WM_DESTROY goes out while the window still exists, so the procedure can still use the handle.
  record->procedure(window, WM_DESTROY, 0, 0);
  record = FindWindowRecord(window);  // the procedure may have destroyed it itself
  if (record == nullptr) return TRUE;
  SDL_Window* sdl = record->sdl;
  // Queued messages, the active-window state and the record are dropped first, so nothing finds
  // the handle again; only then is the SDL window noted and destroyed.
  ForgetMessagesFor(window);
  ForgetActiveWindow(window);
  RemoveWindowRecord(window);
  NoteWindowDestroyed(sdl);
  SDL_DestroyWindow(sdl);
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  WindowRecord* record = FindRequestableWindowRecord(window);
  if (record == nullptr) return FALSE;
  // The return value is the previous visibility, not success or failure.
  BOOL wasVisible = (record->style & WS_VISIBLE) ? TRUE : FALSE;
  switch (command) {
    case SW_HIDE:
      SetVisible(*record, false);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      SetVisible(*record, true);
      // Restore runs after the window is shown, so a minimised or maximised window comes back to
      // its normal size already visible.
      Restore(*record);
      break;
    case SW_SHOWMAXIMIZED:
      SetVisible(*record, true);
      SDL_MaximizeWindow(record->sdl);
      break;
    case SW_MINIMIZE:
      // Minimising leaves the WS_VISIBLE bit as it was.
      SDL_MinimizeWindow(record->sdl);
      break;
    default:
      SetVisible(*record, true);
      break;
  }
  return wasVisible;
}

BOOL UpdateWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  // WM_PAINT is sent straight to the procedure, not queued. If the procedure never calls
  // BeginPaint, the flag stays set and the next call sends it again.
  if (record->needsPaint && (record->style & WS_VISIBLE)) {
    record->procedure(window, WM_PAINT, 0, 0);
  }
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowRecord* record = FindRequestableWindowRecord(window);
  if (record == nullptr) return FALSE;
  // Only HWND_TOPMOST and HWND_NOTOPMOST change always-on-top, and HWND_TOP raises the window
  // unless SWP_NOACTIVATE is set; any other insertAfter is ignored.
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
      SDL_SetWindowAlwaysOnTop(record->sdl, insertAfter == HWND_TOPMOST ? SDL_TRUE : SDL_FALSE);
    } else if (insertAfter == HWND_TOP && !(flags & SWP_NOACTIVATE)) {
      SDL_RaiseWindow(record->sdl);
    }
  }
  RECT rect = record->rect;
  // A move keeps the current size: {10, 10, 110, 60} moved to (0, 0) becomes {0, 0, 100, 50}.
  if (!(flags & SWP_NOMOVE)) rect = RECT{x, y, x + Width(rect), y + Height(rect)};
  // Sizing measures from the new left and top, so a move and a resize in one call combine.
  if (!(flags & SWP_NOSIZE)) rect.right = rect.left + width, rect.bottom = rect.top + height;
  // The frame is reapplied only when the rectangle changed, so a call that only shows or hides the
  // window asks SDL for nothing else.
  bool changed = rect.left != record->rect.left || rect.top != record->rect.top ||
                 rect.right != record->rect.right || rect.bottom != record->rect.bottom;
  record->rect = rect;
  if (changed) {
    ApplyFrame(*record);
    if (!(flags & SWP_NOREDRAW)) record->needsPaint = true;
  }
  if (flags & SWP_SHOWWINDOW) SetVisible(*record, true);
  // When both flags are set, hiding comes last and the window ends up hidden.
  if (flags & SWP_HIDEWINDOW) SetVisible(*record, false);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  // Never touches the z-order or activation; repaint FALSE leaves needsPaint as it was.
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Leaves the rectangle as given; only a null pointer fails.
BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) { return rect != nullptr ? TRUE : FALSE; }

LONG GetWindowLongA(HWND window, int index) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return 0;
  // Any index other than the style and the extended style reads as 0, the same as for an unknown
  // window.
  if (index == GWL_STYLE) return static_cast<LONG>(record->style);
  if (index == GWL_EXSTYLE) return static_cast<LONG>(record->exStyle);
  return 0;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
  WindowRecord* record = FindRequestableWindowRecord(window);
  if (record == nullptr) return 0;
  DWORD* field = index == GWL_STYLE     ? &record->style
                 : index == GWL_EXSTYLE ? &record->exStyle
                                        : nullptr;
  if (field == nullptr) return 0;
  DWORD previous = *field;
  *field = static_cast<DWORD>(value);
  if (index == GWL_STYLE) {
    // Visibility changes through ShowWindow and SetWindowPos, not through the style.
    record->style = (record->style & ~WS_VISIBLE) | (previous & WS_VISIBLE);
    // Only a style change reaches the SDL window; a new extended style is stored and nothing more.
    ApplyFrame(*record);
  }
  return static_cast<LONG>(previous);
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  WindowRecord* record = FindRequestableWindowRecord(window);
  if (record == nullptr) return FALSE;
  SDL_SetWindowTitle(record->sdl, AnsiToUtf8String(text ? text : "").c_str());
  return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  // The whole window is marked, whatever rectangle and erase flag are passed.
  record->needsPaint = true;
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || paint == nullptr) return nullptr;
  // The flag is cleared here, even if the caller then draws nothing.
  record->needsPaint = false;
  *paint = PAINTSTRUCT{};
  paint->hdc = &gPaintDc;
  // The paint area is the whole window at (0, 0), at the record's size.
  paint->rcPaint = RECT{0, 0, Width(record->rect), Height(record->rect)};
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT*) {
  // Checks only that the window exists.
  return FindWindowRecord(window) != nullptr ? TRUE : FALSE;
}

int GetSystemMetrics(int index) {
  // SM_SWAPBUTTON is 0: the X server applies a left-handed mapping before SDL sees a button.
  if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
  SDL_DisplayMode mode{};
  // Starts video if needed; the size is display 0's desktop mode, and 0 when video or the mode is
  // unavailable.
  if (!EnsureSdlVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return index == SM_CXSCREEN ? mode.w : mode.h;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  // Returns the previous disabled state, not the new one.
  BOOL wasDisabled = record->enabled ? FALSE : TRUE;
  record->enabled = enable != FALSE;
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record != nullptr && record->enabled ? TRUE : FALSE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint clears needsPaint, so the next UpdateWindow sends no WM_PAINT until the window
      // is invalidated again.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // Returning 1 reports the background as erased.
      return 1;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    default:
      return 0;
  }
}
