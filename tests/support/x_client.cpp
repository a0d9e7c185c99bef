#include "support/x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// A window may go away between being found and being acted on (the program under test ends,
// or closes it): the test's own checks tell what went wrong, where Xlib would end the test.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  XSetErrorHandler(IgnoreError);
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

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

unsigned long XClient::TransientFor(unsigned long window) const {
  Window owner = 0;
  if (display_ == nullptr || !XGetTransientForHint(display_, window, &owner)) return 0;
  return owner;
}

std::vector<std::string> XClient::CoreFonts(const std::string& pattern) const {
  std::vector<std::string> names;
  if (display_ == nullptr) return names;
  int count = 0;
  char** list = XListFonts(display_, pattern.c_str(), 10000, &count);
  for (int i = 0; i < count; ++i) names.emplace_back(list[i]);
  if (list != nullptr) XFreeFontNames(list);
  return names;
}

void XClient::Focus(unsigned long window) {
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
  KeyCode key = XKeysymToKeycode(display_, XStringToKeysym(name.c_str()));
  XTestFakeKeyEvent(display_, key, down ? True : False, CurrentTime);
}

// Both events go in one request batch, so the program reads them together.
void XClient::PressKey(const std::string& name) {
  FakeKey(name, true);
  FakeKey(name, false);
  XSync(display_, False);
}

void XClient::KeyDown(const std::string& name) {
  FakeKey(name, true);
  XSync(display_, False);
}

void XClient::KeyUp(const std::string& name) {
  FakeKey(name, false);
  XSync(display_, False);
}

void XClient::Close(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}
