#include "platform/win32/mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "platform/win32/main_thread.h"
#include "platform/win32/private_dir.h"

namespace {

constexpr auto kWaitSlice = std::chrono::milliseconds(2);

// Each handle has its own lock on the mutex's file. A holder that dies loses its lock with
// its descriptors, so the next waiter takes the mutex over, as an abandoned Windows mutex is.
struct NamedMutex : KernelObject {
  int fd = -1;
  int ownerships = 0;  // how often this handle holds the lock (a mutex is re-entrant)
  ~NamedMutex() override {
    if (fd >= 0) close(fd);
  }

  DWORD Wait(DWORD milliseconds) override {
    if (ownerships > 0) {
      ++ownerships;
      return WAIT_OBJECT_0;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ownerships = 1;
        return WAIT_OBJECT_0;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
      }
      if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline) {
        return WAIT_TIMEOUT;
      }
      // A fatal error raised on another thread must still reach the player while we wait.
      RunHandedOffJob();
      std::this_thread::sleep_for(kWaitSlice);
    }
  }
};

std::string MutexPath(const char* name) {
  return std::string(NamedObjectDirectory()) + NamedObjectFileName(name) + ".lock";
}

}  // namespace

HANDLE CreateMutexA(SECURITY_ATTRIBUTES*, BOOL initialOwner, LPCSTR name) {
  if (name == nullptr || *NamedObjectDirectory() == '\0') {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  std::string path = MutexPath(name);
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
  if (taken && initialOwner) mutex->ownerships = 1;
  SetLastError(taken ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
  return mutex;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
  if (name == nullptr || *NamedObjectDirectory() == '\0') {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  int fd = open(MutexPath(name).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return nullptr;
  }
  auto* mutex = new NamedMutex;
  mutex->fd = fd;
  SetLastError(ERROR_SUCCESS);
  return mutex;
}

BOOL ReleaseMutex(HANDLE handle) {
  auto* mutex = dynamic_cast<NamedMutex*>(handle);
  if (mutex == nullptr || mutex->ownerships == 0) {
    SetLastError(mutex == nullptr ? ERROR_INVALID_HANDLE : ERROR_NOT_OWNER);
    return FALSE;
  }
  if (--mutex->ownerships == 0) flock(mutex->fd, LOCK_UN);
  return TRUE;
}
