#include "platform/win32/gone_windows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Watched {
  XID window;
  bool gone;
};

// The handler runs on whichever thread made the failing request.
std::mutex gLock;
// Never destroyed: errors still come in while the exit handlers run.
auto& gWatched = *new std::vector<Watched>;
XErrorHandler gPrevious = nullptr;
// The connection to the server is lost: every window went with it.
std::atomic<bool> gDisplayLost{false};
XIOErrorHandler gPreviousIo = nullptr;
void (*gDisplayLostAction)() = nullptr;

XID XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return 0;
  }
  return info.info.x11.window;
}

// Under the lock.
Watched* Find(XID window) {
  auto it = std::find_if(gWatched.begin(), gWatched.end(),
                         [window](const Watched& watched) { return watched.window == window; });
  return it == gWatched.end() ? nullptr : &*it;
}

// A request about a window that no longer exists fails with BadWindow, or with BadDrawable where
// it draws (the GL driver's pictures, the window's size asked for them). Makes no Xlib call:
// Xlib is in the middle of one.
int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    std::lock_guard lock(gLock);
    if (Watched* watched = Find(error->resourceid)) {
      watched->gone = true;
      return 0;
    }
  }
  return gPrevious != nullptr ? gPrevious(display, error) : 0;
}

// Xlib ends the process once this returns, through the exit handlers, with its lock and maybe the
// GL driver's held by the call that failed: what would still use the connection then (the GL
// driver's teardown, a box) can wait on it or spin on a window whose size it can no longer ask.
int OnXIoError(Display* display) {
  gDisplayLost.store(true);
  if (gDisplayLostAction != nullptr) gDisplayLostAction();
  return gPreviousIo != nullptr ? gPreviousIo(display) : 0;
}

// A write to a connection whose server has gone raises SIGPIPE, whose default action would end
// the process there, before Xlib could tell the program that the connection is lost. The write
// fails instead. A handler, unlike ignoring the signal, does not pass on to the programs started
// from here.
void OnBrokenPipe(int) {}

void KeepBrokenConnectionsFromEndingTheProcess() {
  struct sigaction inherited {};
  sigaction(SIGPIPE, nullptr, &inherited);
  if (inherited.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnBrokenPipe;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

void StartNotingGoneWindows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  KeepBrokenConnectionsFromEndingTheProcess();
  gPrevious = XSetErrorHandler(OnXError);
  gPreviousIo = XSetIOErrorHandler(OnXIoError);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WatchWindow(SDL_Window* window) {
  const XID id = XWindowOf(window);
  if (id == 0) return;
  std::lock_guard lock(gLock);
  if (Find(id) == nullptr) gWatched.push_back(Watched{id, false});
}

void NoteWindowSystemEvent(const SDL_Event& event) {
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11 ||
      message->msg.x11.event.type != DestroyNotify) {
    return;
  }
  std::lock_guard lock(gLock);
  if (Watched* watched = Find(message->msg.x11.event.xdestroywindow.window)) watched->gone = true;
}

bool SdlWindowGone(SDL_Window* window) {
  const XID id = XWindowOf(window);
  if (id == 0) return false;
  if (DisplayLost()) return true;
  std::lock_guard lock(gLock);
  const Watched* watched = Find(id);
  return watched != nullptr && watched->gone;
}

bool DisplayLost() { return gDisplayLost.load(); }

void SetDisplayLostAction(void (*action)()) { gDisplayLostAction = action; }
