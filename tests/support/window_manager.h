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
  // (bounded) until it manages windows.
  WindowManager(const std::string& display, const std::string& home);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Whether it manages windows: only then may a test map one.
  bool Running() const { return running_; }
  // Why it does not, for a failed start's message.
  const std::string& Problem() const { return problem_; }

 private:
  pid_t pid_ = -1;
  bool running_ = false;
  std::string problem_;
};
