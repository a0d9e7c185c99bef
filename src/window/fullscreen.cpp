/*
 * Switches the game window between a framed window of the game's size and a borderless window
 * covering the display. Each way it resizes the device's back buffer through gPresentParams and
 * ResetDevice. The gFullscreen flag and the viewport size set here are what BlitFrameToBackBuffer
 * uses to place the picture.
 */
#include "window/fullscreen.h"

#include "platform/win32/focus.h"
#include "platform/win32/window.h"
#include "window/device_reset.h"
#include "window/device_state.h"
#include "window/fullscreen_geometry.h"
#include "window/window_handle.h"
#include "window/window_state.h"
#include "window/window_style.h"

namespace {

void SetBackBufferSize(int32_t width, int32_t height) {
  gPresentParams.BackBufferWidth = static_cast<UINT>(width);
  gPresentParams.BackBufferHeight = static_cast<UINT>(height);
  gPresentParams.Windowed = TRUE;
}

void ChangeFrameStyle(bool frame) {
  // Only the frame bits are toggled, so WS_CLIPCHILDREN and any other style bits survive the
  // switch.
  LONG style = GetWindowLongA(gHwnd, GWL_STYLE);
  SetWindowLongA(gHwnd, GWL_STYLE,
                 frame ? style | static_cast<LONG>(kWindowFrameStyle)
                       : style & ~static_cast<LONG>(kWindowFrameStyle));
}

// Moves the window so that its client area is `client` (right and bottom inclusive).
void MoveClientArea(RECT client, BOOL repaint) {
  AdjustWindowRect(&client, kWindowFrameStyle, FALSE);
  MoveWindow(gHwnd, client.left, client.top, client.right - client.left + 1,
             client.bottom - client.top + 1, repaint);
}

}  // namespace

void EnterFullscreen() {
  if (gFullscreen || gDevice == nullptr) return;
  SetBackBufferSize(gDisplayWidth, gDisplayHeight);
  // If the player quits during this reset, the switch still completes; the frame loop's next pump
  // then returns false and ends the game.
  ResetDevice();
  ViewportSize viewport =
      FullscreenViewport(gDisplayWidth, gDisplayHeight, gScreenWidth, gScreenHeight);
  gViewportWidth = viewport.width;
  gFullscreen = true;
  gViewportHeight = viewport.height;
  ShowWindow(gHwnd, SW_SHOWNORMAL);
  ChangeFrameStyle(false);
  SetWindowPos(gHwnd, HWND_TOP, 0, 0, gDisplayWidth, gDisplayHeight, 0);
  SetFocus(gHwnd);
  InvalidateRect(gHwnd, nullptr, FALSE);
  UpdateWindow(gHwnd);
}

void LeaveFullscreen() {
  if (!gFullscreen || gDevice == nullptr) return;
  SetWindowPos(gHwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ChangeFrameStyle(true);
  SetBackBufferSize(gScreenWidth, gScreenHeight);
  // The client area is set to the game's size before the reset, so the window matches the smaller
  // back buffer; it is centred afterwards.
  MoveClientArea(RECT{0, 0, gScreenWidth - 1, gScreenHeight - 1}, FALSE);
  ResetDevice();
  // Dialog box mode is set again after the reset, as at device creation.
  gDevice->SetDialogBoxMode(TRUE);
  ShowWindow(gHwnd, SW_SHOWNORMAL);
  SetFocus(gHwnd);
  // A 1920×1080 display and a 640×480 game give a client area from (640, 300) to (1279, 779).
  int32_t x = gDisplayWidth / 2 - gScreenWidth / 2;
  int32_t y = gDisplayHeight / 2 - gScreenHeight / 2;
  MoveClientArea(RECT{x, y, x + gScreenWidth - 1, y + gScreenHeight - 1}, TRUE);
  InvalidateRect(gHwnd, nullptr, FALSE);
  UpdateWindow(gHwnd);
  gFullscreen = false;
}
