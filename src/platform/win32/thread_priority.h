// Thread priorities. An ordinary Linux user may lower a thread's priority but not raise it,
// so a raised priority is taken as a request the scheduler is free to ignore: the thread keeps
// the default priority and the call succeeds, as the program relies on nothing more.
#pragma once

#include "platform/win32/types.h"

constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;

// False for a null handle.
BOOL SetThreadPriority(HANDLE thread, int priority);
