// Named mutexes: one per name across every process of this user.
#pragma once

#include "platform/win32/kernel.h"

struct SECURITY_ATTRIBUTES;

// Creates or opens the named mutex. When another holder already has it, the handle is
// returned unowned and GetLastError() reports ERROR_ALREADY_EXISTS. The lock dies with its
// last holder, so a crash leaves nothing stale, and programs started later do not inherit it.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCSTR name);
