// The program's own path and the user's temporary folder.
#pragma once

#include "platform/win32/types.h"

// Full path of the running executable; returns its length, 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
// A private per-user temporary folder, ending with "/", the same for the whole run: the
// user's own, else a fresh one for this run; returns its length, 0 when there is none.
DWORD GetTempPathA(DWORD size, LPSTR buffer);
// Paths here have no short forms: copies the path (source and target may be the same).
DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD size);
