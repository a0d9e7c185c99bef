// Named mutexes: one per name across every process of this user.
#pragma once

#include "platform/win32/kernel.h"

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  void* lpSecurityDescriptor;
  BOOL bInheritHandle;
};

constexpr DWORD MUTEX_ALL_ACCESS = 0x1F0001;

// Creates or opens the named mutex. When another holder already has it, the handle is
// returned unowned and GetLastError() reports ERROR_ALREADY_EXISTS. The lock dies with its
// last holder, so a crash leaves nothing stale, and programs started later do not inherit it.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCSTR name);

// Opens a mutex that CreateMutexA made under this name (in any process, at any earlier
// time); null with ERROR_FILE_NOT_FOUND when there never was one. Handles are never passed
// on to programs started later, whatever `inheritHandle` asks.
HANDLE OpenMutexA(DWORD access, BOOL inheritHandle, LPCSTR name);

// Gives up one ownership taken by this handle (creation with ownership or a wait); the
// mutex is free once every ownership of the handle is given up. FALSE with ERROR_NOT_OWNER
// when the handle does not own it.
BOOL ReleaseMutex(HANDLE mutex);
