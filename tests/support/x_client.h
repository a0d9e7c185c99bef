// A client of a test's private X server that does what the player, the window manager and other
// programs would: it finds the windows shown, gives one the keyboard focus, moves the pointer,
// clicks, presses keys, closes a window as its close button does and destroys one as a tool that
// closes windows from outside does.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

struct ShownWindow {
  unsigned long id;
  int x, y;  // on the screen
  int width, height;
};

class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // The mapped top-level windows, bottom to top.
  std::vector<ShownWindow> ShownWindows() const;
  // The programs' mapped windows of that size anywhere on the screen, at their places on it: a
  // window manager puts each of them inside a frame of its own.
  std::vector<ShownWindow> WindowsOfSize(int width, int height) const;
  // The frame around a window: the top-level window that holds it, the window itself where no
  // window manager frames it. An empty one (id 0) when the window is gone.
  ShownWindow FrameOf(unsigned long window) const;
  // The mapped windows anywhere on the screen, framed by a window manager or not, whose title
  // (_NET_WM_NAME, else WM_NAME) is `title`, placed on the screen.
  std::vector<ShownWindow> WindowsTitled(const std::string& title) const;
  // The window a dialog is shown for (WM_TRANSIENT_FOR), 0 for none.
  unsigned long TransientFor(unsigned long window) const;
  // Every window below the root, one line each, indented by depth: id, map state, place, size,
  // override-redirect, title; for reports of failed waits.
  std::string WindowTree() const;
  // The names of the server's core fonts that match an X font name pattern.
  std::vector<std::string> CoreFonts(const std::string& pattern) const;

  void Focus(unsigned long window);
  void MovePointer(int x, int y);
  // The left button, pressed and released at that place.
  void Click(int x, int y);
  // A key by its X name ("Return", "Escape"), pressed and released.
  void PressKey(const std::string& name);
  // The same key only going down, or only coming up.
  void KeyDown(const std::string& name);
  void KeyUp(const std::string& name);
  // Keys going down (true) or up (false) in that order, all in one request batch.
  void Keys(const std::vector<std::pair<std::string, bool>>& events);
  // Asks the window's client to close it (WM_DELETE_WINDOW), as a window manager does.
  void Close(unsigned long window);
  // Destroys the window itself (the one its program made, not a window manager's frame).
  void Destroy(unsigned long window);
  // Has the server close the connection of the program that made the window, as a tool that
  // kills a window's client does.
  void KillClientOf(unsigned long window);

 private:
  void FakeKey(const std::string& name, bool down);

  _XDisplay* display_;
};

// The first window that XClient::WindowsOfSize, or WindowsTitled, finds once it finds one; none
// when it finds none within the bounded wait.
std::optional<ShownWindow> WaitForWindowOfSize(const XClient& client, int width, int height);
std::optional<ShownWindow> WaitForWindowTitled(const XClient& client, const std::string& title);
