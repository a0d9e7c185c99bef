#include "platform/win32/gone_windows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/win32/main_thread.h"

namespace {

enum class Fate {
  kThere,
  kGone,     // another client destroyed it
  kRetired,  // the program, or SDL making the window anew, destroyed it
};

struct Watched {
  XID window;
  Uint32 sdlId;
  Fate fate;
};

// The handler runs on whichever thread made the failing request.
std::mutex gLock;
// Never destroyed: errors still come in while the exit handlers run.
auto& gWatched = *new std::vector<Watched>;
XErrorHandler gPrevious = nullptr;
// The first BadWindow or BadDrawable error that named none of the watched windows, until the
// next pump finds out whether a window is gone.
std::optional<XErrorEvent> gHeld;
// The connection to the server is lost: every window went with it.
std::atomic<bool> gDisplayLost{false};
XIOErrorHandler gPreviousIo = nullptr;
void (*gDisplayLostAction)() = nullptr;
// The program's own connection, as SDL's video opened it; null until a window is watched.
std::atomic<Display*> gDisplay{nullptr};

// Requests of XRequestsFail on this thread are on their way; one of them failed.
thread_local bool tTrapping = false;
thread_local bool tTrapped = false;

XID XWindowOf(SDL_Window* window) {
  Display* display = nullptr;
  XID id = 0;
  return XWindowBehind(window, &display, &id) ? id : 0;
}

// Under the lock.
Watched* Find(XID window) {
  auto it = std::find_if(gWatched.begin(), gWatched.end(),
                         [window](const Watched& watched) { return watched.window == window; });
  return it == gWatched.end() ? nullptr : &*it;
}

// Under the lock.
void NoteGone(XID window) {
  Watched* watched = Find(window);
  if (watched != nullptr && watched->fate == Fate::kThere) watched->fate = Fate::kGone;
}

// Under the lock.
bool AnyGone() {
  return std::any_of(gWatched.begin(), gWatched.end(),
                     [](const Watched& watched) { return watched.fate == Fate::kGone; });
}

// A request about a window that no longer exists fails with BadWindow, or with BadDrawable where
// it draws (the GL driver's pictures, the window's size asked for them). Such an error need not
// name the window: SDL, following a full-screen window that is taken away, asks the server about
// the window's parent, which it read with a request about the window that failed, so the error
// names whatever its variable held. An error naming none of the program's windows is therefore
// held until the next pump settles it, unless a window is known to be gone already. Makes no
// Xlib call: Xlib is in the middle of one.
int OnXError(Display* display, XErrorEvent* error) {
  const bool aboutAWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
  // A copy made by fork to show SDL's box, on a connection of its own: its owner window gone
  // leaves the box as it is, and any other error ends the copy alone, without the exit handlers
  // that belong to the program (the lock may also have been held by a thread the copy lacks).
  if (InForkedCopy()) {
    if (!aboutAWindow) _exit(1);
    return 0;
  }
  if (tTrapping) {
    tTrapped = true;
    std::lock_guard lock(gLock);
    if (aboutAWindow) NoteGone(error->resourceid);
    return 0;
  }
  if (aboutAWindow) {
    std::lock_guard lock(gLock);
    if (Find(error->resourceid) != nullptr) {
      NoteGone(error->resourceid);
      return 0;
    }
    if (AnyGone()) return 0;
    if (!gHeld) gHeld = *error;
    return 0;
  }
  return gPrevious != nullptr ? gPrevious(display, error) : 0;
}

// Xlib ends the process once this returns, through the exit handlers, with its lock and maybe the
// GL driver's held by the call that failed: what would still use the connection then (the GL
// driver's teardown, a box) can wait on it or spin on a window whose size it can no longer ask.
int OnXIoError(Display* display) {
  // The copy that showed SDL's box lost its own connection: the program's, if it went too, is
  // the program's to find lost.
  if (InForkedCopy()) _exit(1);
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
  Display* display = nullptr;
  XID id = 0;
  if (!XWindowBehind(window, &display, &id) || id == 0) return;
  gDisplay.store(display);
  const Uint32 sdlId = SDL_GetWindowID(window);
  std::lock_guard lock(gLock);
  if (Find(id) != nullptr) return;
  // SDL destroyed the X window it had before.
  for (Watched& watched : gWatched) {
    if (watched.sdlId == sdlId && watched.fate == Fate::kThere) watched.fate = Fate::kRetired;
  }
  gWatched.push_back(Watched{id, sdlId, Fate::kThere});
}

void NoteWindowDestroyed(SDL_Window* window) {
  const XID id = XWindowOf(window);
  std::lock_guard lock(gLock);
  Watched* watched = Find(id);
  if (watched != nullptr && watched->fate == Fate::kThere) watched->fate = Fate::kRetired;
}

void SettleHeldXError() {
  std::vector<XID> there;
  std::optional<XErrorEvent> held;
  {
    std::lock_guard lock(gLock);
    if (!gHeld) return;
    held.swap(gHeld);
    for (const Watched& watched : gWatched) {
      if (watched.fate == Fate::kThere) there.push_back(watched.window);
    }
  }
  // The handler marks a window these requests find gone.
  for (XID window : there) {
    XWindowAttributes attributes;
    XGetWindowAttributes(held->display, window, &attributes);
  }
  bool gone = false;
  {
    std::lock_guard lock(gLock);
    gone = AnyGone();
  }
  if (!gone && gPrevious != nullptr) gPrevious(held->display, &*held);
}

void NoteWindowSystemEvent(const SDL_Event& event) {
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11 ||
      message->msg.x11.event.type != DestroyNotify) {
    return;
  }
  std::lock_guard lock(gLock);
  NoteGone(message->msg.x11.event.xdestroywindow.window);
}

