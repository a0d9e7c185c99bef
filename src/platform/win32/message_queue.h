// The queue's side of window lifetimes.
#pragma once

#include "platform/win32/types.h"

// Drops every queued message of a window that goes away.
void ForgetMessagesFor(HWND window);
