/*
 * Forks programs tied to the starting thread by a death signal, and builds their environment from
 * this process's own with some settings replaced. The argument and environment arrays are built
 * before the fork, so the child only calls prctl, getppid, the caller's hook and execvpe before
 * the program runs.
 */
#include "support/tied_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The pointers point into `strings`, which must outlive the returned vector; the closing null is
// the end marker exec needs.
std::vector<char*> NullEnded(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& entry : strings) pointers.push_back(const_cast<char*>(entry.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Keeps the '=' so that "PATH=" does not match "PATHX=..."; with no '=', npos + 1 wraps to 0 and
// the name is empty.
std::string NameOf(const std::string& setting) { return setting.substr(0, setting.find('=') + 1); }

}  // namespace

pid_t StartTiedToTest(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      const std::function<void()>& inChild) {
  const std::vector<char*> args = NullEnded(argv);
  const std::vector<char*> settings = NullEnded(env);
  const pid_t test = getpid();
  const pid_t pid = fork();
  // A failed fork also returns here, with -1.
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The test may have ended between the fork and the line above.
  if (getppid() != test) _exit(127);
  if (inChild) inChild();
  execvpe(args[0], args.data(), settings.data());
  _exit(127);
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& added) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string setting = *entry;
    bool replaced = false;
    for (const std::string& other : added) replaced = replaced || NameOf(other) == NameOf(setting);
    if (!replaced) env.push_back(setting);
  }
  env.insert(env.end(), added.begin(), added.end());
  return env;
}
