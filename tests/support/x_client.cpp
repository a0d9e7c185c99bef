/*
 * Wraps one Xlib connection that reads the window tree and fakes input through XTest. The queries
 * walk the tree with XQueryTree and XGetWindowAttributes and go down into viewable children, so
 * that a program's window is found inside a window manager's frame. Each public input or window
 * action ends with XSync, so the server has handled it before the method returns. The queries
 * return empty results without a connection; the actions expect one.
 */
#include "support/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>

#include "support/wait_until.h"

namespace {

// A window may go away between being found and being acted on (the program under test ends,
// or closes it): the test's own checks tell what went wrong, where Xlib would end the test.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Whether a program named the window's class, as every program does for its windows and a
// window manager not for the parts of its frames.
bool HasClass(Display* display, Window window) {
  XClassHint hint{};
  // XGetClassHint returns zero when there is no WM_CLASS; otherwise Xlib has allocated both
  // strings, and they are freed here.
  if (!XGetClassHint(display, window, &hint)) return false;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return true;
}

// Calls `visit(child, attributes, root)` for each child of `parent` still there, bottom to top.
template <typename Visit>
void ForEachChild(Display* display, Window parent, const Visit& visit) {
  Window root = 0, unused = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &unused, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // A child destroyed after the query fails here, with the error swallowed by IgnoreError, and
    // is skipped.
    if (XGetWindowAttributes(display, children[i], &attributes)) {
      visit(children[i], attributes, root);
    }
  }
  if (children != nullptr) XFree(children);
}

// The mapped windows below `parent`, at any depth, that `wanted` takes, placed on the screen.
template <typename Wanted>
void CollectViewable(Display* display, Window parent, const Wanted& wanted,
                     std::vector<ShownWindow>& found) {
  ForEachChild(display, parent,
               [&](Window window, const XWindowAttributes& attributes, Window root) {
                 // An unviewable window hides everything below it, so its subtree is not searched
                 // either.
                 if (attributes.map_state != IsViewable) return;
                 if (wanted(window, attributes)) {
                   int x = 0, y = 0;
                   Window child = 0;
                   // Window x and y are relative to the parent, which is a frame under a window
                   // manager; translating the origin to the root gives the place on the screen.
                   XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
                   found.push_back(ShownWindow{window, x, y, attributes.width, attributes.height});
                 }
                 // The search also goes on inside a matching window, so nested matches are all
                 // reported, each parent before its children.
                 CollectViewable(display, window, wanted, found);
               });
}

// The window's title: _NET_WM_NAME, else WM_NAME.
std::string TitleOf(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // Reads up to 1024 32-bit units of the property as UTF8_STRING; count is then the number of
  // bytes. A window without it falls back to WM_NAME.
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
                         False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 8) {
    title.assign(reinterpret_cast<char*>(data), count);
  } else {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name != nullptr) title = name;
    if (name != nullptr) XFree(name);
  }
  // The data is freed even when it was returned but not used, as when the format was not 8.
  if (data != nullptr) XFree(data);
  return title;
}

const char* MapStateName(int state) {
  switch (state) {
    case IsViewable:
      return "viewable";
    case IsUnviewable:
      return "unviewable";
    // IsUnmapped and any other value read "unmapped".
    default:
      return "unmapped";
  }
}

void DescribeTree(Display* display, Window parent, int depth, std::string& out) {
  ForEachChild(display, parent, [&](Window window, const XWindowAttributes& attributes, Window) {
    char line[160];
    // The empty string is padded to depth * 2 columns to indent it; x and y are relative to the
    // parent, unlike in ShownWindow.
    std::snprintf(line, sizeof line, "%*s0x%lx %s %dx%d+%d+%d%s", depth * 2, "", window,
                  MapStateName(attributes.map_state), attributes.width, attributes.height,
                  attributes.x, attributes.y,
                  attributes.override_redirect ? " override-redirect" : "");
    const std::string title = TitleOf(display, window);
    out += line + (title.empty() ? "" : " \"" + title + "\"") + "\n";
    // Unlike CollectViewable, it also goes into unmapped windows, so the report shows every
    // window.
    DescribeTree(display, window, depth + 1, out);
  });
}

template <typename Find>
std::optional<ShownWindow> WaitForFirstWindow(Find find) {
  std::optional<ShownWindow> found;
  // Each try runs a fresh search and keeps the first window it reaches; when the bounded wait runs
  // out, found stays empty, so WaitUntil's result is not needed.
  WaitUntil([&] {
    const std::vector<ShownWindow> windows = find();
    if (!windows.empty()) found = windows.front();
    return found.has_value();
  });
  return found;
}

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  // XSetErrorHandler sets the handler for the whole process, and it stays after this client is
  // gone.
  XSetErrorHandler(IgnoreError);
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

// Looks only at the root's direct children, so a framed program window counts through its frame.
// InputOnly windows are left out, and x and y are already root coordinates.
std::vector<ShownWindow> XClient::ShownWindows() const {
  std::vector<ShownWindow> shown;
  if (display_ == nullptr) return shown;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
    return shown;
  }
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, children[i], &attributes) &&
        attributes.map_state == IsViewable && attributes.c_class == InputOutput) {
      shown.push_back(ShownWindow{children[i], attributes.x, attributes.y, attributes.width,
                                  attributes.height});
    }
  }
  if (children != nullptr) XFree(children);
  return shown;
}