bool SdlWindowGone(SDL_Window* window) {
  const XID id = XWindowOf(window);
  if (id == 0) return false;
  if (DisplayLost()) return true;
  std::lock_guard lock(gLock);
  const Watched* watched = Find(id);
  return watched != nullptr && watched->fate == Fate::kGone;
}

bool XWindowBehind(SDL_Window* window, Display** display, unsigned long* xWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  *display = info.info.x11.display;
  *xWindow = info.info.x11.window;
  return true;
}

bool XRequestsFail(Display* display, const std::function<void()>& requests) {
  // Errors of earlier requests are not these requests' own.
  XSync(display, False);
  tTrapping = true;
  tTrapped = false;
  requests();
  XSync(display, False);
  tTrapping = false;
  return tTrapped;
}

bool DisplayLost() { return gDisplayLost.load(); }

void ConfirmDisplayConnection() {
  Display* display = gDisplay.load();
  // A round trip: a connection that is lost calls the handler, and the action then ends the
  // process.
  if (display != nullptr && !DisplayLost()) XSync(display, False);
}

void SetDisplayLostAction(void (*action)()) { gDisplayLostAction = action; }

// Mesa's software GL asks the size of the window it draws into at every frame and, when the
// request fails because another client destroyed the window a moment before, goes on with the
// size left in memory it never set: it then clears a buffer of any size, for seconds or without
// end. The program's own definition comes first for every library that calls Xlib: a size that
// could not be read is zero, and nothing is drawn.
extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y,
                               unsigned int* width, unsigned int* height, unsigned int* borderWidth,
                               unsigned int* depth) {
  using Query = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned int*, unsigned int*,
                           unsigned int*, unsigned int*);
  static const auto query = reinterpret_cast<Query>(dlsym(RTLD_NEXT, "XGetGeometry"));
  *root = 0;
  *x = *y = 0;
  *width = *height = *borderWidth = *depth = 0;
  return query(display, drawable, root, x, y, width, height, borderWidth, depth);
}
