/*
 * Fills the path globals once: the executable's folder is the module path cut after its last
 * separator, and the temporary folder gets its long form and a trailing '/'.
 */
#include "host/app_paths.h"

#include <cstring>

#include "platform/win32/paths.h"

char gModulePath[MAX_FULL_PATH];
char gExeDir[MAX_FULL_PATH];
char gTempDir[MAX_FULL_PATH];
char gCommandLine[2048];

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

void InitPaths() {
  GetModuleFileNameA(nullptr, gModulePath, MAX_FULL_PATH);

  std::strcpy(gExeDir, gModulePath);
  size_t end = std::strlen(gExeDir);
  while (end > 0 && !IsSeparator(gExeDir[end - 1])) --end;
  gExeDir[end] = '\0';

  // With no temporary folder gTempDir stays empty, rather than "/" naming the root.
  DWORD length = GetTempPathA(MAX_FULL_PATH, gTempDir);
  if (length == 0 || length >= MAX_FULL_PATH) {
    gTempDir[0] = '\0';
    return;
  }
  GetLongPathNameA(gTempDir, gTempDir, MAX_FULL_PATH);
  size_t n = std::strlen(gTempDir);
  if (!IsSeparator(gTempDir[n - 1]) && n + 1 < MAX_FULL_PATH) {
    gTempDir[n] = '/';
    gTempDir[n + 1] = '\0';
  }
}
