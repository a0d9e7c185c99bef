// A window manager on a test's private X server, as on a light desktop: openbox, which frames
// every window and composites nothing.
#pragma once

#include <sys/types.h>

#include <string>

// Whether openbox is installed; the tests that need it skip their window-manager cases where
// it is not.
bool OpenboxInstalled();

class WindowManager {
 public:
  // Starts openbox on the display, with its settings and caches under `home`, and waits
  // (bounded) until it manages the screen.
  WindowManager(const std::string& display, const std::string& home);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool Running() const { return running_; }

 private:
  pid_t pid_ = -1;
  bool running_ = false;
};
