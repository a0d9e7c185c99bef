#include "support/window_manager.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "support/wait_until.h"
#include "support/x_client.h"

extern char** environ;

bool OpenboxInstalled() { return access("/usr/bin/openbox", X_OK) == 0; }

WindowManager::WindowManager(const std::string& display, const std::string& home) {
  std::vector<std::string> env = {"DISPLAY=" + display, "HOME=" + home};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string setting = *entry;
    if (!setting.starts_with("DISPLAY=") && !setting.starts_with("HOME=")) env.push_back(setting);
  }
  std::vector<char*> envp;
  for (std::string& setting : env) envp.push_back(setting.data());
  envp.push_back(nullptr);
  const char* argv[] = {"openbox", "--sm-disable", nullptr};
  if (posix_spawnp(&pid_, "openbox", nullptr, nullptr, const_cast<char**>(argv), envp.data()) !=
      0) {
    pid_ = -1;
    return;
  }
  XClient client(display);
  running_ = WaitUntil([&] { return client.WindowManagerRunning(); });
}

WindowManager::~WindowManager() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}
