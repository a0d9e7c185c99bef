/*
 * Gives named, zero-filled shared memory backed by files in the private named-object folder. Each
 * handle is a FileMapping whose descriptor holds a shared flock on the file, so a mapping lives
 * while some descriptor holds that lock. A holder that dies drops the lock with its descriptors.
 * Create, open and handle destruction run under a MappingGuard, so the check for other holders and
 * the unlink cannot interleave. Views are shared mmaps recorded by start address in gViews, where
 * unmap and query find their lengths.
 */
#include "platform/win32/filemapping.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/win32/private_dir.h"

namespace {

constexpr uint64_t kAllocationGranularity = 65536;

// Every holder of a mapping keeps a shared lock on the mapping's file; the holder that finds
// no other lock when it lets go removes the file. Creating, opening and letting go happen
// under one exclusive lock on a guard file, so no holder can come while another one decides
// that it was the last.
class MappingGuard {
 public:
  MappingGuard() {
    const char* dir = NamedObjectDirectory();
    // When NamedObjectDirectory gives an empty string, no guard file is opened, Held() stays
    // false, and every caller fails.
    if (*dir == '\0') return;
    fd_ = open((std::string(dir) + "mappings.guard").c_str(),
               O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0) {
      // Retries only when a signal interrupts the wait; the lock goes with the close in the
      // destructor.
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~MappingGuard() {
    if (fd_ >= 0) close(fd_);
  }
  MappingGuard(const MappingGuard&) = delete;
  MappingGuard& operator=(const MappingGuard&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// A non-blocking exclusive flock succeeds only when no other descriptor holds a lock on the file.
// On a descriptor that already holds the shared lock it converts that lock, which the destructor
// relies on.
bool NobodyElseHolds(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

struct FileMapping : KernelObject {
  int fd = -1;
  uint64_t size = 0;
  std::string path;
  ~FileMapping() override {
    // The unlink is decided and done under the guard before close drops this holder's lock, so no
    // opener can find a file about to vanish.
    MappingGuard guard;
    if (guard.Held() && NobodyElseHolds(fd)) unlink(path.c_str());
    close(fd);
  }
};

std::string MappingPath(const char* name) {
  return std::string(NamedObjectDirectory()) + NamedObjectFileName(name) + ".map";
}

// A real file of ours in the private folder, which nothing else can have planted.
bool IsOwnRegularFile(int fd, uint64_t* size) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) return false;
  *size = static_cast<uint64_t>(st.st_size);
  return true;
}

HANDLE Holding(int fd, const std::string& path, uint64_t size, DWORD lastError) {
  // Converts an exclusive lock left by NobodyElseHolds into this holder's shared lock, or takes it
  // fresh. The last error lets the caller tell a join (ERROR_ALREADY_EXISTS) from a creation.
  flock(fd, LOCK_SH);
  auto* mapping = new FileMapping;
  mapping->fd = fd;
  mapping->size = size;
  mapping->path = path;
  SetLastError(lastError);
  return mapping;
}

HANDLE Fail(int fd, DWORD error) {
  if (fd >= 0) close(fd);
  SetLastError(error);
  return nullptr;
}

struct View {
  size_t length;
};
std::mutex gViewsLock;
// Never destroyed: the exit sequence still maps the shared channel.
auto& gViews = *new std::map<uintptr_t, View>;  // by start address

}  // namespace

HANDLE CreateFileMappingA(HANDLE file, SECURITY_ATTRIBUTES*, DWORD protect, DWORD sizeHigh,
                          DWORD sizeLow, LPCSTR name) {
  // Example: sizeHigh 1 and sizeLow 0 give 4 GiB; the upper bound keeps the size within a signed
  // 64-bit value.
  uint64_t size = (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
  if (file != INVALID_HANDLE_VALUE || protect != PAGE_READWRITE || name == nullptr || size == 0 ||
      size > static_cast<uint64_t>(INT64_MAX)) {
    return Fail(-1, ERROR_INVALID_PARAMETER);
  }
  MappingGuard guard;
  if (!guard.Held()) return Fail(-1, ERROR_ACCESS_DENIED);
  std::string path = MappingPath(name);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  uint64_t existingSize = 0;
  if (fd < 0 || !IsOwnRegularFile(fd, &existingSize)) return Fail(fd, ERROR_ACCESS_DENIED);
  // A live holder exists, so the call joins it with the file's own size, whatever size was asked
  // for.
  if (!NobodyElseHolds(fd)) return Holding(fd, path, existingSize, ERROR_ALREADY_EXISTS);
  // New, or left by holders that all died: start from zeros.
  if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
    unlink(path.c_str());
    return Fail(fd, ERROR_NOT_ENOUGH_MEMORY);
  }
  return Holding(fd, path, size, ERROR_SUCCESS);
}

// Access and inheritance are ignored; the descriptor is always opened read-write.
HANDLE OpenFileMappingA(DWORD, BOOL, LPCSTR name) {
  if (name == nullptr) return Fail(-1, ERROR_INVALID_PARAMETER);
  MappingGuard guard;
  if (!guard.Held()) return Fail(-1, ERROR_FILE_NOT_FOUND);
  std::string path = MappingPath(name);
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return Fail(-1, errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
  uint64_t size = 0;
  if (!IsOwnRegularFile(fd, &size)) return Fail(fd, ERROR_ACCESS_DENIED);
  if (NobodyElseHolds(fd)) {
    // Its last holder died without letting go: the mapping is gone.
    unlink(path.c_str());
    return Fail(fd, ERROR_FILE_NOT_FOUND);
  }
  return Holding(fd, path, size, ERROR_SUCCESS);
}

void* MapViewOfFile(HANDLE handle, DWORD access, DWORD offsetHigh, DWORD offsetLow, size_t bytes) {
  auto* mapping = dynamic_cast<FileMapping*>(handle);
  if (mapping == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
  // Example: a 0x30000-byte mapping mapped at offset 0x10000 with 0 bytes gives a 0x20000-byte
  // view; an offset of 0x8000 is refused.
  if (offset % kAllocationGranularity != 0 || offset >= mapping->size ||
      bytes > mapping->size - offset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  size_t length = bytes != 0 ? bytes : static_cast<size_t>(mapping->size - offset);
  // Any access with the FILE_MAP_WRITE bit set, FILE_MAP_ALL_ACCESS included, gives a read-write
  // view.
  bool writable = (access & FILE_MAP_WRITE) != 0;
  int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
  void* view =
      mmap(nullptr, length, protection, MAP_SHARED, mapping->fd, static_cast<off_t>(offset));
  if (view == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(gViewsLock);
  gViews[reinterpret_cast<uintptr_t>(view)] = View{length};
  return view;
}

BOOL UnmapViewOfFile(const void* view) {
  std::lock_guard<std::mutex> lock(gViewsLock);
  // Only a view's exact start address is found; an address inside a view is refused.
  auto it = gViews.find(reinterpret_cast<uintptr_t>(view));
  if (it == gViews.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  munmap(const_cast<void*>(view), it->second.length);
  gViews.erase(it);
  return TRUE;
}

size_t VirtualQuery(const void* address, MEMORY_BASIC_INFORMATION* info, size_t length) {
  if (info == nullptr || length < sizeof *info) return 0;
  auto at = reinterpret_cast<uintptr_t>(address);
  std::lock_guard<std::mutex> lock(gViewsLock);
  // Stepping back from the first view that starts after the address gives the last one starting at
  // or before it. Example: a view at 0x1000 of 0x3000 bytes, queried at 0x2800, reports a
  // RegionSize of 0x1800.
  auto it = gViews.upper_bound(at);
  if (it == gViews.begin()) return 0;
  --it;
  if (at >= it->first + it->second.length) return 0;
  *info = MEMORY_BASIC_INFORMATION{};
  info->BaseAddress = reinterpret_cast<void*>(at);
  info->AllocationBase = reinterpret_cast<void*>(it->first);
  info->RegionSize = it->first + it->second.length - at;
  return sizeof *info;
}
