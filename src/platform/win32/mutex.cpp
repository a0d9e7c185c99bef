#include "platform/win32/mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/win32/private_dir.h"

namespace {

struct NamedMutex : KernelObject {
  int fd = -1;
  ~NamedMutex() override {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

HANDLE CreateMutexA(SECURITY_ATTRIBUTES*, BOOL initialOwner, LPCSTR name) {
  const std::string& dir = NamedObjectDirectory();
  if (name == nullptr || dir.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  std::string path = dir + NamedObjectFileName(name) + ".lock";
  auto* mutex = new NamedMutex;
  mutex->fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (mutex->fd < 0) {
    delete mutex;
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // A lock someone else holds is how "already exists" shows here.
  bool taken = flock(mutex->fd, LOCK_EX | LOCK_NB) == 0;
  if (taken && !initialOwner) flock(mutex->fd, LOCK_UN);
  SetLastError(taken ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
  return mutex;
}
