#include "platform/win32/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/thread.h"

extern char** environ;

namespace {

constexpr intptr_t kStarted = 42;
constexpr intptr_t kNotFound = 2;        // ERROR_FILE_NOT_FOUND
constexpr intptr_t kNoAssociation = 31;  // SE_ERR_NOASSOC

HINSTANCE Result(intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

// The handler runs in a session of its own, with nothing of ours open but standard error;
// a thread reaps it so that it never lingers as a zombie.
bool SpawnDetached(const std::string& target) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  char program[] = "xdg-open";
  // The handler would read a leading "-" as one of its options.
  std::string argument = target[0] == '-' ? "./" + target : target;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  int error = posix_spawnp(&child, program, &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  StartThread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR target, LPCSTR, LPCSTR, int) {
  if (verb != nullptr && std::strcmp(verb, "open") != 0) return Result(kNoAssociation);
  if (target == nullptr || *target == '\0') return Result(kNotFound);
  return Result(SpawnDetached(AnsiToUtf8String(target)) ? kStarted : kNotFound);
}
