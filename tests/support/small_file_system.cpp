/*
 * Mounts a tmpfs on a folder after moving the whole test process, once, into a mount namespace of
 * its own with private propagation. Each failure is kept as text for Unavailable() rather than
 * thrown. UseUpInodes and UseUpSpace then fill that mount.
 */
#include "support/small_file_system.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Empty when this process has a mount namespace of its own whose mounts propagate nowhere.
std::string PrivateMountNamespace() {
  // The static runs the lambda once per process; later objects reuse its result without calling
  // unshare again.
  static const std::string failure = []() -> std::string {
    if (unshare(CLONE_NEWNS) != 0) {
      return std::string("cannot make a mount namespace (") + std::strerror(errno) +
             "): mounting a file system needs CAP_SYS_ADMIN, e.g. running as root";
    }
    // Recursively private, so the tmpfs mounted later does not propagate to mounts outside the
    // namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("cannot make the mounts private (") + std::strerror(errno) + ")";
    }
    return {};
  }();
  return failure;
}

}  // namespace

SmallFileSystem::SmallFileSystem(const std::string& folder, const std::string& options)
    : folder_(folder), unavailable_(PrivateMountNamespace()) {
  // With no namespace, the folder is neither made nor mounted, and the destructor unmounts
  // nothing.
  if (!unavailable_.empty()) return;
  std::filesystem::create_directories(folder_);
  if (mount("halvrin-test", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    unavailable_ = std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
  }
}

SmallFileSystem::~SmallFileSystem() {
  // A lazy detach still succeeds while files in the mount are open.
  if (unavailable_.empty()) umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallFileSystem::UseUpInodes() const {
  for (int i = 0;; ++i) {
    std::string name = folder_ + "/inode" + std::to_string(i);
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Only running out of space counts; any other error, an existing name included (O_EXCL), gives
    // false.
    if (fd < 0) return errno == ENOSPC;
    close(fd);
  }
}

bool SmallFileSystem::UseUpSpace(size_t left) const {
  std::string name = folder_ + "/filler";
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::vector<char> block(4096, 'f');
  off_t written = 0;
  ssize_t n;
  while ((n = write(fd, block.data(), block.size())) > 0) written += n;
  // A zero-byte write also ends the loop but does not count as full.
  bool full = n < 0 && errno == ENOSPC && written >= static_cast<off_t>(left);
  // Gives back `left` bytes: 65536 written with 1000 left truncates the file to 64536.
  full = full && ftruncate(fd, written - static_cast<off_t>(left)) == 0;
  close(fd);
  return full;
}
