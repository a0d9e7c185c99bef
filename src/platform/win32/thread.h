// Threads behind HANDLE values: started, waited for and closed as kernel threads are.
#pragma once

#include <cstddef>

#include "platform/win32/kernel.h"
#include "platform/win32/types.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// The stack size is what Windows commits at first; the stack reserved is the system's
// default either way. Security attributes and creation flags are not supported (null, 0).
HANDLE CreateThread(void* security, size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD flags, DWORD* threadId);

// Waits until the thread has returned from its start routine. On the main thread the wait
// also takes over a fatal error handed off by another thread.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
