// Opening files, folders and addresses with the desktop's handler (xdg-open).
#pragma once

#include "platform/win32/types.h"

// Starts the handler detached, with the target (CP932, converted to UTF-8) as its one
// argument and no shell in between; a relative target is taken from the current directory.
// Parameters, directory and show command are not used. A result above 32 means the handler
// was started; 2 that it could not be, 31 that the verb is neither "open" nor null.
HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR target, LPCSTR parameters,
                        LPCSTR directory, int showCommand);
