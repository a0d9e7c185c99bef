#include "platform/win32/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/private_dir.h"

namespace {

// Copies `text` into the buffer when it fits; Windows reports the needed size otherwise.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  if (text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  std::memmove(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

}  // namespace

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size) {
  if (size == 0) return 0;
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return 0;
  DWORD length = static_cast<DWORD>(n) < size - 1 ? static_cast<DWORD>(n) : size - 1;
  std::memcpy(buffer, path, length);
  buffer[length] = '\0';
  return length;
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
  std::string base = "/tmp";
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp == '/') base = tmp;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/halvrin-" + std::to_string(getuid());
  if (!EnsurePrivateDirectory(dir)) return 0;
  return CopyOut(dir + "/", buffer, size);
}

DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD size) {
  return CopyOut(shortPath, longPath, size);
}
