/*
 * Turns the game window's messages into game actions through a WindowCommands table. Tests can
 * pass recording commands, while WndProc uses the real full-screen switches, notices page and quit
 * question. Quitting only sets gQuitRequested; the frame loop is what ends the program.
 */
#include "window/window_procedure.h"

#include "platform/win32/messages.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/window.h"
#include "services/license_page.h"
#include "window/fullscreen.h"
#include "window/fullscreen_geometry.h"
#include "window/window_state.h"

namespace {

constexpr WPARAM kAltL = 0x6C;
constexpr WPARAM kAltEnter = 0x0D;

// Alt combinations arrive as WM_SYSCHAR; any other character is swallowed with no action.
void OnSysChar(const WindowCommands& commands, WPARAM character) {
  if (character == kAltL) {
    commands.showLicensePage();
  } else if (character == kAltEnter) {
    if (gFullscreen) {
      commands.leaveFullscreen();
    } else {
      commands.enterFullscreen();
    }
  }
}

int AskToQuit(HWND window) { return MessageBoxA(window, "終了しますか？", "終了確認", MB_YESNO); }

const WindowCommands kGameWindowCommands{EnterFullscreen, LeaveFullscreen, ShowLicensePage,
                                         AskToQuit};

}  // namespace

LRESULT HandleWindowMessage(const WindowCommands& commands, HWND window, UINT message,
                            WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // PostQuitMessage leaves WM_QUIT queued, but the flag is what the pump checks.
      PostQuitMessage(0);
      gQuitRequested = true;
      return 0;
    case WM_SIZE:
      // Maximising enters full screen instead; every other size change keeps the default handling.
      if (wParam != SIZE_MAXIMIZED) return DefWindowProcA(window, message, wParam, lParam);
      commands.enterFullscreen();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Validating the region stops further WM_PAINT messages; the picture itself comes from
      // Present.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_CLOSE:
      // The window is not destroyed here: a Yes only sets the flag, and any other answer changes
      // nothing.
      if (commands.askToQuit(window) == IDYES) gQuitRequested = true;
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_SYSCHAR:
      OnSysChar(commands, wParam);
      return 0;
    case WM_LBUTTONUP:
      if (gFullscreen && IsTopRightCornerClick(lParam, gDisplayWidth, gDisplayHeight)) {
        commands.leaveFullscreen();
      }
      return 0;
    case WM_MOUSEWHEEL: {
      short delta = GET_WHEEL_DELTA_WPARAM(wParam);
      // The magnitude is dropped: a delta of 240 gives -1, just as 120 does.
      gWheelDelta = delta > 0 ? -1 : delta < 0 ? 1 : 0;
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return HandleWindowMessage(kGameWindowCommands, window, message, wParam, lParam);
}
