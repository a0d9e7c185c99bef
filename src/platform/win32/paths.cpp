#include "platform/win32/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/main_thread.h"
#include "platform/win32/private_dir.h"

namespace {

// Copies `text` into the buffer when it fits; Windows reports the needed size otherwise.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  if (text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  std::memmove(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

// Removed at exit when nothing was left in it (a page kept for the next run stays). Plain
// bytes, so that nothing has to be constructed before the paths are set up at load.
char gFreshTemporaryDirectory[MAX_FULL_PATH];

// Not from a copy of the process made by fork (SDL's box), while the program still uses it.
void RemoveFreshTemporaryDirectory() {
  if (!InForkedCopy()) rmdir(gFreshTemporaryDirectory);
}

// The user's own folder in the system's temporary folder. When it cannot be used (a file, or
// a folder of someone else's, in its place) a fresh private folder serves this run instead;
// empty when neither can be made.
std::string TemporaryDirectory() {
  std::string base = "/tmp";
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp == '/') base = tmp;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/halvrin-" + std::to_string(getuid());
  if (EnsurePrivateDirectory(dir)) return dir;
  std::string pattern = dir + "-XXXXXX";
  if (pattern.size() >= MAX_FULL_PATH || mkdtemp(pattern.data()) == nullptr) return {};
  std::memcpy(gFreshTemporaryDirectory, pattern.c_str(), pattern.size() + 1);
  std::atexit(RemoveFreshTemporaryDirectory);
  return pattern;
}

}  // namespace

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size) {
  if (size == 0) return 0;
  char path[MAX_FULL_PATH];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return 0;
  DWORD length = static_cast<DWORD>(n) < size - 1 ? static_cast<DWORD>(n) : size - 1;
  std::memcpy(buffer, path, length);
  buffer[length] = '\0';
  return length;
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
  static const std::string dir = TemporaryDirectory();
  if (dir.empty()) return 0;
  return CopyOut(dir + "/", buffer, size);
}

DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD size) {
  return CopyOut(shortPath, longPath, size);
}
