#include "platform/win32/kernel.h"

namespace {
thread_local DWORD gLastError = ERROR_SUCCESS;
}

BOOL CloseHandle(HANDLE handle) {
  if (handle == nullptr) return FALSE;
  delete handle;
  return TRUE;
}

DWORD GetLastError() { return gLastError; }
void SetLastError(DWORD error) { gLastError = error; }
