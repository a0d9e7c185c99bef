// Threads behind HANDLE values: started, waited for (WaitForSingleObject) and closed as
// kernel threads are.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>

#include "platform/win32/kernel.h"
#include "platform/win32/types.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

// The stack size is what Windows commits at first; the stack reserved is the system's
// default either way. Security attributes and creation flags are not supported (null, 0).
// A wait for the thread ends once it has returned from its start routine, or once it has
// handed a fatal error to the main thread (it then never runs again); on the main thread the
// wait also takes over a fatal error handed off by another thread.
HANDLE CreateThread(void* security, size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD flags, DWORD* threadId);

// Every thread of the program's own starts here, with the quit signals blocked so that they
// go to the main thread (quit_signals.h).
std::thread StartThread(std::function<void()> body);
