// Handles of the process's modules. There is one module, the executable.
#pragma once

#include "platform/win32/types.h"

// The executable's handle for a null name; null for any other name.
HMODULE GetModuleHandleA(LPCSTR moduleName);
