/*
 * Maps the program's paths onto the native file system and wraps file access around them.
 * NativePath converts separators and resolves each missing component ignoring ASCII case, and
 * every call below passes its path through it. Opening by name goes through OpenRegularFile, so
 * only regular files are opened. Listing goes through FindHandle and NextEntry, which keep only
 * regular files and real folders.
 */
#include "platform/win32/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32/kernel.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// Bytes A to Z are lowered on both sides and all others compared as they are; both strings must
// also end together.
bool EqualIgnoringAsciiCase(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] && i < b.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return a[i] == '\0' && i == b.size();
}

// The entry of `dir` that matches `name` ignoring ASCII case; empty when there is none.
std::string FindEntryIgnoringCase(const std::string& dir, const std::string& name) {
  // An empty folder means the current one; among entries that differ only in case, the first that
  // readdir yields wins.
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    if (EqualIgnoringAsciiCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

// Every file the program opens by name comes through here. The open never waits (a FIFO
// would wait for a writer for ever), and anything but a regular file is refused as a file
// that cannot be opened: no reader ever meets a pipe, a device or a folder.
int OpenRegularFile(const std::string& path, int flags) {
  // O_NONBLOCK lets a FIFO open return at once; after the type check it is cleared so reads and
  // writes block as usual.
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    // When fstat itself fails, st stays zeroed and the error is EACCES.
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

struct FindHandle : KernelObject {
  DIR* dir = nullptr;
  std::string folder;
  ~FindHandle() override {
    if (dir) closedir(dir);
  }
};

// Fills `data` from the next listable entry; false at the end of the folder.
bool NextEntry(FindHandle* find, WIN32_FIND_DATAA* data) {
  while (dirent* e = readdir(find->dir)) {
    size_t length = std::strlen(e->d_name);
    // Names that would not fit cFileName together with their terminator are skipped.
    if (length >= MAX_PATH) continue;
    struct stat st {};
    // lstat does not follow links, so a symbolic link counts as neither folder nor file and is
    // skipped; "." and ".." are folders and are listed.
    if (lstat((find->folder + e->d_name).c_str(), &st) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    data->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    uint64_t size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    std::memcpy(data->cFileName, e->d_name, length + 1);
    return true;
  }
  return false;
}

}  // namespace

std::string NativePath(const char* path) {
  std::string exact(path);
  for (char& c : exact) {
    if (c == '\\') c = '/';
  }
  if (exact.empty() || Exists(exact)) return exact;

  std::string resolved;
  size_t start = 0;
  if (exact[0] == '/') {
    resolved = "/";
    start = 1;
  }
  // Example: "Data\Save.DAT", where only data/save.dat exists, becomes "data/save.dat". An empty
  // component (from "//" or a trailing "/") adds only its slash, and "." and ".." are kept as they
  // stand.
  while (start <= exact.size()) {
    size_t end = exact.find('/', start);
    if (end == std::string::npos) end = exact.size();
    std::string part = exact.substr(start, end - start);
    if (!part.empty()) {
      std::string candidate = resolved + part;
      if (part != "." && part != ".." && !Exists(candidate)) {
        std::string match = FindEntryIgnoringCase(resolved, part);
        // A component with no match gives back the exact path, so the later file call fails on it.
        if (match.empty()) return exact;
        candidate = resolved + match;
      }
      resolved = candidate;
    }
    if (end < exact.size()) resolved += '/';
    start = end + 1;
  }
  return resolved;
}

FILE* FileOpen(const char* path, const char* mode) {
  std::string fdMode;
  int flags = 0;
  for (const char* c = mode; *c; ++c) {
    switch (*c) {
      case 'r':
        flags |= O_RDONLY;
        break;
      case 'w':
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
      case 'a':
        flags |= O_WRONLY | O_CREAT | O_APPEND;
        break;
      case '+':
        // Turns a write-only mode, or the read-only 0 of 'r', into read-write: "a+" becomes O_RDWR
        // | O_CREAT | O_APPEND.
        flags = (flags & ~O_WRONLY) | O_RDWR;
        break;
      case 't':  // text mode is the reader's business
        continue;
    }
    // Every character but 't', including 'b', is passed on to fdopen.
    fdMode += *c;
  }
  int fd = OpenRegularFile(NativePath(path), flags);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, fdMode.c_str());
  if (file == nullptr) close(fd);
  return file;
}

bool FileSeek(FILE* file, uint64_t offset) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool FileReserve(FILE* file, uint64_t length) {
  if (length == 0) return true;
  // Flushing first sends buffered writes through the descriptor before space is reserved;
  // posix_fallocate never shortens the file.
  return std::fflush(file) == 0 &&
         posix_fallocate(fileno(file), 0, static_cast<off_t>(length)) == 0;
}

bool FileSetLength(FILE* file, uint64_t length) {
  // Flushing first keeps buffered bytes from being written after the cut and lengthening the file
  // again.
  return std::fflush(file) == 0 && ftruncate(fileno(file), static_cast<off_t>(length)) == 0;
}

bool FileFlushToDisk(FILE* file) { return std::fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool PathExists(const char* path) { return Exists(NativePath(path)); }

int64_t FileLength(const char* path) {
  // Opened through OpenRegularFile, so a folder or FIFO also gives -1.
  int fd = OpenRegularFile(NativePath(path), O_RDONLY);
  if (fd < 0) return -1;
  struct stat st {};
  int64_t length = fstat(fd, &st) == 0 ? st.st_size : -1;
  close(fd);
  return length;
}

bool GetFileIdentity(const char* path, FileIdentity* identity) {
  struct stat st {};
  if (stat(NativePath(path).c_str(), &st) != 0) return false;
  *identity = FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

BOOL SetCurrentDirectoryA(LPCSTR path) { return chdir(NativePath(path).c_str()) == 0; }

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  char cwd[MAX_FULL_PATH];
  if (getcwd(cwd, sizeof cwd) == nullptr) return 0;
  DWORD length = static_cast<DWORD>(std::strlen(cwd));
  // Too small a buffer returns the size needed including the terminator, and success returns the
  // length without it: for "/home", a size of 5 returns 6, and a size of 6 copies it and returns
  // 5.
  if (length + 1 > size) return length + 1;
  std::memcpy(buffer, cwd, length + 1);
  return length;
}

BOOL DeleteFileA(LPCSTR path) { return unlink(NativePath(path).c_str()) == 0; }

BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags) {
  std::string from = NativePath(existing), to = NativePath(target);
  // Without the flag an existing target is refused, because rename would replace it.
  if (!(flags & MOVEFILE_REPLACE_EXISTING) && Exists(to)) return FALSE;
  return rename(from.c_str(), to.c_str()) == 0;
}

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
  std::string folder(pattern);
  size_t slash = folder.find_last_of("/\\");
  // Only the folder part of the pattern is kept, so the whole folder is listed whatever follows
  // the last separator.
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  folder = folder.empty() ? std::string("./") : NativePath(folder.c_str());
  if (folder.back() != '/') folder += '/';
  auto* find = new FindHandle;
  find->folder = folder;
  find->dir = opendir(folder.c_str());
  // A folder that cannot be opened, or has nothing to list, fails with ERROR_FILE_NOT_FOUND.
  if (find->dir == nullptr || !NextEntry(find, data)) {
    delete find;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return find;
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
  auto* f = dynamic_cast<FindHandle*>(find);
  return f != nullptr && NextEntry(f, data);
}

BOOL FindClose(HANDLE find) {
  // This is the value a failed FindFirstFileA returns, so it is refused before CloseHandle.
  if (find == INVALID_HANDLE_VALUE) return FALSE;
  return CloseHandle(find);
}