std::vector<ShownWindow> XClient::WindowsOfSize(int width, int height) const {
  std::vector<ShownWindow> found;
  if (display_ != nullptr) {
    CollectViewable(
        display_, DefaultRootWindow(display_),
        [&](Window window, const XWindowAttributes& attributes) {
          // InputOnly windows show nothing and are skipped; a game window of 640x480 inside a
          // frame is still found in the frame's subtree, at its screen place.
          return attributes.c_class == InputOutput && attributes.width == width &&
                 attributes.height == height && HasClass(display_, window);
        },
        found);
  }
  return found;
}

// Climbs the parents until reaching one whose parent is the root: the frame for a framed window,
// or the window itself for an unframed one. A failed query anywhere on the way gives the id-0
// result.
ShownWindow XClient::FrameOf(unsigned long window) const {
  ShownWindow frame{0, 0, 0, 0, 0};
  if (display_ == nullptr) return frame;
  for (Window current = window;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, current, &root, &parent, &children, &count)) return frame;
    if (children != nullptr) XFree(children);
    if (parent != root) {
      current = parent;
      continue;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, current, &attributes)) return frame;
    // Its parent is the root, so these coordinates are already on the screen.
    return ShownWindow{current, attributes.x, attributes.y, attributes.width, attributes.height};
  }
}

std::vector<ShownWindow> XClient::WindowsTitled(const std::string& title) const {
  std::vector<ShownWindow> found;
  if (display_ != nullptr) {
    CollectViewable(
        display_, DefaultRootWindow(display_),
        [&](Window window, const XWindowAttributes&) { return TitleOf(display_, window) == title; },
        found);
  }
  return found;
}

unsigned long XClient::TransientFor(unsigned long window) const {
  Window owner = 0;
  if (display_ == nullptr || !XGetTransientForHint(display_, window, &owner)) return 0;
  return owner;
}

std::vector<std::string> XClient::CoreFonts(const std::string& pattern) const {
  std::vector<std::string> names;
  if (display_ == nullptr) return names;
  int count = 0;
  // Returns at most 10000 names; when nothing matches, the list is null and count is 0.
  char** list = XListFonts(display_, pattern.c_str(), 10000, &count);
  for (int i = 0; i < count; ++i) names.emplace_back(list[i]);
  if (list != nullptr) XFreeFontNames(list);
  return names;
}

void XClient::Focus(unsigned long window) {
  // If the focused window becomes unviewable, focus reverts to PointerRoot.
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void XClient::MovePointer(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XSync(display_, False);
}

void XClient::Click(int x, int y) {
  MovePointer(x, y);
  XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
  XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
  XSync(display_, False);
}

void XClient::FakeKey(const std::string& name, bool down) {
  // An unknown name gives NoSymbol, and then key code 0.
  KeyCode key = XKeysymToKeycode(display_, XStringToKeysym(name.c_str()));
  // No XSync here: the callers flush, so a run of keys can go in one batch.
  XTestFakeKeyEvent(display_, key, down ? True : False, CurrentTime);
}

// Both events go in one request batch, so the program reads them together.
void XClient::PressKey(const std::string& name) { Keys({{name, true}, {name, false}}); }

void XClient::KeyDown(const std::string& name) {
  FakeKey(name, true);
  XSync(display_, False);
}

void XClient::KeyUp(const std::string& name) {
  FakeKey(name, false);
  XSync(display_, False);
}

void XClient::Keys(const std::vector<std::pair<std::string, bool>>& events) {
  for (const auto& [name, down] : events) FakeKey(name, down);
  XSync(display_, False);
}

void XClient::Close(unsigned long window) {
  XEvent event{};
  // A WM_PROTOCOLS ClientMessage with WM_DELETE_WINDOW in l[0] and the time in l[1]; with an empty
  // event mask, XSendEvent delivers it to the client that created the window.
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

void XClient::Destroy(unsigned long window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

void XClient::KillClientOf(unsigned long window) {
  // XKillClient closes the connection of the client that created the window, so all of that
  // program's windows go with it.
  XKillClient(display_, window);
  XSync(display_, False);
}

std::string XClient::WindowTree() const {
  // Both placeholders end in a newline like the tree's own lines, so a report can append them
  // unchanged.
  if (display_ == nullptr) return "(no connection to the server)\n";
  std::string tree;
  DescribeTree(display_, DefaultRootWindow(display_), 0, tree);
  return tree.empty() ? "(no window)\n" : tree;
}

std::optional<ShownWindow> WaitForWindowOfSize(const XClient& client, int width, int height) {
  return WaitForFirstWindow([&] { return client.WindowsOfSize(width, height); });
}

std::optional<ShownWindow> WaitForWindowTitled(const XClient& client, const std::string& title) {
  return WaitForFirstWindow([&] { return client.WindowsTitled(title); });
}
