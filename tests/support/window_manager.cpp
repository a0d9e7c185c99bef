#include "support/window_manager.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "support/stuck_game_report.h"
#include "support/tied_process.h"
#include "support/wait_until.h"

extern char** environ;

bool OpenboxInstalled() { return access("/usr/bin/openbox", X_OK) == 0; }

WindowManager::WindowManager(const std::string& display, const std::string& home) {
  // openbox names itself on the root window before it has finished starting, and drops the map
  // request of a window mapped in between: the window would never be shown. It runs its start-up
  // command only once it is about to handle requests, so that command says when it is ready.
  const std::string ready = home + "/openbox-ready";
  unlink(ready.c_str());
  const std::string startup = "touch '" + ready + "'";
  pid_ = StartTiedToTest({"openbox", "--sm-disable", "--startup", startup},
                         EnvironmentWith({"DISPLAY=" + display, "HOME=" + home}));
  if (pid_ <= 0) {
    problem_ = "openbox could not be started";
    return;
  }
  running_ = WaitUntil([&] { return access(ready.c_str(), F_OK) == 0; });
  if (!running_) problem_ = "openbox did not run its start-up command:\n" + DescribeProcess(pid_);
}

WindowManager::~WindowManager() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}
