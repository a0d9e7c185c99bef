// The game window, null until it is created.
#pragma once

#include "platform/win32/types.h"

extern HWND gHwnd;
