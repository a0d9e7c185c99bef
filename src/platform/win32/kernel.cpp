/*
 * Closing a handle deletes its object; waiting asks the object itself, and a null handle fails
 * both calls.
 */
#include "platform/win32/kernel.h"

namespace {
// Each thread reads only the error it set itself.
thread_local DWORD gLastError = ERROR_SUCCESS;
}

BOOL CloseHandle(HANDLE handle) {
  if (handle == nullptr) return FALSE;
  delete handle;
  return TRUE;
}

DWORD GetLastError() { return gLastError; }
void SetLastError(DWORD error) { gLastError = error; }

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  if (handle == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return handle->Wait(milliseconds);
}
