#include "platform/win32/x_window_changes.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/win32/gone_windows.h"

namespace {

constexpr long kNetWmStateRemove = 0;
constexpr long kNetWmStateAdd = 1;
// The Motif hints say which decorations the window wants.
constexpr unsigned long kMotifDecorationsFlag = 2;
// The window manager maps a window in its own time; long enough for a busy machine.
constexpr Uint32 kMapWaitMs = 5000;
constexpr Uint32 kMapWaitSliceMs = 5;

struct XTarget {
  Display* display = nullptr;
  Window window = 0;
};

// Null display where the window is not on X.
XTarget TargetOf(SDL_Window* window) {
  XTarget target;
  XWindowBehind(window, &target.display, &target.window);
  return target;
}

Atom AtomNamed(Display* display, const char* name) { return XInternAtom(display, name, False); }

// The window a window property names, 0 for none. A request failing is left to the caller.
Window WindowProperty(Display* display, Window window, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = 0;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
    named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return named;
}

// A window manager that follows EWMH names on the root a window of its own that names itself;
// one that ended may have left the root's property naming a window that is gone.
bool WindowManagerRuns(Display* display) {
  const Atom check = AtomNamed(display, "_NET_SUPPORTING_WM_CHECK");
  Window named = 0, confirmed = 0;
  const bool failed = XRequestsFail(display, [&] {
    named = WindowProperty(display, DefaultRootWindow(display), check);
    if (named != 0) confirmed = WindowProperty(display, named, check);
  });
  return !failed && named != 0 && confirmed == named;
}

bool Mapped(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped;
}

// A window manager may refuse full screen to a window whose size hints fix its size; the hints
// come back with the window's own size once it is placed back.
void LetSizeFollowScreen(Display* display, Window window) {
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  if (XGetWMNormalHints(display, window, hints, &supplied)) {
    hints->flags &= ~(PMinSize | PMaxSize);
    XSetWMNormalHints(display, window, hints);
  }
  XFree(hints);
}

void AskWindowManagerForFullScreen(Display* display, Window window, bool fullScreen) {
  const Atom state = AtomNamed(display, "_NET_WM_STATE");
  const Atom fullScreenState = AtomNamed(display, "_NET_WM_STATE_FULLSCREEN");
  if (fullScreen) LetSizeFollowScreen(display, window);
  if (!Mapped(display, window)) {
    // The window manager reads the state once the window is mapped.
    if (fullScreen) {
      XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&fullScreenState), 1);
    } else {
      XDeleteProperty(display, window, state);
    }
    return;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = state;
  event.xclient.format = 32;
  event.xclient.data.l[0] = fullScreen ? kNetWmStateAdd : kNetWmStateRemove;
  event.xclient.data.l[1] = static_cast<long>(fullScreenState);
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureNotifyMask | SubstructureRedirectMask, &event);
}

// Until the window is viewable, for a bounded time; false when it is not, or is gone.
bool WaitUntilViewable(Display* display, Window window) {
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    XWindowAttributes attributes{};
    if (XRequestsFail(display, [&] { XGetWindowAttributes(display, window, &attributes); })) {
      return false;
    }
    if (attributes.map_state == IsViewable) return true;
    if (SDL_GetTicks() - start >= kMapWaitMs) return false;
    SDL_Delay(kMapWaitSliceMs);
  }
}

void Show(SDL_Window* sdl, Display* display, Window window) {
  const bool managed = WindowManagerRuns(display);
  XRequestsFail(display, [&] { XMapRaised(display, window); });
  // SDL learns from the MapNotify it reads that the window is shown. It has to know before it
  // makes the window anew (for an OpenGL renderer), or the new window stays hidden.
  if (!WaitUntilViewable(display, window)) return;
  SDL_PumpEvents();
  // Without a window manager nobody gives the window the focus, and SDL would not know it has it.
  if (!managed && !SdlWindowGone(sdl)) {
    XRequestsFail(display, [&] { XSetInputFocus(display, window, RevertToNone, CurrentTime); });
  }
}

}  // namespace

void SetSdlWindowBordered(SDL_Window* window, bool bordered) {
  const XTarget target = TargetOf(window);
  if (target.display == nullptr) {
    SDL_SetWindowBordered(window, bordered ? SDL_TRUE : SDL_FALSE);
    return;
  }
  if (SdlWindowGone(window)) return;
  struct {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
  } hints{kMotifDecorationsFlag, 0, bordered ? 1ul : 0ul, 0, 0};
  XRequestsFail(target.display, [&] {
    const Atom motif = AtomNamed(target.display, "_MOTIF_WM_HINTS");
    XChangeProperty(target.display, target.window, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hints), 5);
  });
}

void SetSdlWindowFullScreen(SDL_Window* window, bool fullScreen, const SDL_Rect& screen) {
  const XTarget target = TargetOf(window);
  if (target.display == nullptr) {
    SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  if (SdlWindowGone(window)) return;
  const bool managed = WindowManagerRuns(target.display);
  XRequestsFail(target.display, [&] {
    if (managed) {
      AskWindowManagerForFullScreen(target.display, target.window, fullScreen);
    } else if (fullScreen) {
      XMoveResizeWindow(target.display, target.window, screen.x, screen.y,
                        static_cast<unsigned>(screen.w), static_cast<unsigned>(screen.h));
      XRaiseWindow(target.display, target.window);
    }
  });
}

void SetSdlWindowVisible(SDL_Window* window, bool visible) {
  const XTarget target = TargetOf(window);
  if (target.display == nullptr) {
    if (visible) {
      SDL_ShowWindow(window);
    } else {
      SDL_HideWindow(window);
    }
    return;
  }
  if (SdlWindowGone(window)) return;
  if (visible) {
    Show(window, target.display, target.window);
  } else {
    // SDL learns from the UnmapNotify it reads that the window is hidden.
    XRequestsFail(target.display, [&] {
      XWithdrawWindow(target.display, target.window, DefaultScreen(target.display));
    });
  }
}
